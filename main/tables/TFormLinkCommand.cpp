/*
 * Edits lists of communication commands for link, high-speed link and Modbus tables. One class
 * serves both link types and asks HighSpeed, which looks at the bound table, for the captions,
 * defaults, item dialog and result kind; the Modbus class has fixed ones. In both, a new entry
 * starts from a default command, goes through the item dialog and enters items_ only on OK.
 */
#include "tables/TFormLinkCommand.h"

#include <QGroupBox>
#include <QTreeWidget>

#include "model/TableType.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tables/CommItemForm.h"
#include "tables/core/TTableInf.h"
#include "widgets/ModalHook.h"

namespace {

// clang-format off
constexpr int kLinkColumns[]      = {7140, 7141, 7142, 7143, 0, 7144, 7145};
// Differs from the link set in the third, fourth and sixth captions only; both must keep seven
// entries, as SetColumns takes an array of exactly that size.
constexpr int kHighSpeedColumns[] = {7140, 7141, 7146, 7148, 0, 7147, 7145};
// clang-format on

void SetColumns(QTreeWidget* view, const int (&ids)[7]) {
  QStringList captions;
  // An id of 0 yields an empty caption without a string lookup, so the columns after it keep their
  // places.
  for (int id : ids) captions << (id ? FromGbk(LoadStr(id)) : QString());
  view->setHeaderLabels(captions);
}

void ShowAsCommandList(TFormMotionList& form) {
  form.GroupBox->setTitle(QString::fromUtf8("通讯命令"));
  SetColumns(form.ListView, kLinkColumns);
}

// The dialog, created and freed around one use; true on OK.
template <class Dialog>
bool RunItemDialog(Dialog& dialog, LinkCommandItem& item) {
  dialog.SetItem(&item);
  return ExecModal(dialog) == QDialog::Accepted;
}

template <class Editor>
bool InsertNew(Editor& editor, std::vector<LinkCommandItem>& items, int index) {
  // The dialog runs before items is touched, so a cancelled entry leaves the list unchanged.
  std::optional<LinkCommandItem> item = editor.NewItem();
  if (!item) return false;
  // index may run from 0 to items.size(): with three commands, 1 puts the new one second and 3
  // appends it.
  items.insert(items.begin() + index, *item);
  return true;
}

}  // namespace

TFormLinkCommand::TFormLinkCommand(QWidget* owner) : TMotionListOf("FormLinkCommand", "通讯命令", owner) {
  ShowAsCommandList(*this);
}

// Without a bound table this is false, so the editor then acts as one for plain link tables.
bool TFormLinkCommand::HighSpeed() const { return table_ && table_->Type == ttHSLinkTable; }

uint32_t TFormLinkCommand::TableType() const { return HighSpeed() ? ttHSLinkTable : ttLinkTable; }

void TFormLinkCommand::LoadEntries(const TTableInf& table) {
  // The captions are set again at each load because the same window can be given a link table and
  // then a high-speed one.
  SetColumns(ListView, HighSpeed() ? kHighSpeedColumns : kLinkColumns);
  items_ = LoadLinkTable(table);
}

std::optional<LinkCommandItem> TFormLinkCommand::NewItem() {
  if (!table_ || (table_->Type != ttLinkTable && table_->Type != ttHSLinkTable)) return std::nullopt;
  LinkCommandItem item = DefaultLinkItem(HighSpeed());
  if (!EditItem(item)) return std::nullopt;
  return item;
}

bool TFormLinkCommand::EditItem(LinkCommandItem& item) {
  TFormLinkItem dialog(this);
  // The mode is set before RunItemDialog passes the item in, so the dialog already knows the kind
  // when it receives the command.
  dialog.SetHighSpeed(HighSpeed());
  return RunItemDialog(dialog, item);
}

bool TFormLinkCommand::NewEntryAt(int index) { return InsertNew(*this, items_, index); }

bool TFormLinkCommand::RefreshMonitor(TMotionMonitorLink& link, std::vector<MotionMonitorRow>& rows) {
  return RefreshCommResults(*table_, link, HighSpeed() ? CommKind::HighSpeedLink : CommKind::Link, rows);
}

TFormMBusCommand::TFormMBusCommand(QWidget* owner)
    : TMotionListOf("FormMBusCommand", "ModBus Master", owner) {
  ShowAsCommandList(*this);
}

uint32_t TFormMBusCommand::TableType() const { return ttMBus; }

std::optional<LinkCommandItem> TFormMBusCommand::NewItem() {
  // A missing table or one of another type yields no command, and NewEntryAt then reports false
  // without opening the dialog.
  if (!table_ || table_->Type != ttMBus) return std::nullopt;
  LinkCommandItem item = DefaultModbusItem();
  if (!EditItem(item)) return std::nullopt;
  return item;
}

bool TFormMBusCommand::EditItem(LinkCommandItem& item) {
  TFormMBusItem dialog(this);
  return RunItemDialog(dialog, item);
}

bool TFormMBusCommand::NewEntryAt(int index) { return InsertNew(*this, items_, index); }

bool TFormMBusCommand::RefreshMonitor(TMotionMonitorLink& link, std::vector<MotionMonitorRow>& rows) {
  return RefreshCommResults(*table_, link, CommKind::Modbus, rows);
}
