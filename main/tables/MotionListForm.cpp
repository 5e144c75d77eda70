/*
 * Edits the entries of a motion command table and shows the PLC's results below them. The entries
 * live in the derived class and are reached through its virtual methods; the tree only pictures
 * them and is rebuilt by UpdateItems after a change. SetTable loads the entries from the bound
 * table, the actions change them, and OK stores them back, while UpdateStatus keeps the table's
 * length in step with the entry count in between. UpdateActions follows edits, selection changes
 * and timer ticks, and closes the monitor once it may no longer run.
 */
#include "tables/MotionListForm.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <iterator>

#include "editor/dialogs/DialogPanels.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"
#include "tables/ResultPane.h"
#include "tables/TableCalculator.h"
#include "tables/TableCaptionPanels.h"
#include "tables/TableFormParts.h"
#include "tables/core/MotionMonitor.h"
#include "tables/core/TTableInf.h"
#include "tables/core/TableUI.h"
#include "tvutil/Reg.h"
#include "tvwin/BtnPanel.h"

namespace {

constexpr unsigned short kSizeOnly = 2;
constexpr unsigned short kColumnWidths = 1;
// Needs one width for each label in Panels, as the constructor indexes both with the same counter.
constexpr int kPanelWidths[] = {170, 150, 160};
constexpr int kMonitorInterval = 1000;  // ms

struct Column {
  const char* caption;
  int width;
};

QTreeWidget* NewListView(QWidget* parent, const char* name, std::initializer_list<Column> columns) {
  auto* view = new QTreeWidget(parent);
  view->setObjectName(name);
  view->setRootIsDecorated(false);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Lets Qt take one row's height for all of them, so the rows must not differ in height.
  view->setUniformRowHeights(true);
  QStringList captions;
  for (const Column& c : columns) captions << QString::fromUtf8(c.caption);
  // Sets the number of columns as well as their captions, so it has to come before the widths: a
  // width given to a column that does not exist yet would be lost.
  view->setHeaderLabels(captions);
  int i = 0;
  for (const Column& c : columns) view->setColumnWidth(i++, c.width);
  return view;
}

// The program's PLC link, as the monitor reads through it.
class PlcMonitorLink final : public TMotionMonitorLink {
 public:
  // The host's link is looked up afresh on each call, so a link that is replaced or cleared later
  // is noticed, and having none reads as not connected.
  bool Connected() const override { return PLC->Host().link && PLC->Host().link->Connected(); }
  bool ReadRegisters(const AnsiString& ref, int count, uint16_t* words) override {
    // The host's link takes the buffer before the count, the other way round from this interface.
    return PLC->Host().link && PLC->Host().link->ReadRegisters(ref, words, count);
  }
};

}  // namespace

// The link object is built on the first call and lives until the program ends. Every caller gets
// the same one and must not delete it.
TMotionMonitorLink& ProgramMonitorLink() {
  static PlcMonitorLink link;
  return link;
}

