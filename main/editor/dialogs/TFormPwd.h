#pragma once
// TFormPwd: changes a password. The caller sets the caption and the fields
// below, shows the form modally and on OK checks OldPassword itself, then
// uses SubOnly and NewPassword. The old password is asked for only when one
// is set; an empty new password switches the protection off.
#include <QDialog>
#include <cstdint>

#include "editor/core/dialogs/PasswordField.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFormPwd : public QDialog {
 public:
  explicit TFormPwd(QWidget* owner = nullptr);

  // Set by the caller before showing.
  bool HasPassword = false;      // the item has a password: the old one must be typed
  bool HasMainPassword = false;  // for the caller's own checks
  bool HasSubPassword = false;
  bool SubOption = false;   // offer CheckBoxSub
  int PasswordLength = 8;   // 6 or 8
  uint8_t FillByte = 0xFF;  // stands for an unset password

  // Filled on OK: the typed characters padded with blanks to PasswordLength,
  // or PasswordLength copies of FillByte for an empty edit.
  bool SubOnly = false;
  PasswordBytes OldPassword{};
  PasswordBytes NewPassword{};

  QLabel* Label1;
  QLineEdit* EditOldPwd;
  QLabel* Label2;
  QLineEdit* EditNewPwd;
  QLabel* Label3;
  QLineEdit* EditVerify;
  QCheckBox* CheckBoxSub;
  QPushButton* BitBtnOK;
  QPushButton* BitBtnCancel;

  void FormActivate();
  // Refuses a confirmation that differs (4410), else fills the results and closes with OK.
  void BitBtnOKClick();

 protected:
  void showEvent(QShowEvent* event) override;
};

extern TFormPwd* FormPwd;
