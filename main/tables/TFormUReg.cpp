/*
 * Edits a list of register entries, each with a width, a value and a description, laid out one
 * after another from the table's start register. SetTable loads the list into items_, and the
 * actions, cell edits and grid keys change that copy. UpdateItems then renumbers the entries and
 * redraws the grid from them, and UpdateStatus puts the new word count into the table's DataLen
 * and refreshes the caption and the actions. The entries go back into the table on OK. Where both
 * run, UpdateItems comes first, and a new row can be selected only after it.
 */
#include "tables/TFormUReg.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <iterator>

#include "editor/dialogs/DialogPanels.h"
#include "model/TableType.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tables/TFormURegItem.h"
#include "tables/TableCaptionPanels.h"
#include "tables/TableFormParts.h"
#include "tables/core/TTableInf.h"
#include "tvutil/MsgBox.h"
#include "tvutil/Reg.h"
#include "tvwin/BtnPanel.h"

namespace {

constexpr unsigned short kSizeOnly = 2, kColumnWidths = 1;
constexpr int kPanelWidths[] = {170, 150, 160};
constexpr int kFull = 7097, kTableCaption = 7050;
constexpr int kColumnTexts[] = {9910, 7075, 7076, 7077};
constexpr int kWidthTexts[] = {7070, 7071};
// The order must match kColumnTexts and the texts array in UpdateItems, which are both indexed by
// column.
enum Column { cRef, cWidth, cValue, cDescription };

QString Str(int id) { return QString::fromStdString(LoadStrUtf8(id)); }

// Reuses a cell that exists. Replacing it would delete the old item, and UpdateItems can run while
// that very item's itemChanged signal is being handled.
QTableWidgetItem* Cell(QTableWidget* grid, int row, int column) {
  QTableWidgetItem* cell = grid->item(row, column);
  if (!cell) {
    cell = new QTableWidgetItem;
    grid->setItem(row, column, cell);
  }
  return cell;
}

}  // namespace

TFormUReg::TFormUReg(QWidget* owner) : QDialog(owner) {
  setObjectName("FormUReg");
  setWindowTitle(QString::fromUtf8("自订缓存器表格"));
  NewTableListActions(this, *this);
  const std::pair<QAction*, void (TFormUReg::*)()> handlers[] = {
      {ActionAdd, &TFormUReg::ActionAddExecute},       {ActionInsert, &TFormUReg::ActionInsertExecute},
      {ActionEdit, &TFormUReg::ActionEditExecute},     {ActionDelete, &TFormUReg::ActionDeleteExecute},
      {ActionMoveUp, &TFormUReg::ActionMoveUpExecute}, {ActionMoveDown, &TFormUReg::ActionMoveDownExecute},
      {ActionSetup, &TFormUReg::ActionSetupExecute},
  };
  // The handler is copied into the lambda because the array is gone once the constructor returns;
  // a structured binding needs the explicit handler = handler to be captured portably.
  for (const auto& [action, handler] : handlers)
    connect(action, &QAction::triggered, this, [this, handler = handler] { (this->*handler)(); });

  ToolBar = new QToolBar(this);
  ToolBar->setObjectName("ToolBar");
  ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (QAction* a : {ActionImport, ActionExport, ActionCalculator, ActionSetup}) ToolBar->addAction(a);

  auto* right = new QVBoxLayout;
  AddTableListButtons(this, right, *this, *this);

  GroupBox = new QGroupBox(QString::fromUtf8("缓存器资料"), this);
  GroupBox->setObjectName("GroupBox");
  StringGrid = new QTableWidget(1, 4, GroupBox);
  StringGrid->setObjectName("StringGrid");
  QStringList captions;
  for (int id : kColumnTexts) captions << Str(id);
  StringGrid->setHorizontalHeaderLabels(captions);
  StringGrid->verticalHeader()->hide();
  StringGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
  StringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  // Typing or the platform's edit key opens a cell editor. Double-click is left out because it
  // triggers ActionEdit, which opens the entry's dialog.
  StringGrid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
  StringGrid->horizontalHeader()->setStretchLastSection(true);
  const int widths[] = {80, 110, 120};
  for (int c = 0; c < 3; ++c) StringGrid->setColumnWidth(c, widths[c]);
  (new QVBoxLayout(GroupBox))->addWidget(StringGrid);

  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName("StatusBar");
  StatusBar->setSizeGripEnabled(false);
  for (size_t i = 0; i < std::size(Panels); ++i) {
    Panels[i] = new QLabel(StatusBar);
    Panels[i]->setFixedWidth(kPanelWidths[i]);
    StatusBar->addWidget(Panels[i]);
  }
  TvBtnPanel = NewOkCancelPanel(this);
  TvBtnPanel->OnOkClick = [this](QObject*) { TvBtnPanelOkClick(); };

  auto* left = new QVBoxLayout;
  left->addWidget(GroupBox, 1);
  left->addWidget(StatusBar);
  auto* middle = new QHBoxLayout;
  middle->addLayout(left, 1);
  middle->addLayout(right);
  auto* all = new QVBoxLayout(this);
  all->addWidget(ToolBar);
  all->addLayout(middle, 1);
  all->addWidget(TvBtnPanel);
  resize(600, 420);

  // Fires for changes made by code as well as by the user, which is why UpdateItems blocks the
  // grid's signals while it writes.
  connect(StringGrid, &QTableWidget::itemChanged, this,
          [this](QTableWidgetItem* cell) { StringGridSetEditText(cell->row(), cell->column()); });
  connect(StringGrid, &QTableWidget::cellDoubleClicked, this, [this] { ActionEdit->trigger(); });
  connect(StringGrid, &QTableWidget::currentCellChanged, this, [this] {
    UpdateItems();
    UpdateActions();
  });
  // The filter sees the grid's keys before the grid does, so it can take them over.
  StringGrid->installEventFilter(this);
  FormCreate();
}

