#pragma once
// TFormRunEditMode: how to change the program of a running controller, by
// editing while it runs or by stopping it first (the default).
#include <QDialog>

class QRadioButton;
class TTvBtnPanel;

class TFormRunEditMode : public QDialog {
 public:
  explicit TFormRunEditMode(QWidget* owner = nullptr);

  QRadioButton *RadioButtonRunEdit, *RadioButtonStopEdit;
  TTvBtnPanel* TvBtnPanel;
};

extern TFormRunEditMode* FormRunEditMode;
