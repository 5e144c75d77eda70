// The status page window on its own, offscreen: its page commands, the grid
// it shows, the polling it registers and the refresh after a monitoring
// pass, with the PLC object as its own link whose element table the test
// fills as the monitoring would.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <memory>

#include "model/OperandHelpers.h"
#include "model/TTvPLC.h"
#include "monitor/StatusGridModel.h"
#include "monitor/TFormDockStatusPage.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "support/FrameFixture.h"
#include "tvutil/OperandRef.h"
#include "widgets/dock/DockOps.h"

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The link as the monitoring drives it: connected to a controller of a CPU
// type, element cells filled, passes ended.
class FakeLink {
 public:
  FakeLink() {
    ModelHost host;
    host.link = PLC;
    PLC->SetHost(host);
    PLC->ResetProgramState(16, 0x400);
    PLC->DocList.clear();
  }
  ~FakeLink() {
    PLC->SetConnected(false);
    PLC->SetCPUType(0);
    PLC->ClearElementStatus();
    PLC->DocList.clear();
    PLC->SetHost({});
  }
  void Connect(uint16_t cpuType) {
    PLC->SetConnected(true);
    PLC->SetCPUType(cpuType);
  }
  static uint16_t& Cell(const char* ref) {
    unsigned char type = 0;
    uint32_t number = 0;
    uint16_t addr = 0;
    EXPECT_TRUE(StrToType(ref, type, number) && TypeToElementAddr(addr, type, number)) << ref;
    return PLC->ElementStatusTable.at(addr);
  }
  // The end of a complete pass over the merged list.
  static void EndPass(MonitorPassListener& listener) { listener.MonitorPassDone(); }
  // The merged list the link polls.
  static QStringList Merged() {
    QStringList out;
    for (int i = 0; i < PLC->MonitorRefs.Count(); ++i) out << QString::fromStdString(PLC->MonitorRefs[i]);
    return out;
  }
};

class StatusPageWindow : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    link = std::make_unique<FakeLink>();
    // Another view's list is merged with the window's.
    other.Add("Y7");
    PLC->AddMonitorList(&other);
    window = std::make_unique<TFormDockStatusPage>();
    window->OnModified = [this] { ++modified; };
  }
  void TearDown() override {
    window.reset();
    PLC->RemoveMonitorList(&other);
    link.reset();
    FrameTest::TearDown();
  }

  void Show() {
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }
  QString Cell(int col, int row) const { return window->GridModel->Cell(col, row); }
  QStringList Tabs() const {
    QStringList out;
    for (int i = 0; i < window->TabSet->count(); ++i) out << window->TabSet->tabText(i);
    return out;
  }
  QStringList Refs() const {
    QStringList out;
    for (int i = 0; i < window->MonitorRefs.Count(); ++i)
      out << QString::fromStdString(window->MonitorRefs[i]);
    return out;
  }
  // A page of items placed by reference, column and row.
  TTvStatusPage* PageWith(const char* name, std::initializer_list<std::tuple<const char*, int, int>> items) {
    TTvStatusPage* page = window->AddPage(name);
    EXPECT_NE(page, nullptr);
    for (auto [ref, col, row] : items) EXPECT_NE(page->AddItem(ref, col, row), nullptr) << ref;
    window->ActionRefreshExecute();
    return page;
  }
  // Right-clicks the cell and returns the pop-up menu, shown.
  QMenu& PopupAt(int col, int row) {
    QTableView& grid = *window->StringGrid;
    const QPoint at = grid.visualRect(window->GridModel->PageIndex(col, row)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid.viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid.viewport(), &event);
    EXPECT_TRUE(QTest::qWaitFor([this] { return window->PopupMenu->isVisible(); }, 2000));
    return *window->PopupMenu;
  }
  // The action chosen from the pop-up menu of the cell.
  void Choose(int col, int row, QAction* action) {
    QMenu& menu = PopupAt(col, row);
    ASSERT_TRUE(action->isVisible());
    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center());
    QCoreApplication::processEvents();
  }

  std::unique_ptr<FakeLink> link;
  TStringList other;
  std::unique_ptr<TFormDockStatusPage> window;
  int modified = 0;
};