TFormUReg::~TFormUReg() {
  // The grid is a child widget and outlives this class's own members. A signal from it during
  // teardown would run a handler on an items_ that is already destroyed.
  disconnect(StringGrid, nullptr, this, nullptr);
  FormDestroy();
}

void TFormUReg::FormCreate() {
  // Both loads come after the constructor's default size and column widths, so what they restore
  // replaces those; FormDestroy saves with the same flags.
  Reg.LoadForm(this, kSizeOnly);
  Reg.LoadControl(this, StringGrid, kColumnWidths);
}

void TFormUReg::FormDestroy() {
  ClearItems();
  Reg.SaveForm(this, kSizeOnly);
  Reg.SaveControl(this, StringGrid, kColumnWidths);
}

void TFormUReg::SetTable(TTableInf* table) {
  table_ = table;
  // Emptied before the type check, so a table of another type does not show the previous table's
  // entries.
  items_.clear();
  if (table_ && table_->Type == ttUReg) LoadURegItems(*table_, items_);
  UpdateItems();
  UpdateStatus();
}

int TFormUReg::WordCount() const { return URegWordCount(items_); }
void TFormUReg::ClearItems() { items_.clear(); }

// Takes the -1 that Selected gives for no entry and answers false, so callers need no check of
// their own.
bool TFormUReg::DeleteItem(int index) {
  if (index < 0 || index >= int(items_.size())) return false;
  items_.erase(items_.begin() + index);
  return true;
}

// The row of the selected entry, or -1. An empty list still shows one blank row, and that row
// gives -1 too.
int TFormUReg::Selected() const {
  const int row = StringGrid->currentRow();
  return row >= 0 && row < int(items_.size()) ? row : -1;
}

// Keeps the current column, or takes the first when there is none. A row outside the grid is
// ignored, such as the -1 that results when adding to an empty list is cancelled.
void TFormUReg::SelectRow(int row) {
  if (row < 0 || row >= StringGrid->rowCount()) return;
  const int column = std::max(StringGrid->currentColumn(), 0);
  StringGrid->setCurrentCell(row, column);
}

// Filling the table exactly is allowed: with a MaxSize of 10 and 9 words used, one more word fits
// (10) but two do not (11). Without a table nothing fits.
bool TFormUReg::Fits(int words) const { return table_ && WordCount() + words <= table_->MaxSize; }