// The derived part does not exist yet, so nothing here may reach a pure virtual such as
// EntryCount. That is why the constructor neither fills the list nor calls UpdateActions; SetTable
// does both.
TFormMotionList::TFormMotionList(const char* name, const char* caption, QWidget* owner) : QDialog(owner) {
  setObjectName(name);
  setWindowTitle(QString::fromUtf8(caption));

  ActionAdd = NewTableAction(this, "新增", "ActionAdd");
  ActionInsert = NewTableAction(this, "插入", "ActionInsert");
  ActionEdit = NewTableAction(this, "编辑", "ActionEdit");
  ActionDelete = NewTableAction(this, "删除", "ActionDelete");
  ActionMoveUp = NewTableAction(this, "上移", "ActionMoveUp");
  ActionMoveDown = NewTableAction(this, "下移", "ActionMoveDown");
  ActionImport = NewTableAction(this, "汇入(&I)", "ActionImport");
  ActionExport = NewTableAction(this, "汇出(&E)", "ActionExport");
  ActionCalculator = NewTableAction(this, "计算器(&C)", "ActionCalculator");
  ActionSetup = NewTableAction(this, "设定(&S)", "ActionSetup");
  ActionMonitor = NewTableAction(this, "监视(&M)", "ActionMonitor");
  ActionMonitor->setCheckable(true);
  const std::pair<QAction*, void (TFormMotionList::*)()> handlers[] = {
      {ActionAdd, &TFormMotionList::ActionAddExecute},
      {ActionInsert, &TFormMotionList::ActionInsertExecute},
      {ActionEdit, &TFormMotionList::ActionEditExecute},
      {ActionDelete, &TFormMotionList::ActionDeleteExecute},
      {ActionMoveUp, &TFormMotionList::ActionMoveUpExecute},
      {ActionMoveDown, &TFormMotionList::ActionMoveDownExecute},
      {ActionSetup, &TFormMotionList::ActionSetupExecute},
      {ActionMonitor, &TFormMotionList::ActionMonitorExecute},
  };
  // The init capture copies the member pointer into the lambda, which outlives the local handlers
  // array.
  for (const auto& [action, handler] : handlers)
    connect(action, &QAction::triggered, this, [this, handler = handler] { (this->*handler)(); });
  connect(ActionCalculator, &QAction::triggered, this, [] { RunTableCalculator(); });
  // The shared tool buttons need these two actions to exist, so they are made and then switched
  // off instead of being left out.
  for (QAction* unused : {ActionImport, ActionExport}) {
    unused->setEnabled(false);
    unused->setVisible(false);
  }

  ToolBar = new QToolBar(this);
  ToolBar->setObjectName("ToolBar");
  ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  AddToolButtons(ToolBar, {{TBImport, "TBImport", ActionImport},
                           {TBExport, "TBExport", ActionExport},
                           {TBCalculator, "TBCalculator", ActionCalculator},
                           {TBSetup, "TBSetup", ActionSetup},
                           {TBMonitor, "TBMonitor", ActionMonitor}});

  PanelRight = new QWidget(this);
  PanelRight->setObjectName("PanelRight");
  auto* right = new QVBoxLayout(PanelRight);
  AddActionButtons(PanelRight, right,
                   {{BitBtnAdd, "BitBtnAdd", ActionAdd},
                    {BitBtnEdit, "BitBtnEdit", ActionEdit},
                    {BitBtnDel, "BitBtnDel", ActionDelete},
                    {BitBtnUp, "BitBtnUp", ActionMoveUp},
                    {BitBtnDown, "BitBtnDown", ActionMoveDown},
                    {BitBtnInsert, "BitBtnInsert", ActionInsert}});

  Splitter = new QSplitter(Qt::Vertical, this);
  Splitter->setObjectName("Splitter");
  Splitter->setChildrenCollapsible(false);
  GroupBox = new QGroupBox(QString::fromUtf8("伺服命令"), Splitter);
  GroupBox->setObjectName("GroupBox");
  ListView = NewListView(GroupBox, "ListView",
                         {{"步数", 48}, {"速度", 80}, {"运转", 150}, {"等待", 80}, {"跳至", 80}});
  (new QVBoxLayout(GroupBox))->addWidget(ListView);
  Splitter->addWidget(GroupBox);
  // The pane becomes the splitter's second part, after GroupBox; ShowResultPane hands out the
  // heights in that order.
  GroupBoxMonitor = NewResultPane(Splitter, ListViewUpdate);

  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName("StatusBar");
  StatusBar->setSizeGripEnabled(false);
  for (size_t i = 0; i < std::size(Panels); ++i) {
    Panels[i] = new QLabel(StatusBar);
    Panels[i]->setObjectName(QString("Panel%1").arg(i));
    Panels[i]->setFixedWidth(kPanelWidths[i]);
    StatusBar->addWidget(Panels[i]);
  }

  TvBtnPanel = NewOkCancelPanel(this);
  TvBtnPanel->OnOkClick = [this](QObject*) { TvBtnPanelOkClick(); };
  TimerUpdate = new QTimer(this);
  TimerUpdate->setObjectName("TimerUpdate");
  TimerUpdate->setInterval(kMonitorInterval);
  connect(TimerUpdate, &QTimer::timeout, this, [this] { TimerUpdateTimer(); });

  auto* left = new QVBoxLayout;
  left->addWidget(Splitter, 1);
  left->addWidget(StatusBar);
  auto* middle = new QHBoxLayout;
  middle->addLayout(left, 1);
  middle->addWidget(PanelRight);
  auto* all = new QVBoxLayout(this);
  all->setContentsMargins(8, 4, 8, 0);
  all->addWidget(ToolBar);
  all->addLayout(middle, 1);
  all->addWidget(TvBtnPanel);
  resize(640, 460);

  // The double click has already selected its row, and ActionEditExecute works on the selection.
  connect(ListView, &QTreeWidget::itemDoubleClicked, this, [this] { ActionEdit->trigger(); });
  connect(ListView, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
  ListView->installEventFilter(this);
  link_ = &ProgramMonitorLink();
  // Comes after resize and after ListView is built: a stored size replaces the default one, and
  // the stored column widths need their list.
  FormCreate();
}

// ListView is still alive here and is deleted later by the base class. A selection signal from it
// would run UpdateActions, which calls the pure virtual EntryCount.
TFormMotionList::~TFormMotionList() {
  // The entries are gone with the derived form: no more list signals.
  disconnect(ListView, nullptr, this, nullptr);
  TimerUpdate->stop();
  // Size and column widths are saved while the widgets still exist.
  FormDestroy();
}

void TFormMotionList::FormCreate() {
  Reg.LoadForm(this, kSizeOnly);
  Reg.LoadControl(this, ListView, kColumnWidths);
}

void TFormMotionList::FormDestroy() {
  Reg.SaveForm(this, kSizeOnly);
  Reg.SaveControl(this, ListView, kColumnWidths);
}

// The old entries go first, so a null table or one of another type leaves an empty list. The form
// keeps the pointer, so the table has to outlive it or be replaced by another call.
void TFormMotionList::SetTable(TTableInf* table) {
  table_ = table;
  ClearEntries();
  if (table_ && table_->Type == TableType()) LoadEntries(*table_);
  UpdateItems();
  UpdateStatus();
}

void TFormMotionList::SetMonitorLink(TMotionMonitorLink* link) {
  link_ = link;
  UpdateActions();
}

int TFormMotionList::Count() const { return EntryCount(); }

int TFormMotionList::Selected() const {
  const QList<QTreeWidgetItem*> rows = ListView->selectedItems();
  return rows.isEmpty() ? -1 : ListView->indexOfTopLevelItem(rows.first());
}

// An index out of range, -1 included, is ignored, so callers can pass a remembered position
// without checking it. With single selection, making a row current also selects it.
void TFormMotionList::SelectRow(int index) {
  if (index < 0 || index >= ListView->topLevelItemCount()) return;
  ListView->setCurrentItem(ListView->topLevelItem(index));
}

void TFormMotionList::UpdateItems() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int selected = Selected();
  {
    // Without this, clearing and reselecting would run UpdateActions through itemSelectionChanged
    // while the rows do not yet match the entries. It is called once at the end instead.
    const QSignalBlocker quiet(ListView);
    ListView->clear();
    for (int i = 0; i < EntryCount(); ++i) {
      auto* row = new QTreeWidgetItem(ListView);
      const std::vector<AnsiString> texts = RowTexts(i);
      for (int c = 0; c < int(texts.size()); ++c) row->setText(c, FromGbk(texts[size_t(c)]));
    }
    // Selects the same position, not the same entry. After deleting row 2 of five, the entry that
    // followed it is selected; after deleting row 4, the last, SelectRow(4) finds only four rows
    // and nothing is selected.
    SelectRow(selected);
  }
  QApplication::restoreOverrideCursor();
  UpdateActions();
}