TEST_F(StatusPageWindow, PageCommandsKeepNamesTabsAndSelectionInStep) {
  Show();
  TTvStatusPage* main = window->AddPage("Main");
  ASSERT_NE(main, nullptr);
  ASSERT_NE(window->AddPage("Pump"), nullptr);
  EXPECT_EQ(window->TabSet->currentIndex(), 1);

  // A taken name in other case: no page, its tab selected.
  EXPECT_EQ(window->AddPage("MAIN"), nullptr);
  EXPECT_EQ(Tabs(), (QStringList{"Main", "Pump"}));
  EXPECT_EQ(window->TabSet->currentIndex(), 0);
  EXPECT_EQ(window->CurrentPage, main);

  ASSERT_NE(window->AddPage("N"), nullptr);
  ASSERT_NE(window->AddPage("N0"), nullptr);
  EXPECT_EQ(window->GetUniquePageName("N"), "N1");
  EXPECT_EQ(window->GetUniquePageName("Free"), "Free");

  EXPECT_TRUE(window->CanRenamePage("pump", "PUMP"));
  EXPECT_FALSE(window->CanRenamePage("Main", "pump"));
  EXPECT_EQ(window->RenamePage("Main", "Pump"), 0);
  EXPECT_EQ(window->RenamePage("Nothing", "X"), 0);
  EXPECT_EQ(window->RenamePage("Main", "Boiler"), 1);
  EXPECT_EQ(Tabs(), (QStringList{"Boiler", "Pump", "N", "N0"}));

  EXPECT_EQ(window->ShowPage("n0"), 1);
  EXPECT_EQ(window->TabSet->currentIndex(), 3);
  EXPECT_EQ(window->ShowPage("None"), 0);
}

TEST_F(StatusPageWindow, DeletingShowsTheNextPageAndTheLastClosesTheWindow) {
  Show();
  PageWith("A", {{"X0", 0, 1}});
  PageWith("B", {{"R5", 3, 2}});
  PageWith("C", {{"M9", 6, 3}});
  window->ShowPage("B");
  EXPECT_EQ(Cell(3, 2), "R5");

  EXPECT_EQ(window->DeletePage("x"), 0);
  EXPECT_EQ(window->DeletePage("b"), 1);
  EXPECT_EQ(Tabs(), (QStringList{"A", "C"}));
  EXPECT_EQ(window->TabSet->currentIndex(), 1);
  EXPECT_EQ(Cell(6, 3), "M9") << "the page of the tab then selected";
  EXPECT_EQ(Cell(3, 2), "") << "the deleted page's cells are gone";
  EXPECT_EQ(Refs(), QStringList{"M9"});

  EXPECT_EQ(window->DeletePage("A"), 1);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->DeletePage("C"), 1);
  EXPECT_FALSE(window->isVisible()) << "no page left: the window closes";
  EXPECT_EQ(window->CurrentPage, nullptr);
  EXPECT_EQ(Cell(6, 3), "");
}

TEST_F(StatusPageWindow, ClearAllEmptiesPagesTabsAndPolling) {
  // Docked as a tab beside another page; the clearing floats it.
  TFormDock neighbour;
  ASSERT_TRUE(ManualDock(window.get(), &neighbour));
  ASSERT_FALSE(window->Floating());
  Show();
  PageWith("A", {{"X0", 0, 1}, {"R1", 3, 1}});
  PageWith("B", {{"M0", 0, 1}});
  EXPECT_EQ(FakeLink::Merged(), (QStringList{"Y7", "M0"}));
  window->ClearAll();
  EXPECT_EQ(window->Pages.Count(), 0);
  EXPECT_EQ(window->TabSet->count(), 0);
  EXPECT_TRUE(Refs().isEmpty());
  EXPECT_EQ(FakeLink::Merged(), QStringList{"Y7"}) << "the merged list was rebuilt";
  EXPECT_EQ(window->CurrentPage, nullptr);
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(window->Floating());
}

TEST_F(StatusPageWindow, GridShowsHeaderAndEachKindOfItem) {
  link->Connect(0x400);
  FakeLink::Cell("X3") = 0x11;  // ON, disabled
  FakeLink::Cell("T4") = 250;
  PLC->ElementStatusTable[512 + 4] = 1;  // its contact
  FakeLink::Cell("R10") = 0xFFFF;
  Show();
  TTvStatusPage* page = PageWith("P", {{"X3", 0, 1}, {"T4", 3, 1}, {"R10", 6, 1}, {"DD0", 9, 23}});
  page->FindItem(9, 23)->Format = 5;
  window->ActionRefresh->trigger();
  const QStringList header = {QString::fromUtf8("编号"), QString::fromUtf8("状态"),
                              QString::fromUtf8("资料")};
  for (int g = 0; g < 4; ++g)
    EXPECT_EQ((QStringList{Cell(3 * g, 0), Cell(3 * g + 1, 0), Cell(3 * g + 2, 0)}), header);
  EXPECT_EQ((QStringList{Cell(0, 1), Cell(1, 1), Cell(2, 1)}), (QStringList{"X3", U("抑能"), "ON"}));
  EXPECT_EQ((QStringList{Cell(3, 1), Cell(4, 1), Cell(5, 1)}), (QStringList{"T4", "ON", "250"}));
  EXPECT_EQ((QStringList{Cell(6, 1), Cell(7, 1), Cell(8, 1)}), (QStringList{"R10", U("十进制"), "-1"}));
  EXPECT_EQ((QStringList{Cell(9, 23), Cell(10, 23), Cell(11, 23)}), (QStringList{"DD0", U("浮点数"), "0"}));
  EXPECT_EQ(page->FindItem(6, 1)->ValueText, "-1");
  // The colours of the cells' kinds.
  const QColor refColour = window->GridModel->PageIndex(0, 1).data(Qt::BackgroundRole).value<QColor>();
  const QColor valueColour = window->GridModel->PageIndex(2, 1).data(Qt::BackgroundRole).value<QColor>();
  EXPECT_EQ(refColour, QColor(0xFF, 0xFF, 0xE1));
  EXPECT_EQ(valueColour, QColor(0xEF, 0xF7, 0xFE));
}

