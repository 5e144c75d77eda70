/*
 * Keeps a grid of the PLC object's registered breakpoints and lets the user change them from a
 * pop-up menu or open their network by a double click. Showing the page fills the grid and starts
 * a one-second timer that fills it again. The commands keep no addresses of their own:
 * CurrentEntry reads the address for the selected row from the PLC, the command changes the PLC's
 * lists, and RefreshList redraws from them. The grid and Enabled are thus copies, overwritten at
 * the next refresh. Page rows count from 1, grid and address array indexes from 0.
 */
#include "monitor/TFormDockBrkMsg.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "model/ModelHost.h"
#include "model/TTvPLC.h"
#include "model/TTvSection.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"

TFormDockBrkMsg* FormDockBrkMsg = nullptr;

namespace {

constexpr int kTitles[] = {1031, 1032, 1033, 1034};  // "编号", "程序单元名称", "网络号码", "致能"
constexpr int kWidths[] = {64, 102, 64, 43};
constexpr int kEnabledColumn = 3;
constexpr int kPeriodMs = 1000;

QAction* NewAction(QWidget* owner, const char* caption, const char* name) {
  auto* a = new QAction(QString::fromUtf8(caption), owner);
  a->setObjectName(name);
  return a;
}

}  // namespace

TFormDockBrkMsg::TFormDockBrkMsg(QWidget* parent) : TFormDock(parent) {
  setObjectName("FormDockBrkMsg");
  setWindowTitle(QString::fromUtf8("中断位置显示"));
  StringGridBrk = new QTableWidget(kRows, 4, Client());
  StringGridBrk->setObjectName("StringGridBrk");
  StringGridBrk->setSelectionBehavior(QAbstractItemView::SelectRows);
  StringGridBrk->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGridBrk->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGridBrk->verticalHeader()->hide();
  QStringList titles;
  for (int id : kTitles) titles << QString::fromStdString(LoadStrUtf8(id));
  StringGridBrk->setHorizontalHeaderLabels(titles);
  for (int c = 0; c < 4; ++c) StringGridBrk->setColumnWidth(c, kWidths[c]);
  // RefreshList writes through item(r, c) without a null test, so every cell needs its item before
  // the first refresh.
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < 4; ++c) StringGridBrk->setItem(r, c, new QTableWidgetItem);

  ActionBrkEnable = NewAction(this, "致能", "ActionBrkEnable");
  ActionBrkDisable = NewAction(this, "抑能", "ActionBrkDisable");
  ActionBrkDel = NewAction(this, "移除", "ActionBrkDel");
  ActionBrkDelAll = NewAction(this, "全部移除", "ActionBrkDelAll");
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  PopupMenu1->addActions({ActionBrkEnable, ActionBrkDisable, ActionBrkDel, ActionBrkDelAll});
  StringGridBrk->setContextMenuPolicy(Qt::CustomContextMenu);
  // A scroll area reports this position in viewport coordinates, so the viewport does the mapping,
  // not the table.
  connect(StringGridBrk, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(StringGridBrk->viewport()->mapToGlobal(at)); });
  connect(ActionBrkEnable, &QAction::triggered, this, [this] { ActionBrkEnableExecute(); });
  connect(ActionBrkDisable, &QAction::triggered, this, [this] { ActionBrkDisableExecute(); });
  connect(ActionBrkDel, &QAction::triggered, this, [this] { ActionBrkDelExecute(); });
  connect(ActionBrkDelAll, &QAction::triggered, this, [this] { ActionBrkDelAllExecute(); });
  connect(StringGridBrk, &QTableWidget::cellDoubleClicked, this, [this] { StringGridBrkDblClick(); });

  TimerBrkMsg = new QTimer(this);
  TimerBrkMsg->setObjectName("TimerBrkMsg");
  TimerBrkMsg->setInterval(kPeriodMs);
  connect(TimerBrkMsg, &QTimer::timeout, this, [this] { TimerBrkMsgTimer(); });

  auto* layout = new QVBoxLayout(Client());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(StringGridBrk);
  resize(300, 260);
}

void TFormDockBrkMsg::showEvent(QShowEvent* event) {
  TFormDock::showEvent(event);
  FormActivate();
}

void TFormDockBrkMsg::FormActivate() {
  // Fills the grid at once; the first tick comes a second later.
  RefreshList(1);
  TimerBrkMsg->start();
}

// With no current row CurrentRow gives 0, which is raised to 1.
void TFormDockBrkMsg::TimerBrkMsgTimer() { RefreshList(std::max(CurrentRow(), 1)); }

