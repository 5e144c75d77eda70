#pragma once
// The two password forms of protected system backups. TFormPasswordA
// ("密码验证") asks for the backup's password before a restore: either the
// program password itself (shown as 'X') or the one-time encrypted password
// made for the key value it shows. TFormPasswordB ("产生加密密码") takes a
// program password and a key value to make such an encrypted password.
// Both keep what is typed in upper case; the commands read their edits.
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TTvBtnPanel;

class TFormPasswordA : public QDialog {
 public:
  explicit TFormPasswordA(QWidget* owner = nullptr);

  // The entry masked with 'X' and emptied.
  void RadioButton1Click();
  // The entry shown as typed and emptied.
  void RadioButton2Click();

  QLineEdit* Edit1;            // "密码输入: "
  QLabel* LabelRand;           // the key value
  QGroupBox* RadioGroup1;      // "请选择密码种类"
  QRadioButton* RadioButton1;  // "程序密码", checked at start
  QRadioButton* RadioButton2;  // "加密式密码"
  TTvBtnPanel* TvBtnPanel1;
};

class TFormPasswordB : public QDialog {
 public:
  explicit TFormPasswordB(QWidget* owner = nullptr);

  QLineEdit* Edit1;  // "程序密码:", shown as 'X'
  QLineEdit* Edit2;  // "加密键值:"
  TTvBtnPanel* TvBtnPanel1;
};

extern TFormPasswordA* FormPasswordA;
extern TFormPasswordB* FormPasswordB;
