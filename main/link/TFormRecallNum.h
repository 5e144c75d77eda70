#pragma once
// TFormRecallNum: the dial-back number kept in the controller, as read
// (read-only) and as it is to be set (upper case), with how a dial string is
// written.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TFormRecallNum : public QDialog {
 public:
  explicit TFormRecallNum(QWidget* owner = nullptr);

  QLineEdit* EditOldTel;
  QLineEdit* EditNewTel;
  QLabel* LabelExample;
  QPushButton* BitBtnOK;
  QPushButton* BitBtnCancel;

  // Selects the whole new number and gives it the focus.
  void FormActivate();

 protected:
  void showEvent(QShowEvent* event) override;
};
