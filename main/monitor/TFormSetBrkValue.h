#pragma once
// TFormSetBrkValue "条件中断": the simulation's break condition. With "设定"
// checked the user names an element, a condition (equal, not equal, any
// change) and, but for any change, a value; OK closes only on a usable
// element and value and leaves the record in Condition. The controls keep
// their values between showings (the simulation settings store them).
#include <QDialog>

#include "monitor/core/BreakCondition.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFormSetBrkValue : public QDialog {
 public:
  explicit TFormSetBrkValue(QWidget* owner = nullptr);

  QCheckBox* CheckBoxSet;
  QGroupBox* GroupBoxSet;
  QLineEdit* EditSetBrkRefNo;
  QLabel* LabelValue;
  QLineEdit* EditSetBrkValue;
  QGroupBox* GroupBoxCmp;
  QRadioButton *RadioButtonCmpEQU, *RadioButtonCmpNEQ, *RadioButtonCmpCHG;
  QPushButton *BitBtnOK, *BitBtnCancel;

  // Filled by OK: kind (bkNone without "设定"), area, address, value, mask;
  // the value is the typed one (the main window turns a bit's 1 into its mask).
  TBreakCondition Condition;

  void FormActivate();
  void CheckBoxSetClick();
  // The value edit shows for equal and not equal.
  void RadioButtonClick();
  // Green for a usable reference (value), red otherwise.
  void EditSetBrkRefNoKeyUp();
  void EditSetBrkValueKeyUp();
  void BitBtnOKClick();

  // The controls as the simulation settings keep them.
  TBreakDialogState State() const;
  void SetState(const TBreakDialogState& state);

 protected:
  void showEvent(QShowEvent* event) override;
};

extern TFormSetBrkValue* FormSetBrkValue;