void TFormUReg::UpdateItems() {
  if (!table_) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // If the entries cannot be numbered from the start register, the whole list is dropped and the
  // grid falls back to its blank row.
  if (!RenumberURegItems(table_->Ref, items_)) items_.clear();
  {
    // Setting a cell's text emits itemChanged, which leads to StringGridSetEditText and back here;
    // unblocked, the redraw would call itself again and again.
    const QSignalBlocker quiet(StringGrid);
    const bool any = !items_.empty();
    // The blank row of an empty list gives the cursor a place to stand, so that Down can append
    // the first entry.
    StringGrid->setRowCount(any ? int(items_.size()) : 1);
    for (int r = 0; r < StringGrid->rowCount(); ++r) {
      const TvURegItem* item = any ? &items_[size_t(r)] : nullptr;
      const QString texts[] = {
          item ? FromGbk(item->RefText) : QString(),
          item ? Str(kWidthTexts[item->Kind == kURegWord ? 0 : 1]) : QString(),
          item ? FromGbk(URegValueText(*item)) : QString(),
          item ? FromGbk(item->Description) : QString(),
      };
      for (int c = 0; c < 4; ++c) {
        QTableWidgetItem* cell = Cell(StringGrid, r, c);
        cell->setText(texts[c]);
        // The register follows from the entry's position and the width is chosen in the entry's
        // dialog, so neither can be typed into the grid.
        const bool editable = item && (c == cValue || c == cDescription);
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable |
                       (editable ? Qt::ItemIsEditable : Qt::NoItemFlags));
      }
    }
  }
  QApplication::restoreOverrideCursor();
}

void TFormUReg::UpdateStatus() {
  if (!table_) return;
  // Set before the actions are updated, because Add and Insert compare DataLen with MaxSize.
  table_->DataLen = uint16_t(WordCount());
  TableCaptionPanels view(*this, Panels, int(std::size(Panels)));
  table_->ShowCaption(view);
  UpdateActions();
}

void TFormUReg::UpdateActions() {
  const int at = Selected();
  const int n = int(items_.size());
  // One free word is enough to enable adding. Whether the entry really fits is known once its
  // width is chosen, so NewItem checks again.
  const bool room = table_ && table_->DataLen < table_->MaxSize;
  ActionAdd->setEnabled(room);
  ActionInsert->setEnabled(room);
  ActionMoveUp->setEnabled(at > 0);
  ActionMoveDown->setEnabled(at >= 0 && at < n - 1);
  ActionSetup->setEnabled(table_ && !table_->Name.empty());
}

void TFormUReg::StringGridSetEditText(int row, int column) {
  // The blank row of an empty list has no entry behind it.
  if (row < 0 || row >= int(items_.size())) return;
  TvURegItem& item = items_[size_t(row)];
  const AnsiString text = ToGbk(StringGrid->item(row, column)->text());
  if (column == cValue) {
    uint32_t value = 0;
    uint8_t format = 0;
    // A value that is no constant of the entry's width leaves the entry as it was.
    if (ParseURegValue(text, item.Kind, value, format)) {
      item.Value = value;
      item.Format = format;
    }
  } else if (column == cDescription) {
    item.Description = text;
  }
  // Redraws even after a rejected value, which puts the entry's own text back in the cell. The
  // word count cannot have changed, so UpdateStatus is not needed.
  UpdateItems();
}

// Lets the dialog fill a fresh entry and returns it, or nothing when the dialog is cancelled or
// the entry is too wide. The list itself is not touched; the caller decides where the entry goes.
std::optional<TvURegItem> TFormUReg::NewItem(bool useRef, const AnsiString& ref) {
  TvURegItem item;
  if (useRef) item.RefText = ref;
  TFormURegItem dialog(this);
  dialog.SetItem(&item);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  if (!Fits(URegItemWords(item))) {
    WarningBox(kFull, kTableCaption);
    return std::nullopt;
  }
  return item;
}

bool TFormUReg::EditItem(TvURegItem& item) {
  TFormURegItem dialog(this);
  dialog.SetItem(&item);
  return dialog.exec() == QDialog::Accepted;
}

void TFormUReg::TvBtnPanelOkClick() {
  if (table_) StoreURegItems(*table_, items_);
}

void TFormUReg::ActionAddExecute() {
  if (!table_ || !ActionAdd->isEnabled()) return;
  // DataLen equals the words in use, so the new entry starts right behind the last: with 3 words
  // used it is offered the register at offset 3.
  if (std::optional<TvURegItem> item = NewItem(true, TableRefAt(table_->Ref, table_->DataLen)))
    items_.push_back(*item);
  UpdateItems();
  UpdateStatus();
  // Has to follow UpdateItems, since the new row does not exist in the grid before that.
  SelectRow(int(items_.size()) - 1);
}

