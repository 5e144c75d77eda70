/*
 * Lists the project's tables in a dialog whose buttons are driven by QActions. The handlers for a
 * single table find it through the selected row, hand the work to the TablesHost or its table
 * collection, and finish in FormActivate, which hides the range check and refills the list.
 * UpdateActions derives the enabled states from selection, row count and connection, and those
 * states are the gate that double clicks and CheckOnShow also pass through.
 */
#include "tables/TFormTableConfig.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editor/dialogs/DialogPanels.h"
#include "model/ChangedAreas.h"
#include "model/FrameLink.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tables/TableFormParts.h"
#include "tables/TableListRows.h"
#include "tables/TablesHost.h"
#include "tables/core/TTableInfs.h"
#include "tables/core/TableListView.h"
#include "tvutil/MsgBox.h"
#include "tvutil/Reg.h"
#include "tvwin/BtnPanel.h"

TFormTableConfig* FormTableConfig = nullptr;

namespace {

constexpr int kDeleteCaption = 4025;  // "删除表格"
constexpr int kAskDelete = 4027;      // "请确定是否删除 %s 表格"
// Project OS versions from 0x400 on are written without the CheckRunEdit step in
// actUpdatePLCExecute; 0x3FF still goes through it.
constexpr uint16_t kWriteWhileRunningOS = 0x400;
constexpr unsigned short kSizeOnly = 2;
constexpr unsigned short kColumnWidths = 1;

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// A button that runs its action and follows its enabled state.
QPushButton* ActionButton(QWidget* parent, QAction* action, const char* name) {
  auto* button = new QPushButton(action->text(), parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
  // Needed because a QPushButton does not track a QAction by itself. The starting state is not
  // copied over: both begin enabled, and UpdateActions in FormCreate brings the first change.
  QObject::connect(action, &QAction::changed, button,
                   [button, action] { button->setEnabled(action->isEnabled()); });
  return button;
}

}  // namespace

TFormTableConfig::TFormTableConfig(TablesHost& main, QWidget* owner) : QDialog(owner), main_(main) {
  setObjectName("FormTableConfig");
  setWindowTitle(Utf8("表格设定"));

  ActionSetup = NewTableAction(this, "设定", "ActionSetup");
  ActionCheckRange = NewTableAction(this, "范围检查", "ActionCheckRange");
  ActionDelete = NewTableAction(this, "删除", "ActionDelete");
  ActionEdit = NewTableAction(this, "编辑", "ActionEdit");
  actUpdatePLC = NewTableAction(this, "更新至PLC", "actUpdatePLC");
  connect(ActionSetup, &QAction::triggered, this, [this] { ActionSetupExecute(); });
  connect(ActionCheckRange, &QAction::triggered, this, [this] { ActionCheckRangeExecute(); });
  connect(ActionDelete, &QAction::triggered, this, [this] { ActionDeleteExecute(); });
  connect(ActionEdit, &QAction::triggered, this, [this] { ActionEditExecute(); });
  connect(actUpdatePLC, &QAction::triggered, this, [this] { actUpdatePLCExecute(); });

  SplitterBottom = new QSplitter(Qt::Vertical, this);
  SplitterBottom->setObjectName("SplitterBottom");
  SplitterBottom->setChildrenCollapsible(false);
  GroupBoxList = new QGroupBox(Utf8("表格列表"), SplitterBottom);
  ListView = new QTreeWidget(GroupBoxList);
  ListView->setObjectName("ListView");
  ListView->setRootIsDecorated(false);
  ListView->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SetTableColumns(ListView);
  PanelBtn = new QWidget(GroupBoxList);
  PanelBtn->setObjectName("PanelBtn");
  BitBtnSteup = ActionButton(PanelBtn, ActionSetup, "BitBtnSteup");
  BitBtnCheck = ActionButton(PanelBtn, ActionCheckRange, "BitBtnCheck");
  BitBtnDel = ActionButton(PanelBtn, ActionDelete, "BitBtnDel");
  BitBtnEdit = ActionButton(PanelBtn, ActionEdit, "BitBtnEdit");
  BitBtnUpdatePLC = ActionButton(PanelBtn, actUpdatePLC, "BitBtnUpdatePLC");
  auto* buttons = new QHBoxLayout(PanelBtn);
  buttons->setContentsMargins(0, 0, 0, 0);
  for (QPushButton* b : {BitBtnSteup, BitBtnCheck, BitBtnDel, BitBtnEdit, BitBtnUpdatePLC})
    buttons->addWidget(b);
  auto* list = new QVBoxLayout(GroupBoxList);
  list->addWidget(ListView, 1);
  list->addWidget(PanelBtn);

  GroupBoxCheck = new QGroupBox(Utf8("表格检查"), SplitterBottom);
  GroupBoxCheck->setObjectName("GroupBoxCheck");
  ListBox = new QListWidget(GroupBoxCheck);
  ListBox->setObjectName("ListBox");
  (new QVBoxLayout(GroupBoxCheck))->addWidget(ListBox);
  SplitterBottom->addWidget(GroupBoxList);
  SplitterBottom->addWidget(GroupBoxCheck);
  SplitterBottom->setStretchFactor(0, 3);
  SplitterBottom->setStretchFactor(1, 1);

  TvBtnPanel = NewOkCancelPanel(this, false);

  auto* all = new QVBoxLayout(this);
  all->setContentsMargins(12, 12, 12, 0);
  all->addWidget(SplitterBottom, 1);
  all->addWidget(TvBtnPanel);
  resize(520, 420);

  connect(ListView, &QTreeWidget::itemDoubleClicked, this, [this] { ListViewDblClick(); });
  connect(ListView, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
  // Last, because it loads column widths into ListView and reads its rows to set the actions.
  FormCreate();
}

TFormTableConfig::~TFormTableConfig() {
  FormDestroy();
  if (FormTableConfig == this) FormTableConfig = nullptr;
}

void TFormTableConfig::FormCreate() {
  // A caller that wants the check sets this between construction and showing.
  CheckOnShow = false;
  LoadLayout();
  UpdateActions();
}

void TFormTableConfig::FormDestroy() { SaveLayout(); }

void TFormTableConfig::LoadLayout() {
  Reg.LoadForm(this, kSizeOnly);
  Reg.LoadControl(this, ListView, kColumnWidths);
}

void TFormTableConfig::SaveLayout() {
  Reg.SaveForm(this, kSizeOnly);
  Reg.SaveControl(this, ListView, kColumnWidths);
}

void TFormTableConfig::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void TFormTableConfig::FormActivate() {
  GroupBoxCheck->hide();
  RefreshList();
  // Triggering a disabled action does nothing, so with an empty list no check runs and CheckOnShow
  // stays set for a later activation. RefreshList has to come first, as it updates the enabled
  // state this depends on.
  if (CheckOnShow) ActionCheckRange->trigger();
}

void TFormTableConfig::UpdateActions() {
  const bool selected = SelectedTable() != nullptr;
  const bool rows = ListView->topLevelItemCount() > 0;
  for (QAction* a : {ActionSetup, ActionEdit, ActionDelete}) a->setEnabled(selected);
  ActionCheckRange->setEnabled(rows);
  actUpdatePLC->setEnabled(rows && PLC->Host().link->Connected());
}

TTableInf* TFormTableConfig::SelectedTable() const {
  const std::vector<int> rows = SelectedRows(ListView);
  return rows.empty() ? nullptr : RowTable(ListView, rows.front());
}

void TFormTableConfig::RefreshList() {
  RefillKeepingPlace(ListView, [this] { FillTableRows(ListView, main_.Tables()); });
  // Called directly because a refill can change the row count without the selection signal firing.
  UpdateActions();
}

void TFormTableConfig::ListViewDblClick() {
  UpdateActions();
  if (ActionSetup->isEnabled()) ActionSetup->trigger();
}

void TFormTableConfig::ActionSetupExecute() {
  TTableInf* table = SelectedTable();
  if (!table) return;
  // The header dialog's OK is a change to the project.
  if (main_.Tables().EditTable(table)) main_.SetModified(kNoArea);
  // Earlier check results may no longer fit the changed table; FormActivate then hides their box.
  ListBox->clear();
  FormActivate();
}

void TFormTableConfig::ActionEditExecute() {
  TTableInf* table = SelectedTable();
  if (!table) return;
  // The editor gets the project's current OS version, whatever the table carried before, and no
  // monitor reference left over from an earlier opening.
  table->OSVersion = PLC->ProjectMem->OSVersion;
  table->MonitorRef.clear();
  if (main_.Tables().OpenEditor(table)) main_.WriteTableToPLC(table);
  ListBox->clear();
  FormActivate();
}

void TFormTableConfig::ActionDeleteExecute() {
  TTableInf* table = SelectedTable();
  if (!table) return;
  const AnsiString text = Format(LoadStr(kAskDelete).c_str(), table->Name.c_str());
  // No is the default button, so Enter alone does not delete. The name was formatted beforehand,
  // and table is not touched after DeleteTable; FormActivate then rebuilds the rows, one of which
  // still refers to it.
  if (MsgBoxStr(text, kDeleteCaption, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) {
    main_.Tables().DeleteTable(table);
    main_.SetModified(kNoArea);
  }
  ListBox->clear();
  FormActivate();
}

void TFormTableConfig::ActionCheckRangeExecute() {
  GroupBoxCheck->show();
  // Painting is held back while the lines are added and must be switched on again below, or the
  // box would not show them.
  ListBox->setUpdatesEnabled(false);
  ListBox->clear();
  for (const AnsiString& line : TableRangeCheckLines(main_.Tables(), PLC->ProjectMem->GetRORSize()))
    ListBox->addItem(FromGbk(line));
  ListBox->setUpdatesEnabled(true);
  // One request gives one check; without this, each later FormActivate would show the results
  // again.
  CheckOnShow = false;
}

void TFormTableConfig::actUpdatePLCExecute() {
  // CheckRunEdit is asked only for the older versions, and a no ends the command before any table
  // is written.
  if (PLC->ProjectMem->OSVersion < kWriteWhileRunningOS && !main_.CommandLink().CheckRunEdit()) return;
  // Written in list order; a table that fails does not keep the rest back,
  // and a refusal is told once for all.
  TTableInfs& tables = main_.Tables();
  PLC->TellRefusedWrite([&] {
    bool written = true;
    // The write stands to the left of && so it runs even after a failure; the other way round, the
    // first false would skip the remaining tables. With the second of three failing, written goes
    // true, false, false, and the third is still sent.
    for (int i = 0; i < tables.Count(); ++i) written = main_.WriteTableToPLC(tables.Items(i)) && written;
    return written;
  });
}
