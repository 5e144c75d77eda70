#pragma once
// TFormReplace "替换": a range of operand references to replace by another
// (the first of each and the number of consecutive elements), where to
// replace (the selected networks, the current unit or the whole project),
// and whether the elements' comments move along. The references turn green
// while they name a replaceable element and red otherwise; OK refuses a red
// reference, a length that is no number above 0, and the whole project while
// passwords protect its subprograms.
#include <QDialog>

#include "model/TTvPLC.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TTvBtnPanel;

class TFormReplace : public QDialog {
 public:
  explicit TFormReplace(QWidget* owner = nullptr, TTvPLC& plc = *PLC);

  QLabel* LabelFind;
  QLineEdit* EditFind;  // "寻找编号:", upper case
  QLabel* LabelReplace;
  QLineEdit* EditReplace;  // "替换编号:", upper case
  QLabel* LabelLen;
  QLineEdit* EditLen;               // "长度:", "1" whenever the dialog shows
  QGroupBox* GroupBoxRange;         // "替换范围"
  QRadioButton* RadioButtonSelect;  // "选取部分"
  QRadioButton* RadioButtonUnit;    // "目前程式单元"
  QRadioButton* RadioButtonAll;     // "专案全部"
  QGroupBox* GroupBoxOption;        // "选项"
  QCheckBox* CheckBoxComment;       // "一并替换批注及说明"
  TTvBtnPanel* TvBtnPanel;

  // 0, 1, 16 or 17: the class a reference of that operand type is replaced as.
  static int GetRefClass(unsigned char type);
  // Colours the three fields; true when both references are green.
  bool CheckFields();
  // EditLen back to "1", the references checked and coloured, the dialog centred.
  void FormActivate();
  // Keeps the dialog open, with warning 1120, 1127 or 1128 (caption 1042)
  // and the field concerned focused, for what it refuses.
  void TvBtnPanelOkClick();

  AnsiString FindText() const;
  AnsiString ReplaceText() const;
  // EditLen as a number; 1 when it is none.
  int Length() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TTvPLC& plc_;
};

// Made at start-up.
extern TFormReplace* FormReplace;
