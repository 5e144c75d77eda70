#pragma once
// The medium settings of a connection profile as the profile editor and the
// connection wizard both show them: the serial lists, the modem line with
// its telephone and dial-back fields, and the network address, port and
// protocol. Each group is made on a page of its caller's and keeps its
// form's control names.
#include <functional>
#include <optional>
#include <vector>

#include "link/core/SerialPortList.h"
#include "platform/AnsiString.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

struct SerialControls {
  QComboBox *ComboBoxComPort, *ComboBoxBaud, *ComboBoxParity, *ComboBoxDataBit, *ComboBoxStopBit;
};
// The five lists filled (the ports as OfferSerialPorts leaves them with no
// device present, the rates, the parity, data-bits and stop-bits texts),
// nothing selected. The port box also takes a typed device path.
SerialControls NewSerialControls(QWidget* page);
// The port box's entries: the serial devices present by their path (a USB
// product as the entry's tip), a separator, then "COM1" .. "COM64" as
// profiles name the PC's own ports. The text shown stays.
void OfferSerialPorts(QComboBox* box, const std::vector<SerialPortEntry>& present);
// port (a device path or "COMn") shown in the port box, its entry selected
// when it has one.
void ShowSerialPort(QComboBox* box, const AnsiString& port);
// The port the box names, chosen or typed, without blanks around it.
AnsiString ChosenSerialPort(const QComboBox* box);

// Opens the settings of the modem line at index (its entry in the line list)
// and stores them; the line names afterwards, in device order, or nothing
// when the user cancelled.
using ModemLineEditor = std::function<std::optional<std::vector<AnsiString>>(int index)>;

struct ModemControls {
  QComboBox* ComboBoxMODEMSel;
  QPushButton* BitBtnMODEMPara;  // the chosen line's settings; enabled while a line is chosen
  QLabel* LabelTelNumber;
  QLineEdit* EditTelNumber;
  QCheckBox* CheckBoxRecall;
  QLabel* LabelRecall;
  QLineEdit* EditRecall;
  QCheckBox* CheckBoxWaitcall;
  QGridLayout* Layout;  // the page's, from row 0; rows 0-5 are taken

  // Telephone and dial-back fields shown as the passive box allows, then
  // the dial-back number as ShowDialBack does.
  void CheckBoxWaitcallClick(const AnsiString* dialBack) const;
  // The dial-back number shown while the dial-back box is checked and the
  // passive box clear; checked with an empty number, it takes dialBack.
  void CheckBoxRecallClick(const AnsiString* dialBack) const;
  // OK's checks of the modem fields, each refusal with its warning (the
  // line's under captionId) and the focus on its field. A dial-back number
  // that passes becomes *dialBack.
  bool CheckFields(int captionId, AnsiString* dialBack) const;
};
// The line list holds modems in device order; the boxes react to clicks
// with the caller's dial-back number; "参数设定" runs editLine on the chosen
// line and lists the lines anew after a change, the same line chosen.
ModemControls NewModemControls(QWidget* page, const std::vector<AnsiString>& modems,
                               const AnsiString* dialBack, ModemLineEditor editLine);

struct NetworkControls {
  QGroupBox* GroupBoxProtocol;
  QRadioButton *RadioButtonTCP, *RadioButtonUDP;
  QLabel* LabelIP;
  QComboBox* ComboBoxIP;  // editable
  QLabel* LabelPort;
  QLineEdit* EditPort;  // "500"
  QGridLayout* Layout;  // the page's, rows 0-2 taken
};
NetworkControls NewNetworkControls(QWidget* page);

// A warning under captionId, then the field's text selected and the focus on it.
void RefuseField(int textId, int captionId, QWidget* field);
