#pragma once
// TFormPortSetup: baud rate, framing, timings, station check, protocol and
// modem use of one port (0-4) of the connected controller, read from its
// system registers when the dialog opens and written back on OK.
#include <QDialog>

#include "link/core/PortParams.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFormPortSetup : public QDialog {
 public:
  explicit TFormPortSetup(QWidget* owner = nullptr);

  int Port = 1;
  int Port2H = 0;  // 1: port 2's word lives in R4161
  bool OemPortDefaults = false;
  int OemNumber = 0;

  QComboBox* ComboBoxBaudRate;
  QComboBox* ComboBoxParity;
  QComboBox* ComboBoxDataBit;
  QComboBox* ComboBoxStopBit;
  QCheckBox* CheckBoxLink;
  QLineEdit* EditRxDelay;
  QLineEdit* EditTxDelay;
  QLineEdit* EditRxDetect;
  QCheckBox* CheckBoxCheckSTNo;
  QComboBox* ComboBoxProtoc;
  QGroupBox* GroupBoxModem;
  QRadioButton* RadioButtonNormal;
  QRadioButton* RadioButtonCPULink;
  QRadioButton* RadioButtonLadder;
  QPushButton* BitBtnOK;
  QPushButton* BitBtnCancel;

  void FormActivate();
  void BitBtnOKClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  port_params::PortKind Kind() const;
  bool Newer() const;
  bool OnConnectionsPort() const;
  void ApplyOemParamDefault();
  void LoadParams();
  void ApplyOemParamFix();
  void LoadTimings();
  void LoadProtocol();
  void ApplyOemProtocol();
  void SaveProtocol();
  // False when refused or when the PC's port would not open again (the
  // dialog stays open).
  bool SaveParams();
  void SaveTimings();
  void SaveFlags();
  // A word written back with a change of its own bytes: read first; a word
  // whose read failed is not written (unreadWords_ tells the user once).
  template <class Change>
  void Rewrite(const char* ref, Change change);
  bool unreadWords_ = false;
  // The PC's serial port with the dialog's settings; false when it would
  // not open again.
  bool ReopenPcPort();
  // A refusal: the box, the focus on the control.
  void Refuse(int textId, QWidget* control);
};

// The dialog, made at its first use with the main form as owner.
TFormPortSetup* PortSetupForm();
