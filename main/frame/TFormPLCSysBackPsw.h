#pragma once
// TFormPLCSysBackPsw "系统备份保护设定": whether the backup file is protected
// by the program's password.
#include <QDialog>

class QGroupBox;
class QRadioButton;
class TTvBtnPanel;

class TFormPLCSysBackPsw : public QDialog {
 public:
  explicit TFormPLCSysBackPsw(QWidget* owner = nullptr);

  QGroupBox* RadioGroup1;      // "保护模式"
  QRadioButton* RadioButton1;  // "不保护", checked at start
  QRadioButton* RadioButton2;  // "密码保护"
  TTvBtnPanel* TvBtnPanel1;
};

extern TFormPLCSysBackPsw* FormPLCSysBackPsw;
