// The simulation as a user meets it, on the real main form: a program drawn
// with the keys, a status page of X0, Y0 and D0 typed into its grid, the
// simulation started and run from the PLC menu, and the page following the
// simulated controller on the simulation timer's own ticks with no input to
// it: values that change scan by scan, a bit forced from the page's context
// menu, and the values gone when the simulation ends. Every step names
// itself when it fails.
#include <QHeaderView>
#include <QPaintEvent>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <functional>

#include "editor/TFormFun.h"
#include "editor/core/EditConfig.h"
#include "editor/dialogs/TFormInputName.h"
#include "monitor/StatusGridModel.h"
#include "monitor/TFormDockStatusPage.h"
#include "support/RoadSteps.h"
#include "support/StatusPageDriver.h"
#include "tvplcdb/FormFunSelect.h"

namespace {

using main_form_test::OnNextDialog;
using main_form_test::PickFunction;

// Whether a grid cell was painted after its text last changed: the view
// showing the model's change on its own, not only the model holding it.
class CellPaintProbe : public QObject {
 public:
  CellPaintProbe(QTableView& grid, const QModelIndex& cell) : grid_(grid), cell_(cell) {
    grid.viewport()->installEventFilter(this);
    connect(grid.model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& first, const QModelIndex& last) {
              if (cell_.row() < first.row() || cell_.row() > last.row() || cell_.column() < first.column() ||
                  cell_.column() > last.column())
                return;
              changed_ = true;
              painted_ = QRegion();
            });
  }
  ~CellPaintProbe() override { grid_.viewport()->removeEventFilter(this); }
  bool PaintedSinceChange() const { return changed_ && painted_.contains(grid_.visualRect(cell_)); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == grid_.viewport() && event->type() == QEvent::Paint)
      painted_ += static_cast<QPaintEvent*>(event)->region();
    return false;
  }

 private:
  QTableView& grid_;
  QPersistentModelIndex cell_;
  bool changed_ = false;
  QRegion painted_;
};

class SimulationRoad : public main_form_test::StatusPageDriver, protected main_form_test::RoadSteps {
 protected:
  // INC D0 in network 0 (D0 counts the scans), X0 to Y0 in network 1.
  void DrawProgram() {
    PickFunction("INC", "D0");
    ASSERT_GT(Net(0).Length, 0);
    while (Edit().NetIndex != 1) Key(Qt::Key_Down);
    Key(Qt::Key_Home);
    TypeElement(Qt::Key_A, "X0");
    TypeElement(Qt::Key_O, "Y0");
    ASSERT_GT(Net(1).Length, 0);
  }

  // A status page of X0, Y0 and D0 from the Project menu.
  void AddWatchPage() {
    StatusPageDriver::AddWatchPage("X0,Y0,D0");
    ASSERT_EQ((QStringList{Cell(0, 1), Cell(0, 2), Cell(0, 3)}), (QStringList{"X0", "Y0", "D0"}));
  }

  std::unique_ptr<CellPaintProbe> Probe(int col, int row) const {
    return std::make_unique<CellPaintProbe>(*Page().StringGrid, Page().GridModel->PageIndex(col, row));
  }
  // After the probe was made, the cell's text passed the test and the grid
  // painted it, while the test only waited.
  static bool ShowsOnItsOwn(const CellPaintProbe& probe, const std::function<bool()>& text) {
    return QTest::qWaitFor([&] { return text() && probe.PaintedSinceChange(); }, 3000);
  }
  // The cell's text moves on from what it shows now, by itself.
  bool ShowsAChange(int col, int row) {
    const QString before = Cell(col, row);
    const auto probe = Probe(col, row);
    return ShowsOnItsOwn(*probe, [&] { return Cell(col, row) != before; });
  }

 private:
};

// The values in a shown status page change from one scan to the next while
// nobody touches the page.
TEST_F(SimulationRoad, AStatusPageFollowsTheScansWithoutInput) {
  OpenRoadProject();
  DrawProgram();
  AddWatchPage();
  SimulateAndRun();
  for (int i = 0; i < 3; ++i) {
    const int before = Cell(2, 3).toInt();
    ASSERT_TRUE(ShowsAChange(2, 3)) << "D0 stays at " << before;
    EXPECT_GT(Cell(2, 3).toInt(), before) << "D0 counts the scans";
  }
}

