#pragma once
// TFormMotionItemC: one command of a servo command table. The drive row
// offers what the OS version allows; every operand is coloured while typed
// and OK refuses the first invalid visible field.
#include "tables/MotionItemForm.h"

class TFormMotionItemC : public TFormMotionItem {
 public:
  explicit TFormMotionItemC(uint16_t osVersion, QWidget* owner = nullptr);

  QComboBox* ComboBoxDrv;
  QComboBox* ComboBoxAdr;
  QComboBox* ComboBoxP;
  QLineEdit* EditV;
  QComboBox* ComboBoxUt;

  // Fills the dialog from the command (not owned); OK writes into it.
  void SetItem(ServoCommandInf* command);
  ServoChoice Choice() const;
  void SetComboBoxDrvItem();
  void SetComboBoxAdrItem();
  void ComboBoxDrvChange();
  void ComboBoxAdrChange();
  void ComboBoxPChange();
  void EditVChange();
  void TvBtnPanelOkClick();

 protected:
  MotionField SpeedField() const override { return MotionField::ServoSpeed; }
  void ReflashFrom() override;

 private:
  ServoDrive Drive() const;
  MotionField DistanceField() const;
  ServoCommandInf* command_ = nullptr;
};