void TFormMotionList::UpdateStatus() {
  if (!table_) return;
  // The length is set before ShowCaption so that the table describes itself with the current entry
  // count. BodyWords must stay within 16 bits, as the cast drops anything above.
  table_->DataLen = uint16_t(BodyWords(EntryCount()));
  TableCaptionPanels view(*this, Panels, int(std::size(Panels)));
  table_->ShowCaption(view);
}

// The range check also catches the -1 that Selected gives for no selection, so ActionDeleteExecute
// can pass it on directly.
bool TFormMotionList::DeleteItem(int index) {
  if (index < 0 || index >= EntryCount()) return false;
  RemoveEntry(index);
  return true;
}

void TFormMotionList::ClearItems() { ClearEntries(); }

void TFormMotionList::TvBtnPanelOkClick() {
  if (table_) StoreEntries(*table_);
}

void TFormMotionList::ActionAddExecute() {
  // The method is public and can be called without the action, so it tests the room that
  // UpdateActions worked out.
  if (!ActionAdd->isEnabled()) return;
  // A cancelled dialog needs no branch of its own: the entries are unchanged and are simply drawn
  // again. UpdateItems keeps the earlier selection, not the new row.
  NewEntryAt(EntryCount());
  UpdateItems();
  UpdateStatus();
}

void TFormMotionList::ActionInsertExecute() {
  const int at = Selected();
  if (!ActionInsert->isEnabled() || at < 0) return;
  // The new entry goes before the selected one and takes over its position. Inserting at 2 moves
  // the old entry 2 to 3, and UpdateItems then selects row 2, the new entry.
  NewEntryAt(at);
  UpdateItems();
  UpdateStatus();
}

void TFormMotionList::ActionEditExecute() {
  const int at = Selected();
  if (at < 0 || !EditEntry(at)) return;
  UpdateItems();
  UpdateStatus();
}

void TFormMotionList::ActionDeleteExecute() {
  if (!DeleteItem(Selected())) return;
  UpdateItems();
  UpdateStatus();
}

void TFormMotionList::ActionMoveUpExecute() { Move(-1); }
void TFormMotionList::ActionMoveDownExecute() { Move(1); }