void TFormUReg::ActionInsertExecute() {
  const int at = Selected();
  if (!table_ || !ActionInsert->isEnabled() || at < 0) return;
  // Adds up the words of the entries before the selected one: with widths 1, 2 and 1 and the third
  // selected, the offset is 3. The entries behind the new one move up when UpdateItems renumbers.
  const int offset = URegWordCount(URegItems(items_.begin(), items_.begin() + at));
  if (std::optional<TvURegItem> item = NewItem(true, TableRefAt(table_->Ref, offset)))
    items_.insert(items_.begin() + at, *item);
  UpdateItems();
  UpdateStatus();
}

void TFormUReg::ActionEditExecute() {
  const int at = Selected();
  if (at < 0 || !EditItem(items_[size_t(at)])) return;
  UpdateItems();
  UpdateStatus();
}

void TFormUReg::ActionDeleteExecute() {
  if (!DeleteItem(Selected())) return;
  UpdateItems();
  UpdateStatus();
}

void TFormUReg::ActionMoveUpExecute() { Move(-1); }
void TFormUReg::ActionMoveDownExecute() { Move(1); }

// Swaps the selected entry with its neighbour and keeps it selected. The registers are renumbered:
// widths 1 and 2 start at offsets 0 and 1, and after the swap the wider one starts at 0 and the
// other at 2. The total stays the same, so DataLen needs no update.
void TFormUReg::Move(int by) {
  const int at = Selected();
  const int to = at + by;
  // The test on at is needed as well: with nothing selected, moving down gives -1 + 1 = 0, which
  // looks like a valid target.
  if (at < 0 || to < 0 || to >= int(items_.size())) return;
  std::swap(items_[size_t(at)], items_[size_t(to)]);
  UpdateItems();
  SelectRow(to);
  UpdateActions();
}

void TFormUReg::ActionSetupExecute() {
  if (!table_ || table_->Name.empty() || !table_->EditHeader()) return;
  ClearItems();
  SetTable(table_);
}

// Down on the grid's last row adds an entry as wide as that row's.
bool TFormUReg::AppendFromGrid() {
  // Returning false leaves the key to the grid, which then moves the cursor down as usual.
  if (!table_ || StringGrid->currentRow() != StringGrid->rowCount() - 1) return false;
  const int at = Selected();
  TvURegItem item;
  // On the blank row of an empty list there is no entry to copy from, so the default width stands.
  if (at >= 0) item.Kind = items_[size_t(at)].Kind;
  if (!Fits(URegItemWords(item))) {
    WarningBox(kFull, kTableCaption);
    // The warning has answered the key, so it counts as handled and does not go on to the grid.
    return true;
  }
  items_.push_back(item);
  UpdateItems();
  UpdateStatus();
  SelectRow(int(items_.size()) - 1);
  return true;
}

// The grid's keys while no cell editor is open (an open editor has the keys
// itself): Space edits, Insert adds, Delete deletes, Enter redraws, Down on
// the last row appends.
bool TFormUReg::eventFilter(QObject* watched, QEvent* event) {
  // Keys the open editor passes up (Enter, say) are its own.
  const bool editing = StringGrid->indexWidget(StringGrid->currentIndex()) != nullptr;
  if (watched == StringGrid && event->type() == QEvent::KeyPress && !editing) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Qt marks keys of the numeric pad with KeypadModifier; masking it out lets the pad's Enter
    // work like the main one. Combinations with Shift, Ctrl or Alt pass through.
    if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      QAction* action = key->key() == Qt::Key_Space    ? ActionEdit
                        : key->key() == Qt::Key_Insert ? ActionAdd
                        : key->key() == Qt::Key_Delete ? ActionDelete
                                                       : nullptr;
      if (action) {
        if (action->isEnabled()) action->trigger();
        // The key is used up even when its action is disabled; otherwise Space, for one, would
        // reach the grid and could open a cell editor.
        return true;
      }
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        UpdateItems();
        return true;
      }
      if (key->key() == Qt::Key_Down && AppendFromGrid()) return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