// Ending a simulation in RUN is the simulated controller's power-off: the next
// simulation starts with the registers the last one left, as after a STOP.
TEST_F(SimulationRoad, TheNextSimulationStartsWhereTheLastOneEnded) {
  OpenRoadProject();
  DrawProgram();
  AddWatchPage();
  SimulateAndRun();
  ASSERT_TRUE(ShowsAChange(2, 3)) << "D0 counts";
  const int counted = Cell(2, 3).toInt();
  ASSERT_GT(counted, 0);
  ClickMenu(Form().PlcMenu(), Form().ActionSimuLadStop);
  ASSERT_FALSE(PLC->Simulating());
  ASSERT_TRUE(QTest::qWaitFor([&] { return Cell(2, 3) == "0"; }, 3000)) << "no simulated value left";
  ClickMenu(Form().PlcMenu(), Form().ActionSimuLad);
  ASSERT_TRUE(PLC->Simulating());
  EXPECT_FALSE(PLC->IsRun()) << "a new simulation waits in STOP";
  EXPECT_TRUE(QTest::qWaitFor([&] { return Cell(2, 3).toInt() >= counted; }, 3000))
      << "D0 shows " << Cell(2, 3).toStdString() << ", the last simulation ended at " << counted
      << " or more";
}

TEST_F(SimulationRoad, DrawWatchForceAndStop) {
  Then("open the fixture project with Ctrl+O", [&] { OpenRoadProject(); });
  Then("draw INC D0 and X0 to Y0 with the keys", [&] { DrawProgram(); });
  Then("a status page of X0, Y0 and D0 from the Project menu", [&] {
    AddWatchPage();
    EXPECT_TRUE(Page().StringGrid->horizontalHeader()->isVisible()) << "the title row";
    EXPECT_EQ((QStringList{Cell(1, 1), Cell(2, 1), Cell(2, 2), Cell(2, 3)}),
              (QStringList{QString::fromUtf8("致能"), "OFF", "OFF", "0"}));
  });
  Then("simulate and RUN from the PLC menu", [&] { SimulateAndRun(); });
  Then("D0 counts while nobody touches the page", [&] {
    for (int i = 0; i < 2; ++i) {
      const int before = Cell(2, 3).toInt();
      ASSERT_TRUE(ShowsAChange(2, 3)) << "D0 stays at " << before;
      EXPECT_GT(Cell(2, 3).toInt(), before);
    }
    EXPECT_EQ(Cell(2, 2), "OFF") << "Y0 follows X0, which is off";
  });
  Then("ON from the page's context menu on X0: X0 and Y0 show ON by themselves", [&] {
    const auto x0 = Probe(2, 1), y0 = Probe(2, 2);
    PickFromContextMenu(1, Page().ActionON);
    EXPECT_TRUE(ShowsOnItsOwn(*x0, [&] { return Cell(2, 1) == "ON"; }))
        << "X0 shows " << Cell(2, 1).toStdString();
    EXPECT_TRUE(ShowsOnItsOwn(*y0, [&] { return Cell(2, 2) == "ON"; }))
        << "Y0 shows " << Cell(2, 2).toStdString();
    ScreenShot("status-page-live");
  });
  Then("结束仿真: the page shows no simulated values any more", [&] {
    const auto x0 = Probe(2, 1), y0 = Probe(2, 2), d0 = Probe(2, 3);
    ClickMenu(Form().PlcMenu(), Form().ActionSimuLadStop);
    ASSERT_FALSE(PLC->Simulating());
    EXPECT_TRUE(ShowsOnItsOwn(*x0, [&] { return Cell(2, 1) == "OFF"; }))
        << "X0 shows " << Cell(2, 1).toStdString();
    EXPECT_TRUE(ShowsOnItsOwn(*y0, [&] { return Cell(2, 2) == "OFF"; }))
        << "Y0 shows " << Cell(2, 2).toStdString();
    EXPECT_TRUE(ShowsOnItsOwn(*d0, [&] { return Cell(2, 3) == "0"; }))
        << "D0 shows " << Cell(2, 3).toStdString();
  });
}

// 关闭专案 while a changed project is simulated: the simulation ends as
// 结束仿真 ends it, so when the save question is cancelled the project stays
// open offline with nothing left of the simulator on screen.
TEST_F(SimulationRoad, ACancelledCloseLeavesTheSimulationEnded) {
  OpenRoadProject();
  DrawProgram();
  ASSERT_TRUE(Form().Modified);
  SimulateAndRun();
  Form().UpdateActions();
  ClickMenu(Form().PlcMenu(), Form().ActionSimuRunPause);
  ASSERT_NE(EditConfig.SimuPause, 0) << "paused";
  Answer = QMessageBox::Cancel;
  Boxes.clear();
  ClickMenu(Form().MMFile, Form().ActionClose);
  Answer = QMessageBox::Yes;
  EXPECT_EQ(Boxes, QStringList{QString::fromUtf8("资料已变更! 是否要存盘?")});
  EXPECT_FALSE(PLC->Simulating());
  EXPECT_EQ(Form().LinkState, 1) << "the project stays open offline";
  EXPECT_TRUE(Form().Modified);
  EXPECT_TRUE(Form().Image3->isHidden()) << "the simulator's picture goes";
  EXPECT_EQ(EditConfig.SimuPause, 0) << "not paused";
  Form().UpdateActions();
  EXPECT_FALSE(Form().ActionSimuLadStop->isEnabled());
}

}  // namespace
