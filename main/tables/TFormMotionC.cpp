/*
 * Edits the entry lists of servo command and multi-axis command tables. The two editors differ in
 * their entry type, default entry and item dialog, and share the helpers that run the dialog and
 * insert the result. NewEntryAt calls NewItem, which edits a local default entry through EditItem,
 * so items_ changes only after OK.
 */
#include "tables/TFormMotionC.h"

#include "model/TableType.h"
#include "tables/TFormMotionItemC.h"
#include "tables/TFormMotionItemM.h"
#include "tables/core/TTableInf.h"
#include "widgets/ModalHook.h"

namespace {

// The entry's dialog, created and freed around one use; true on OK.
template <class Dialog, class Entry>
bool RunItemDialog(QWidget* owner, uint16_t osVersion, Entry& entry) {
  // Dialog must be named by the caller, while Entry is deduced from the argument. The dialog gets
  // a pointer to the caller's entry, which outlives it here.
  Dialog dialog(osVersion, owner);
  dialog.SetItem(&entry);
  return ExecModal(dialog) == QDialog::Accepted;
}

template <class Entry, class Editor>
bool InsertNew(Editor& editor, std::vector<Entry>& items, int index) {
  std::optional<Entry> entry = editor.NewItem();
  if (!entry) return false;
  // Inserts before index, so an index equal to the size appends.
  items.insert(items.begin() + index, *entry);
  return true;
}

}  // namespace

TFormMotionC::TFormMotionC(QWidget* owner) : TMotionListOf("FormMotionC", "伺服命令表格", owner) {}

uint32_t TFormMotionC::TableType() const { return ttMotionC; }

std::optional<ServoCommandInf> TFormMotionC::NewItem() {
  ServoCommandInf command = DefaultServoCommand();
  if (!EditItem(command)) return std::nullopt;
  return command;
}

bool TFormMotionC::EditItem(ServoCommandInf& command) {
  // The dialog is given the table's OSVersion, or 0 while no table is bound.
  return RunItemDialog<TFormMotionItemC>(this, table_ ? table_->OSVersion : 0, command);
}

bool TFormMotionC::NewEntryAt(int index) { return InsertNew(*this, items_, index); }

TFormMotionM::TFormMotionM(QWidget* owner) : TMotionListOf("FormMotionM", "多轴命令表格", owner) {}

uint32_t TFormMotionM::TableType() const { return ttMotionM; }

std::optional<MultiAxisCommandInf> TFormMotionM::NewItem() {
  MultiAxisCommandInf step = DefaultMultiAxisStep();
  if (!EditItem(step)) return std::nullopt;
  return step;
}

bool TFormMotionM::EditItem(MultiAxisCommandInf& step) {
  return RunItemDialog<TFormMotionItemM>(this, table_ ? table_->OSVersion : 0, step);
}

bool TFormMotionM::NewEntryAt(int index) { return InsertNew(*this, items_, index); }