TEST_F(StatusPageWindow, PollsOnlyWhatTheControllerCanAddress) {
  link->Connect(0x2FF);  // no D registers below 768
  Show();
  PageWith("P", {{"D10", 0, 1}, {"R3", 3, 1}, {"X2", 0, 2}, {"R3", 6, 5}});
  EXPECT_EQ(Cell(0, 1), "D10") << "shown, not polled";
  EXPECT_EQ(Refs(), (QStringList{"R3", "X2"}));
  EXPECT_EQ(FakeLink::Merged(), (QStringList{"Y7", "R3", "X2"}));
}

TEST_F(StatusPageWindow, RefreshAfterAPassCopiesTheTableOnceWhileShown) {
  link->Connect(0x400);
  Show();
  PageWith("P", {{"R1", 0, 1}, {"R2", 3, 1}, {"X0", 6, 1}});
  ASSERT_EQ(Cell(2, 1), "0");

  // The link ends a pass: only the changed value cells are signalled.
  FakeLink::Cell("R1") = 42;
  QSignalSpy changed(window->GridModel, &QAbstractItemModel::dataChanged);
  FakeLink::EndPass(*window);
  EXPECT_TRUE(window->TimerRefresh->isActive());
  EXPECT_EQ(Cell(2, 1), "0") << "nothing before the tick";
  ASSERT_TRUE(QTest::qWaitFor([this] { return !window->TimerRefresh->isActive(); }, 2000));
  EXPECT_EQ(Cell(2, 1), "42");
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed[0][0].toModelIndex(), window->GridModel->PageIndex(2, 1));
  EXPECT_EQ(window->Pages.Page(0)->FindItem(0, 1)->ValueText, "42");

  // Hidden: a pass arms nothing, its references leave the merged list.
  window->hide();
  EXPECT_EQ(FakeLink::Merged(), QStringList{"Y7"});
  FakeLink::EndPass(*window);
  EXPECT_FALSE(window->TimerRefresh->isActive());

  // Armed while hidden, the grid waits until the window shows again.
  FakeLink::Cell("R2") = 7;
  window->StartRefresh();
  QTest::qWait(250);
  EXPECT_TRUE(window->TimerRefresh->isActive()) << "a hidden window keeps the timer running";
  EXPECT_EQ(Cell(5, 1), "0");
  Show();
  EXPECT_EQ(FakeLink::Merged(), (QStringList{"Y7", "R1", "R2", "X0"})) << "shown: polled again";
  ASSERT_TRUE(QTest::qWaitFor([this] { return !window->TimerRefresh->isActive(); }, 2000));
  EXPECT_EQ(Cell(5, 1), "7");

  // Closed: the same as hidden.
  window->close();
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(FakeLink::Merged(), QStringList{"Y7"});
}

TEST_F(StatusPageWindow, ATickWithoutAPageStopsTheTimer) {
  Show();
  window->StartRefresh();
  ASSERT_TRUE(QTest::qWaitFor([this] { return !window->TimerRefresh->isActive(); }, 2000));
  EXPECT_EQ(window->CurrentPage, nullptr);
}

TEST_F(StatusPageWindow, CommentViewShowsCommentsOfPairsByTheirFirstRegister) {
  ASSERT_TRUE(PLC->SetDocText("D10", "Speed", false));
  Show();
  PageWith("P", {{"DD10", 0, 1}, {"DD12", 3, 1}});
  Choose(0, 1, window->ActionViewComment);
  EXPECT_TRUE(window->ViewComment);
  EXPECT_EQ(Cell(0, 0), QString::fromUtf8("批注"));
  EXPECT_EQ(Cell(0, 1), "Speed");
  EXPECT_EQ(Cell(3, 1), "[DD12]");
  Choose(0, 1, window->ActionViewRef);
  EXPECT_FALSE(window->ViewComment);
  EXPECT_EQ(Cell(9, 0), QString::fromUtf8("编号"));
  EXPECT_EQ(Cell(0, 1), "DD10");
}

