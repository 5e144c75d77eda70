#pragma once
// TFormClearPLC: what to clear in the connected controller, one of four
// choices, kept between uses.
#include <QDialog>

class QRadioButton;
class TTvBtnPanel;

class TFormClearPLC : public QDialog {
 public:
  explicit TFormClearPLC(QWidget* owner = nullptr);

  QRadioButton *RadioButtonClearAll, *RadioButtonClearLadder, *RadioButtonClearReg, *RadioButtonClearCoil;
  TTvBtnPanel* TvBtnPanel;
};

extern TFormClearPLC* FormClearPLC;
