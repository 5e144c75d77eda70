#pragma once
// What the two motion command dialogs share: the speed row, the end-condition
// row and the jump row, the colour check of an operand while it is typed, and
// OK's warning on the first invalid field.
#include <QDialog>
#include <vector>

#include "tables/core/MotionTables.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class TTvBtnPanel;

class TFormMotionItem : public QDialog {
 public:
  QLabel* LabelSpd;
  QLineEdit* EditSPD;
  QLabel* LabelAct;
  QLabel* LabelWait;
  QComboBox* ComboBoxTime;
  QLineEdit* EditWait;
  QLabel* LabelGoto;
  QComboBox* ComboBoxGoto;
  TTvBtnPanel* TvBtnPanel;

  // The end condition the list stands on; None when nothing is selected.
  WaitChoice CurrentWait() const;
  // Fills the end-condition list with nothing selected.
  void SetComboBoxTimeItem(const std::vector<WaitChoice>& items);
  void SelectWait(WaitChoice wait);
  void ComboBoxTimeChange();
  void EditWaitChange();
  void ComboBoxGotoChange();

 protected:
  TFormMotionItem(const char* name, const char* caption, uint16_t osVersion, QWidget* owner);
  // The drive row's controls go into this row of the grid.
  QGridLayout* Grid;
  uint16_t os_;

  // The speed field's check, the current end condition's operand check.
  virtual MotionField SpeedField() const = 0;
  virtual bool WaitOperandValid() const;
  // The hints of every field.
  virtual void ReflashFrom();

  QLineEdit* NewOperandEdit(const char* name);
  // Green for a valid text, red for an invalid one.
  static void Paint(QWidget* field, bool valid);
  // OK's refusal: the warning with the field's caption, the field focused, the dialog kept.
  void Refuse(int caption, QWidget* field);
  void EditSPDChange();
  bool WaitShown() const;
  AnsiString Text(const QLineEdit* edit) const;
  AnsiString JumpText() const;
  void SetJumpText(const AnsiString& text);
  void showEvent(QShowEvent* event) override;

 private:
  std::vector<WaitChoice> waitItems_;
};
