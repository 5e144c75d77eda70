#pragma once
// TFormLinkAdvance: the link's time-out (1-30 s) and tries (1-7). OK stores
// both in the central PLC object and sets the main form's clock period; a
// value out of range keeps the dialog open and changes nothing.
#include <QDialog>

class QLineEdit;
class QPushButton;

class TFormLinkAdvance : public QDialog {
 public:
  explicit TFormLinkAdvance(QWidget* owner = nullptr);

  QLineEdit* EditTimeOut;
  QLineEdit* EditRetry;
  QPushButton* BitBtnOK;
  QPushButton* BitBtnCancel;

  // Shows the current time-out and tries.
  void FormActivate();
  // Green (0x8000) while the value is in range, red (255) otherwise.
  void EditTimeOutChange();
  void EditRetryChange();
  void BitBtnOKClick();

 protected:
  void showEvent(QShowEvent* event) override;
};

extern TFormLinkAdvance* FormLinkAdvance;
