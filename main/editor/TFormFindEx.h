#pragma once
// TFormFindEx "寻找": the search text, the kinds of element and instruction
// searched, and either where the editor's search goes (tab "寻找") or which
// units the project search covers (tab "专案中寻找"). The main window's find
// commands show it and hand its settings to the editor's or the project's
// search; the dialog only holds them.
#include <QDialog>
#include <array>
#include <cstdint>

#include "editor/core/dialogs/FindFields.h"
#include "platform/AnsiString.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class TTvBtnPanel;

class TFormFindEx : public QDialog {
 public:
  explicit TFormFindEx(QWidget* owner = nullptr);

  QLabel* LabelFindStr;
  QLineEdit* EditFindStr;  // upper case
  // Tab 0 "寻找" (TabSheetEditor), tab 1 "专案中寻找" (TabSheetProject), each
  // with its page of option buttons.
  QTabWidget* TabControl;
  QGroupBox* GroupBoxKind;  // "类别"
  // CheckBoxGateA .. CheckBoxFunParaWr in the order of kFindKindRows.
  std::array<QCheckBox*, kFindKindCount> KindBoxes;
  // CheckBoxGate, CheckBoxCoil, CheckBoxFun in the order of kFindGroupRows.
  std::array<QCheckBox*, std::size(kFindGroupRows)> GroupBoxes;
  // Tab 0: range, origin, direction.
  QRadioButton* RadioButtonSelect;      // "选取范围": selected networks only
  QRadioButton* RadioButtonAll;         // "全部"
  QRadioButton* RadioButtonProgram;     // "程式单元": from the unit's start or end
  QRadioButton* RadioButtonCursor;      // "游标位置"
  QRadioButton* RadioButtonSearchUp;    // "往上方"
  QRadioButton* RadioButtonSearchDown;  // "往下方"
  // Tab 1: the units searched.
  QRadioButton* RadioButtonProjectOpen;  // "已开启的程式单元"
  QRadioButton* RadioButtonProjectAll;   // "专案全部"
  QRadioButton* RadioButtonProjectDisp;  // "正在显示的程序单元"
  TTvBtnPanel* TvBtnPanel;

  // The box of that name ("CheckBoxGateA", "CheckBoxCoil"); null for none.
  QCheckBox* CheckBox(const char* name) const;
  // The kind mask of the boxes as the engine's network search takes it.
  uint16_t GetFindMask() const;
  // Tab 0 and its page for the editor (true), tab 1 and its page for the project.
  void SetFindScope(bool editor);
  // Tab 0 is selected.
  bool EditorScope() const;
  AnsiString FindText() const;
  void SetFindText(const AnsiString& text);

  // The search text selected and focused.
  void FormActivate();

 protected:
  void showEvent(QShowEvent* event) override;
};

// Made by the find commands on first use and kept; null until then.
extern TFormFindEx* FormFindEx;
