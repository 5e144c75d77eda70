#pragma once
// TFormFun ("功能指令"): the operands of a function instruction and its
// 32-bit (D) and pulse (P) forms. One edit per operand (up to 16), labelled
// from the instruction database, hinted and checked by the code engine while
// typed: green accepted, red refused. OK refuses an empty or red operand
// (PLSO needs only one of its operands 3 and 4).
//
// The caller sets Basic and Code, runs Setup, sets the two boxes and fills
// the edits, places the form and, unless the instruction has neither
// operands nor forms (BitBtnCancel hidden), runs it modally; on OK it reads
// the boxes and GetParams. Created once into FormFun.
#include <QDialog>
#include <array>

#include "editor/FunctionDialogParts.h"
#include "platform/StringList.h"

class EditorFrame;
struct TFunData;

class TFormFun : public QDialog {
 public:
  static constexpr int kOperands = 16;

  explicit TFormFun(QWidget* owner = nullptr);

  bool Basic = false;
  uint16_t Code = 0;  // function number, or the basic instruction's node code
  TFunData* FunData = nullptr;
  TStringList Params;
  char RefText[256] = {};
  // Where the help topic of the instruction is shown; null: nowhere.
  EditorFrame* Frame = nullptr;

  QCheckBox* CheckBoxD;
  QCheckBox* CheckBoxP;
  QLabel* PanelCaption;
  QPushButton* BitBtnOK;
  QPushButton* BitBtnCancel;
  QPushButton* BitBtnHelp;
  std::array<QLabel*, kOperands> Labels;
  std::array<QLineEdit*, kOperands> Edits;
  std::array<QToolButton*, kOperands> SpeedButtons;

  // Prepares the form for Basic and Code: boxes, labels, hints, empty green
  // edits, the height (24 per operand + 92, or 128 for one operand or none).
  void Setup();
  // The texts of the operand edits, in operand order.
  TStringList& GetParams();
  // The first edit whose Tag is tag; null when none.
  QLineEdit* FindEditByTag(int tag) const;

  void CheckBoxClick();
  void EditChange(QLineEdit* edit);
  void BitBtnOKClick();
  void BitBtnHelpClick();
  void SpeedButtonClick(int tag);
  void FormActivate();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int OperandCount() const;
  void ShowControlsByTag(int count);
  void HintEdit(QLineEdit* edit, bool d32);

  std::vector<QWidget*> controls_;  // in creation order
};

extern TFormFun* FormFun;
