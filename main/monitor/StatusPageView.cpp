// The status page window showing its page: the grid's cells from the element
// table, the refresh after each monitoring pass, the polled references and
// the format commands.
#include <QAction>
#include <QEvent>
#include <QShowEvent>
#include <QTabBar>
#include <QTableView>
#include <QTimer>

#include "monitor/StatusGridModel.h"
#include "monitor/TFormDockStatusPage.h"
#include "monitor/core/StatusCells.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"

namespace {

constexpr int kNumberHeader = 4009;   // "编号"
constexpr int kCommentHeader = 4033;  // "批注"
constexpr int kStateHeader = 4029;    // "状态"
constexpr int kValueHeader = 4030;    // "资料"

}  // namespace

void TFormDockStatusPage::WriteHeader() {
  const QString ref = FromGbk(LoadStr(ViewComment ? kCommentHeader : kNumberHeader));
  const QString state = FromGbk(LoadStr(kStateHeader)), value = FromGbk(LoadStr(kValueHeader));
  for (int col = 0; col < kPageColumns; col += 3) {
    GridModel->SetCell(col, 0, ref);
    GridModel->SetCell(col + 1, 0, state);
    GridModel->SetCell(col + 2, 0, value);
  }
}

void TFormDockStatusPage::ClearGrid() {
  GridModel->ClearItems();
  MonitorRefs.Clear();
  StringGrid->setCurrentIndex(GridModel->PageIndex(0, 1));
}

void TFormDockStatusPage::ShowItem(TTvStatusItem& item, bool refCell) {
  if (!IsPagePlace(item.Col, item.Row)) return;
  if (refCell) GridModel->SetCell(item.Col, item.Row, FromGbk(ReferenceCellText(item, ViewComment, plc_)));
  GridModel->SetCell(item.Col + 1, item.Row, FromGbk(StateCellText(item, plc_)));
  GridModel->SetCell(item.Col + 2, item.Row, FromGbk(ValueCellText(item, plc_)));
  TakeValueText(item, plc_);
}

void TFormDockStatusPage::LoadPage(int tab) {
  CurrentPage = tab < 0 ? nullptr : Pages.Page(tab);
  if (!CurrentPage) return;
  for (int i = 0; i < CurrentPage->Count(); ++i) ShowItem(*CurrentPage->Item(i), true);
  AddPolledRefs(*CurrentPage, plc_, MonitorRefs);
  plc_.RebuildMonitor();
}

void TFormDockStatusPage::StartRefresh() {
  // Armed once per pass: restarted by every pass, a timer as long as the passes (the
  // simulation's 100 ms tick, a quick link) would never run out, and the grid never refresh.
  if (!TimerRefresh->isActive()) TimerRefresh->start();
}

void TFormDockStatusPage::MonitorPassDone() {
  if (!isHidden()) StartRefresh();
}

void TFormDockStatusPage::TimerRefreshTimer() {
  // A hidden window keeps the timer running: its first tick once shown refreshes it.
  if (isHidden()) {
    TimerRefresh->start();
    return;
  }
  CurrentPage = Pages.SelectedPage();
  if (!CurrentPage) {
    TimerRefresh->stop();
    return;
  }
  MonitorRefs.Clear();
  for (int i = 0; i < CurrentPage->Count(); ++i) ShowItem(*CurrentPage->Item(i), false);
  AddPolledRefs(*CurrentPage, plc_, MonitorRefs);
  plc_.RebuildMonitor();
  TimerRefresh->stop();
}

void TFormDockStatusPage::FormActivate() {
  StringGrid->setFocus();
  // A floating page is activated again when a dialog it opened closes (the
  // entry, a value): the cursor stays where that left it, or the next entry
  // would replace the item on the first row.
  const QModelIndex cursor = StringGrid->currentIndex();
  ClearGrid();
  LoadPage(Pages.Selected());
  if (cursor.isValid()) StringGrid->setCurrentIndex(cursor);
}

void TFormDockStatusPage::StopPolling() {
  MonitorRefs.Clear();
  plc_.RebuildMonitor();
}

bool TFormDockStatusPage::event(QEvent* e) {
  // Docked, the main window's activation is not the page's: only its own window's is.
  if (e->type() == QEvent::WindowActivate && Floating() && !isHidden()) FormActivate();
  return TFormDock::event(e);
}

void TFormDockStatusPage::showEvent(QShowEvent* e) {
  TFormDock::showEvent(e);
  // Shown again with its window (restored from an icon) it polls again without taking the focus.
  if (e->spontaneous()) {
    ClearGrid();
    LoadPage(Pages.Selected());
  } else {
    FormActivate();
  }
}

void TFormDockStatusPage::hideEvent(QHideEvent* e) {
  StopPolling();
  TFormDock::hideEvent(e);
}

void TFormDockStatusPage::SetViewComment(bool flag) {
  if (flag == ViewComment) return;
  ViewComment = flag;
  WriteHeader();
  ClearGrid();
  LoadPage(Pages.Selected());
  StringGrid->viewport()->update();
}

TTvStatusItem* TFormDockStatusPage::CursorItem() const {
  const QModelIndex cursor = StringGrid->currentIndex();
  if (!CurrentPage || !cursor.isValid()) return nullptr;
  const int col = cursor.column() - cursor.column() % 3, row = TStatusGridModel::PageRow(cursor);
  if (GridModel->Cell(col, row).isEmpty()) return nullptr;
  return CurrentPage->FindItem(col, row);
}

void TFormDockStatusPage::SetCursorItemFormat(int format) {
  const QModelIndex cursor = StringGrid->currentIndex();
  if (!CurrentPage || !cursor.isValid()) return;
  TTvStatusItem* item =
      CurrentPage->FindItem(cursor.column() - cursor.column() % 3, TStatusGridModel::PageRow(cursor));
  if (!item) return;
  item->Format = uint8_t(format);
  ShowItem(*item, false);
}

bool TFormDockStatusPage::ApplyKeyToAll(char letter) {
  if (!CurrentPage) return false;
  bool changed = false;
  for (int i = 0; i < CurrentPage->Count(); ++i) {
    TTvStatusItem& item = *CurrentPage->Item(i);
    const int format = FormatOfLetter(item.RefType, letter);
    if (format < 0) continue;
    item.Format = uint8_t(format);
    ShowItem(item, false);
    changed = true;
  }
  // Bit, timer and counter items take no format: a page of them stays unmodified.
  if (changed && OnModified) OnModified();
  return true;
}

void TFormDockStatusPage::ActionRefreshExecute() {
  ClearGrid();
  LoadPage(Pages.Selected());
  StringGrid->viewport()->update();
}

void TFormDockStatusPage::ActionAllClearExecute() {
  if (!CurrentPage || !CurrentPage->Clear()) return;
  ClearGrid();
  LoadPage(Pages.Selected());
}

void TFormDockStatusPage::PopupMenuPopup() {
  const PopupChoice c = PopupChoiceFor(CursorItem(), plc_.Connected());
  for (QAction* a : {ActionEnabled, ActionDisabled, ActionON, ActionOFF}) a->setVisible(c.Force);
  for (QAction* a : {ActionBin, ActionDec, ActionHex, ActionString}) a->setVisible(c.Formats);
  ActionFloat->setVisible(c.FloatFormat);
}
