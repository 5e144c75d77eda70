#pragma once
// TFormPasswordE ("区块密码"): asks for a protected block's password. The
// edit shows 'X' for every character and keeps the case typed, since a
// block password matches exactly. The caller empties Edit1, shows the form
// modally and compares Edit1's text itself.
#include <QDialog>

class QLabel;
class QLineEdit;
class TTvBtnPanel;

class TFormPasswordE : public QDialog {
 public:
  explicit TFormPasswordE(QWidget* owner = nullptr);

  QLabel* Label1;
  QLineEdit* Edit1;
  TTvBtnPanel* TvBtnPanel;
};

extern TFormPasswordE* FormPasswordE;
