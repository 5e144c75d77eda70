// A status page against the simulated controller: forcing an element from
// the page reaches the simulator, and the next simulated scan shows it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTableView>
#include <QTest>
#include <memory>

#include "model/TTvPLC.h"
#include "monitor/StatusGridModel.h"
#include "monitor/TFormDockStatusPage.h"
#include "simvane/Simvane.h"
#include "support/FrameFixture.h"

namespace {

class StatusPageSimu : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    ModelHost host;
    host.link = PLC;
    PLC->SetHost(host);
    PLC->ClearProgram();
    PLC->ResetProgramState(16, 0x400);
    ASSERT_TRUE(PLC->LoadSimulator(QUILLON_BIN_DIR));
    PLC->ResetSimuBreak();
    ASSERT_TRUE(PLC->StartSimulator());
    PLC->SimColdStart = true;
    PLC->SimuClearStop();
    PLC->SimuLoadProgram(true, true);
    PLC->SimRun = true;
    window = std::make_unique<TFormDockStatusPage>();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    page = window->AddPage("Main");
    ASSERT_NE(page->AddItem("M100", 0, 1), nullptr);
    window->ActionRefreshExecute();
    window->StringGrid->setFocus();
  }
  void TearDown() override {
    window.reset();
    PLC->GoOffline();
    PLC->ClearElementStatus();
    PLC->SetHost({});
    FrameTest::TearDown();
  }
  void At(int col, int row) { window->StringGrid->setCurrentIndex(window->GridModel->PageIndex(col, row)); }
  bool M100() const { return (PLC->SimInterface()->SimRegImage[270] & 0x10) != 0; }
  // One tick of the simulation timer; the main form then ends the monitoring
  // round (the bridge's tests show that the tick asks for it).
  void Tick() {
    PLC->SimuTick();
    window->MonitorPassDone();
  }
  bool Shows(const char* text) {
    return QTest::qWaitFor([&] { return window->GridModel->Cell(2, 1) == text; }, 2000);
  }

  std::unique_ptr<TFormDockStatusPage> window;
  TTvStatusPage* page = nullptr;
};

TEST_F(StatusPageSimu, ForcingFromThePageReachesTheSimulatorAndShowsAfterTheScan) {
  At(1, 1);
  QTest::keyClicks(window->StringGrid, "t");
  EXPECT_TRUE(M100());
  Tick();
  EXPECT_TRUE(Shows("ON")) << window->GridModel->Cell(2, 1).toStdString();

  // The pop-up's OFF and disable actions the same way.
  At(1, 1);
  window->PopupMenuPopup();
  window->ActionOFF->trigger();
  window->ActionDisabled->trigger();
  EXPECT_FALSE(M100());
  EXPECT_NE(PLC->SimInterface()->SimRegImage[simvane::kDisableFlags + 270] & 0x10, 0);
  Tick();
  EXPECT_TRUE(Shows("OFF")) << window->GridModel->Cell(2, 1).toStdString();
  EXPECT_NE(PLC->ElementStatusTable[2164] & 0x10, 0);
}

}  // namespace