// Qt gives -1 for no current row, hence 0 here.
int TFormDockBrkMsg::CurrentRow() const { return StringGridBrk->currentRow() + 1; }

void TFormDockBrkMsg::RefreshList(int row) {
  // Flags and cells are emptied first, so the early return below leaves a blank list, not an old
  // one.
  std::fill(std::begin(Enabled), std::end(Enabled), false);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < 4; ++c) {
      StringGridBrk->item(r, c)->setText(QString());
      StringGridBrk->item(r, c)->setIcon(QIcon());
    }
  // Row 25 is clamped to 20 and selects grid index 19. The current column goes back to 0.
  StringGridBrk->setCurrentCell(std::clamp(row, 1, kRows) - 1, 0);
  uint16_t addresses[TTvPLC::kMaxBreakPoints];
  int count = 0;
  if (!PLC->GetDisabledBreakPoints(addresses, count)) return;
  const QIcon mark = QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton);
  // Bounded by kRows too: the last i is 19, which writes Enabled[20], the end of the array.
  for (int i = 0; i < count && i < kRows; ++i) {
    StringGridBrk->item(i, 0)->setText(QString::number(i + 1));
    int index = 0;
    AnsiString network;
    // Main program first, then subroutines. Index 7 gives "N007". An address found in neither
    // keeps its number and mark, but unit and network stay blank.
    const TTvSection* unit = PLC->FindMainNetByAddress(addresses[i], index);
    if (unit != nullptr) {
      network = Format("N%03d", index);
    } else if ((unit = PLC->FindSubNetByAddress(addresses[i], index)) != nullptr) {
      network = Format("N%03d ", index);
    }
    if (unit != nullptr) {
      StringGridBrk->item(i, 1)->setText(FromGbk(unit->Name));
      StringGridBrk->item(i, 2)->setText(FromGbk(network));
    }
    int active = 0;
    Enabled[i + 1] = PLC->FindBreakPoint(addresses[i], 2, active);
    if (Enabled[i + 1]) StringGridBrk->item(i, kEnabledColumn)->setIcon(mark);
  }
}

// Row 4 of a list of 3 gives false and leaves address untouched; row is set in either case.
bool TFormDockBrkMsg::CurrentEntry(int& row, uint16_t& address) const {
  uint16_t addresses[TTvPLC::kMaxBreakPoints];
  int count = 0;
  row = CurrentRow();
  if (!PLC->GetDisabledBreakPoints(addresses, count) || row < 1 || row > count) return false;
  address = addresses[row - 1];
  return true;
}

void TFormDockBrkMsg::ActionBrkEnableExecute() {
  int row = 0, index = 0;
  uint16_t address = 0;
  if (!CurrentEntry(row, address)) return;
  Enabled[row] = true;
  // The lookup keeps an address that is already active from being added twice.
  if (!PLC->FindBreakPoint(address, 2, index)) PLC->AddBreakPoint(address);
  RefreshList(row);
}

void TFormDockBrkMsg::ActionBrkDisableExecute() {
  int row = 0, index = 0;
  uint16_t address = 0;
  if (!CurrentEntry(row, address)) return;
  Enabled[row] = false;
  // Leaves the registered entry alone, so the row stays listed, without its mark.
  if (PLC->FindBreakPoint(address, 2, index)) PLC->DeleteBreakPoint(index);
  RefreshList(row);
}

void TFormDockBrkMsg::ActionBrkDelExecute() {
  int row = 0, index = 0;
  uint16_t address = 0;
  if (!CurrentEntry(row, address)) return;
  // The two lists have their own positions, so index is looked up again for the second.
  if (PLC->FindBreakPoint(address, 2, index)) PLC->DeleteBreakPoint(index);
  if (PLC->FindDisabledBreakPoint(address, 2, index)) PLC->DeleteDisabledBreakPoint(index);
  // The same row number stays selected, so a following entry that moves up becomes the current
  // one.
  RefreshList(row);
}

void TFormDockBrkMsg::ActionBrkDelAllExecute() {
  std::fill(std::begin(Enabled), std::end(Enabled), false);
  PLC->ClearBreakPoints();
  RefreshList(1);
}

void TFormDockBrkMsg::StringGridBrkDblClick() {
  int row = 0, index = 0;
  uint16_t address = 0;
  if (!CurrentEntry(row, address)) return;
  TTvSection* unit = PLC->FindMainNetByAddress(address, index);
  // The second lookup also replaces index, so unit and index passed to ShowNetwork come from the
  // same search.
  if (unit == nullptr) unit = PLC->FindSubNetByAddress(address, index);
  if (unit != nullptr) PLC->Host().editors->ShowNetwork(unit, index);
}