// Takes a step of -1 or 1 and ignores one that would leave the list. UpdateItems reselects the old
// position, so SelectRow(to) must follow it for the selection to travel with the entry. With four
// entries, moving row 2 down gives to = 3, and the row scrolled to is clamp(4, 0, 3) = 3, the
// moved row itself.
void TFormMotionList::Move(int by) {
  const int at = Selected();
  const int to = at + by;
  if (at < 0 || to < 0 || to >= EntryCount()) return;
  SwapEntries(at, to);
  UpdateItems();
  SelectRow(to);
  ListView->setFocus();
  // The neighbour in the direction of the move stays in sight.
  const int neighbour = std::clamp(to + by, 0, EntryCount() - 1);
  ListView->scrollToItem(ListView->topLevelItem(neighbour));
  UpdateActions();
}

void TFormMotionList::ActionSetupExecute() {
  // A table without a name has no header to edit here; UpdateActions disables the action by the
  // same rule.
  if (!table_ || table_->Name.empty() || !table_->EditHeader()) return;
  ClearItems();
  // Once the header is accepted, the entries are read again from the table, because its type, size
  // or content may now differ.
  SetTable(table_);
}

void TFormMotionList::ShowMonitor(bool show) {
  ShowResultPane(Splitter, GroupBoxMonitor, GroupBox->height(), TimerUpdate, show);
}

void TFormMotionList::ActionMonitorExecute() {
  ShowMonitor(ActionMonitor->isChecked());
  // Gives the first reading at once instead of one timer interval later.
  if (ActionMonitor->isChecked()) TimerUpdateTimer();
}

void TFormMotionList::TimerUpdateTimer() {
  // This may close the monitor and stop the timer when the link has gone. RefreshResultPane then
  // finds the timer inactive and does not start it again.
  UpdateActions();
  // The read below dereferences both pointers, so neither may be null past this line.
  if (!table_ || !link_) return;
  RefreshResultPane(GroupBoxMonitor, ListViewUpdate, TimerUpdate,
                    [this](std::vector<MotionMonitorRow>& rows) { return RefreshMonitor(*link_, rows); });
}

std::vector<AnsiString> TFormMotionList::RowTexts(int index) const {
  const MotionRowTexts r = Render(index);
  // The order must match the captions given to ListView: step, speed, drive, wait, jump.
  return {r.step, r.speed, r.drive, r.wait, r.jump};
}

bool TFormMotionList::RefreshMonitor(TMotionMonitorLink& link, std::vector<MotionMonitorRow>& rows) {
  return RefreshMotionMonitor(*table_, link, rows);
}

// Derives every enabled state from the entry count, the selection and the table. With three
// entries and row 0 selected, up is off and down is on, since 0 < 2; with row 2 selected it is the
// reverse. With no selection, at is -1 and the edit, delete, insert and move actions are all off.
void TFormMotionList::UpdateActions() {
  const int n = EntryCount();
  const int at = Selected();
  const bool room = table_ && CanAdd(n, table_->MaxSize);
  ActionAdd->setEnabled(room);
  ActionInsert->setEnabled(room && at >= 0);
  ActionEdit->setEnabled(at >= 0);
  ActionDelete->setEnabled(at >= 0);
  ActionMoveUp->setEnabled(at > 0);
  ActionMoveDown->setEnabled(at >= 0 && at < n - 1);
  ActionSetup->setEnabled(table_ && !table_->Name.empty());
  const bool monitor = table_ && link_ && CanMonitorMotionTable(*table_, *link_);
  ActionMonitor->setEnabled(monitor);
  // setChecked does not emit triggered, so ActionMonitorExecute does not run and the pane has to
  // be closed explicitly. The visibility test keeps this from being repeated while the pane is
  // already closed.
  if (!monitor && GroupBoxMonitor->isVisible()) {
    ActionMonitor->setChecked(false);
    ShowMonitor(false);
  }
}

QAction* TFormMotionList::KeyAction(int key) const {
  return key == Qt::Key_Space    ? ActionEdit
         : key == Qt::Key_Insert ? ActionAdd
         : key == Qt::Key_Delete ? ActionDelete
                                 : nullptr;
}

void TFormMotionList::keyPressEvent(QKeyEvent* event) {
  QAction* action = KeyAction(event->key());
  // Other keys go to QDialog, which gives Escape and Enter their usual meaning.
  if (!action) return QDialog::keyPressEvent(event);
  // A mapped key is used up even when its action is disabled, so it never falls through to the
  // dialog.
  if (action->isEnabled()) action->trigger();
}

// The form previews the list's keys: Space edits, Insert adds, Delete deletes.
bool TFormMotionList::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // The keypad flag is masked out so that Insert and Delete on the keypad work too. Any other
    // modifier leaves the key to the list: Ctrl+Space is not taken here. Returning true stops the
    // list from also acting on the key.
    if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && KeyAction(key->key())) {
      keyPressEvent(key);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
