#pragma once
// TFormProtocol: the protocol each of the connected controller's ports 1-4
// speaks, through the protocol word, in one step.
#include <QDialog>

class QComboBox;
class QPushButton;

class TFormProtocol : public QDialog {
 public:
  explicit TFormProtocol(QWidget* owner = nullptr);

  bool OemPortDefaults = false;
  int OemNumber = 0;

  QComboBox* ComboBoxPort[4];
  QPushButton* BitBtnOK;
  QPushButton* BitBtnCancel;

  // Ports 3 and 4 exist from OS version 1024 of the project.
  void EnableUpperPorts(uint16_t osVersion);
  void FormActivate();
  void BitBtnOKClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The protocol word was read when the dialog opened: without it the boxes
  // show 0, not the controller's protocols, and OK writes nothing.
  bool wordShown_ = false;
};

// The dialog, made at its first use with the main form as owner.
TFormProtocol* ProtocolForm();