TEST_F(StatusPageWindow, CtrlDMakesRegisterItemsDecimalAndLeavesBitsAlone) {
  link->Connect(0x400);
  FakeLink::Cell("Y1") = 0x11;
  FakeLink::Cell("R4") = 0x00FF;
  Show();
  TTvStatusPage* page = PageWith("P", {{"Y1", 0, 1}, {"R4", 3, 1}, {"DD2", 6, 1}, {"T1", 9, 1}});
  page->FindItem(3, 1)->Format = 2;
  page->FindItem(6, 1)->Format = 5;
  window->ActionRefreshExecute();
  ASSERT_EQ(Cell(5, 1), "00FFH");
  window->StringGrid->setFocus();
  QTest::keyClick(window->StringGrid, Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(page->FindItem(3, 1)->Format, 0);
  EXPECT_EQ(page->FindItem(6, 1)->Format, 0);
  EXPECT_EQ(Cell(4, 1), U("十进制"));
  EXPECT_EQ(Cell(5, 1), "255");
  EXPECT_EQ(page->FindItem(0, 1)->Format, 0);
  EXPECT_EQ((QStringList{Cell(1, 1), Cell(2, 1)}), (QStringList{U("抑能"), "ON"})) << "the bit's states stay";
  EXPECT_EQ(FakeLink::Cell("Y1"), 0x11);
  EXPECT_EQ(modified, 1);

  // A page of bits alone takes no format and stays unmodified.
  PageWith("Bits", {{"X0", 0, 1}});
  QTest::keyClick(window->StringGrid, Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(modified, 1);
}

TEST_F(StatusPageWindow, FormatCommandsOfTheCursorItemAndClearAll) {
  FakeLink::Cell("R4") = 5;
  Show();
  TTvStatusPage* page = PageWith("P", {{"R4", 3, 2}});
  Choose(5, 2, window->ActionBin);
  EXPECT_EQ(page->FindItem(3, 2)->Format, 1);
  EXPECT_EQ(Cell(5, 2), "0000000000000101B");
  EXPECT_EQ(modified, 0) << "a single item's format is no modification";

  PageWith("Empty", {});
  Choose(0, 1, window->ActionAllClear);
  EXPECT_EQ(window->Pages.Page(0)->Count(), 1) << "the other page keeps its item";
  window->ShowPage("P");
  Choose(0, 1, window->ActionAllClear);
  EXPECT_EQ(page->Count(), 0);
  EXPECT_EQ(Cell(3, 2), "");
}

TEST_F(StatusPageWindow, PopupShowsTheActionsOfTheItemsKind) {
  Show();
  PageWith("P", {{"X0", 0, 1}, {"T2", 3, 1}, {"R3", 6, 1}, {"DF4", 9, 1}});
  struct Case {
    int col;
    bool connected;
    bool force, formats, floatFormat;
  };
  const Case kCases[] = {
      {0, true, true, false, false}, {0, false, false, false, false}, {4, true, false, false, false},
      {8, true, false, true, false}, {10, false, false, true, true},  {0, true, true, false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.col);
    PLC->SetConnected(c.connected);
    QMenu& menu = PopupAt(c.col, 1);
    EXPECT_EQ(window->ActionEnabled->isVisible(), c.force);
    EXPECT_EQ(window->ActionOFF->isVisible(), c.force);
    EXPECT_EQ(window->ActionHex->isVisible(), c.formats);
    EXPECT_EQ(window->ActionFloat->isVisible(), c.floatFormat);
    EXPECT_TRUE(window->ActionRefresh->isVisible());
    menu.hide();
  }
  // An empty cell: no per-item actions.
  QMenu& menu = PopupAt(0, 9);
  EXPECT_FALSE(window->ActionON->isVisible());
  EXPECT_FALSE(window->ActionBin->isVisible());
  EXPECT_TRUE(window->ActionAllClear->isVisible());
  menu.hide();
}

TEST_F(StatusPageWindow, ColumnWidthsComeBackInTheNextWindow) {
  EXPECT_EQ(window->StringGrid->columnWidth(2), 97);
  EXPECT_EQ(window->StringGrid->columnWidth(11), 103);
  window->StringGrid->setColumnWidth(2, 140);
  window.reset();
  window = std::make_unique<TFormDockStatusPage>();
  EXPECT_EQ(window->StringGrid->columnWidth(2), 140);
  EXPECT_EQ(window->StringGrid->columnWidth(11), 103);
}

}  // namespace
