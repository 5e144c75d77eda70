#pragma once
// TFormMotionItemM: one step of a multi-axis command table: speed, a LIN or
// LINE drive over up to four axes (a blank axis is not used), end condition
// and jump, checked as the servo command dialog checks them.
#include "tables/MotionItemForm.h"

class TFormMotionItemM : public TFormMotionItem {
 public:
  explicit TFormMotionItemM(uint16_t osVersion, QWidget* owner = nullptr);

  QComboBox* ComboBoxDrv;
  QComboBox* ComboBoxAdr;
  QLineEdit* EditV0;
  QLineEdit* EditV1;
  QLineEdit* EditV2;
  QLineEdit* EditV3;
  QComboBox* ComboBoxUt;

  // Fills the dialog from the step (not owned); OK writes into it.
  void SetItem(MultiAxisCommandInf* step);
  MultiAxisChoice Choice() const;
  void ComboBoxDrvChange();
  void EditVChange(QLineEdit* axis);
  void TvBtnPanelOkClick();

 protected:
  MotionField SpeedField() const override { return MotionField::MultiSpeed; }
  void ReflashFrom() override;

 private:
  QLineEdit* Axis(int i) const;
  MultiAxisCommandInf* step_ = nullptr;
};
