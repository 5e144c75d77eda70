#pragma once
// TFormLinkEdit: edits the station and the medium settings of one connection
// profile, one page per medium (the caller picks the page; the user can't
// switch). The caller fills it from a profile, shows it modally and stores
// it back after OK; OK refuses a station outside 0-255 and, on the modem
// page, a missing modem, telephone or dial-back number.
#include <QDialog>
#include <vector>

#include "link/LinkMediumControls.h"
#include "link/core/LinkProfiles.h"
#include "platform/AnsiString.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

class TFormLinkEdit : public QDialog {
 public:
  // modems: the modem line devices' names, entry n naming device n. ports:
  // the serial devices present. dialBack: the connection manager's dial-back
  // text, offered and updated here. editLine: the settings of a modem line.
  TFormLinkEdit(std::vector<AnsiString> modems, const std::vector<SerialPortEntry>& ports,
                AnsiString* dialBack, ModemLineEditor editLine = {}, QWidget* owner = nullptr);

  // The connection manager's Edit command: fields from the profile and its
  // page chosen; after OK the fields back into the profile.
  void FillFrom(const LinkIniInf& profile);
  void StoreInto(LinkIniInf& profile) const;
  // The bytes a port name may take where the caller keeps it; 0: any. OK
  // refuses a longer one rather than letting it be cut.
  size_t PortRoom = 0;

  QLabel* LabelSTNo;
  QLineEdit* EditNum;
  QStackedWidget* PageControlMain;
  QWidget* TabSheetRS232;
  QWidget* TabSheetMODEM;
  QWidget* TabSheetInternet;
  QComboBox* ComboBoxComPort;
  QComboBox* ComboBoxBaud;
  QComboBox* ComboBoxParity;
  QComboBox* ComboBoxDataBit;
  QComboBox* ComboBoxStopBit;
  QComboBox* ComboBoxMODEMSel;
  QPushButton* BitBtnMODEMPara;
  QLabel* LabelTelNumber;
  QLineEdit* EditTelNumber;
  QCheckBox* CheckBoxRecall;
  QLabel* LabelRecall;
  QLineEdit* EditRecall;
  QCheckBox* CheckBoxWaitcall;
  QGroupBox* GroupBoxProtocol;
  QRadioButton* RadioButtonTCP;
  QRadioButton* RadioButtonUDP;
  QLabel* LabelIP;
  QComboBox* ComboBoxIP;
  QLabel* LabelPort;
  QLineEdit* EditPort;
  QPushButton* BitBtnOK;
  QPushButton* BitBtnCancel;

  void BitBtnOKClick();
  void CheckBoxWaitcallClick();
  void CheckBoxRecallClick();

 private:
  QWidget* MakeSerialPage();
  QWidget* MakeModemPage();
  QWidget* MakeNetworkPage();

  std::vector<AnsiString> modems_;
  AnsiString* dialBack_;
  ModemLineEditor editLine_;
  ModemControls modem_{};
};
