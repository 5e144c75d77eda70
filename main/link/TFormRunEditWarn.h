#pragma once
// TFormRunEditWarn: the warning before editing a running controller's
// program, with the choice not to see it again.
#include <QDialog>

class QCheckBox;
class TTvBtnPanel;

class TFormRunEditWarn : public QDialog {
 public:
  explicit TFormRunEditWarn(QWidget* owner = nullptr);

  QCheckBox* CheckBoxNoShow;
  TTvBtnPanel* TvBtnPanel;
};

extern TFormRunEditWarn* FormRunEditWarn;
