// The simulation commands on the real main form: the actions' Update rules,
// start and stop with the real libSimvane.so, the settings block read at
// start-up and applied at the first start, the server answering a client,
// pause and counted runs, position breakpoints on the editor's network, the
// conditional breakpoint through its dialog and the breakpoint list page.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTcpSocket>
#include <QTimer>

#include "editor/TFormDiscrete.h"
#include "editor/TFormFun.h"
#include "link/TFormSimuScanMode.h"
#include "link/core/SimSettingsLayout.h"
#include "model/OperandHelpers.h"
#include "monitor/TFormDockBrkMsg.h"
#include "monitor/TFormSetBrkValue.h"
#include "peer/PeerScript.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "simvane/Simvane.h"
#include "support/MainFormDriver.h"
#include "support/RoadSteps.h"
#include "tvplcdb/FormFunSelect.h"
#include "tvutil/OperandRef.h"

namespace {

using main_form_test::MainFormDriver;
using main_form_test::OnNextDialog;
using main_form_test::PickFunction;

class SimulationCommands : public MainFormDriver {
 public:
  void SetUp() override {
    MainFormDriver::SetUp();
    CopyFixtureProject("road.qxl", project_);
    Form().SimulatorDir = QUILLON_BIN_DIR;
  }
  void TearDown() override {
    if (PLC->Simulating()) Form().ActionSimuLadStopExecute();
    // The scan limit lives in the shared PLC object, past the end of a run.
    PLC->SimScanMode = false;
    PLC->SimScanCount = PLC->SimScanTarget = 0;
    MainFormDriver::TearDown();
  }
  void Open() {
    FilePath = project_;
    Key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(Form().LinkState, 1);
  }
  // Starts through the menu item, the timer left to the test.
  void Start() {
    Form().UpdateActions();
    ASSERT_TRUE(Form().ActionSimuLad->isEnabled());
    Form().ActionSimuLad->trigger();
    ASSERT_TRUE(PLC->Simulating());
    Form().TimerClockSimu->stop();
    Form().UpdateActions();
  }
  // The eight actions' states, "v" visible and "e" enabled each, in order.
  std::string States() {
    Form().UpdateActions();
    std::string s;
    for (QAction* a : {Form().ActionSimuLad, Form().ActionSimuRunPause, Form().ActionSimuAddDelBrkPt,
                       Form().ActionSimuSetBrkPt, Form().ActionSimuBrkGoOn, Form().ActionSimuBrkMsg,
                       Form().ActionSimuLadStop, Form().ActionSimuScanMode})
      s += std::string(a->isVisible() ? "v" : "-") + (a->isEnabled() ? "e" : "-") + " ";
    return s;
  }

  // The network's first row ends in a coil (what the "O" key draws).
  static bool EndsInCoil(const TTvNet& net) {
    if (net.Rows.empty()) return false;
    for (const quillcore::NodeCell& c : net.Rows[0].cells)
      if (c.kind == quillcore::nkCoil) return true;
    return false;
  }

  // A click on the first cell of network index; as under a window manager,
  // the click makes the main window active again after a dialog.
  void ClickNet(int index) {
    const TTvEditConfig& c = EditConfig;
    TFormLadderEdit& w = *Editor();
    Quillon->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Quillon));
    const QPoint at =
        w.TvPaintPanel->contentsRect().topLeft() +
        QPoint(c.LeftMargin + c.CellWidth / 2 - w.ScrollBarH->value(),
               Edit().LineOfNet(index) * c.CellHeight + c.CellHeight / 2 - w.ScrollBarV->value());
    QTest::mouseClick(w.TvPaintPanel, Qt::LeftButton, {}, at);
    Idle();
    ASSERT_EQ(Edit().NetIndex, index);
  }

  // Pixels of that colour in the editor's picture on network index's lines:
  // beside its first row only (where its number is drawn), or across all of them.
  int PixelsOnNet(int index, const QColor& color, bool numberOnly) const {
    const QImage& picture = Editor()->PaintBitmap;
    const int scroll = Editor()->ScrollBarV->value();
    const int top = Edit().LineOfNet(index) * EditConfig.CellHeight - scroll;
    const int bottom = numberOnly ? top + EditConfig.CellHeight
                                  : Edit().LineOfNet(index + 1) * EditConfig.CellHeight - scroll;
    const int right = numberOnly ? EditConfig.LeftMargin : picture.width();
    int n = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, picture.height()); ++y)
      for (int x = 0; x < std::min(right, picture.width()); ++x) n += picture.pixelColor(x, y) == color;
    return n;
  }
  int CyanInHeader(int index) const { return PixelsOnNet(index, QColor(0, 255, 255), true); }
  // Pixels of that colour inside the cell at column and row of network index.
  int PixelsInCell(int index, int column, int row, const QColor& color) const {
    const TTvEditConfig& c = EditConfig;
    const QImage& picture = Editor()->PaintBitmap;
    const QRect cell(c.LeftMargin + column * c.CellWidth - Editor()->ScrollBarH->value(),
                     (Edit().LineOfNet(index) + row) * c.CellHeight - Editor()->ScrollBarV->value(),
                     c.CellWidth, c.CellHeight);
    int n = 0;
    for (int y = std::max(cell.top(), 0); y <= std::min(cell.bottom(), picture.height() - 1); ++y)
      for (int x = std::max(cell.left(), 0); x <= std::min(cell.right(), picture.width() - 1); ++x)
        n += picture.pixelColor(x, y) == color;
    return n;
  }

  TQuillon& Main() const { return Form(); }
  // The user comes back to the main window after a dialog (a window manager
  // activates it with the click).
  static void BackToMainWindow() {
    Quillon->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Quillon));
  }
  QString project_;
};

TEST_F(SimulationCommands, UpdateRulesOfTheEightActions) {
  const struct {
    const char* name;
    std::function<void(SimulationCommands&)> arrange;
    const char* states;
  } rows[] = {
      {"NoProject", [](SimulationCommands&) {}, "v- -- -- -- v- -- v- -- "},
      {"ProjectOpen", [](SimulationCommands& t) { t.Open(); }, "ve -- -- -- v- -- v- -- "},
      {"ImageBelow0x400", [](SimulationCommands&) { PLC->ProjectMem->OSVersion = 0x3FF; },
       "v- -- -- -- v- -- v- -- "},
      {"Simulating",
       [](SimulationCommands& t) {
         PLC->ProjectMem->OSVersion = 0x400;
         t.Start();
       },
       "v- v- ve ve v- v- ve ve "},
      {"Running", [](SimulationCommands& t) { t.Main().SetSimulatedRun(true); }, "v- ve ve ve v- v- ve ve "},
      {"WithABreakpoint", [](SimulationCommands&) { PLC->AddDisabledBreakPoint(0x200); },
       "v- ve ve ve v- ve ve ve "},
      {"StoppedAtABreak", [](SimulationCommands&) { PLC->SimStopped = true; }, "v- ve ve ve ve ve ve ve "},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    r.arrange(*this);
    EXPECT_EQ(States(), r.states);
  }
  EXPECT_EQ(Form().ActionSimuRunPause->text(), QString::fromUtf8("继续扫描"))
      << "continue while stopped at a break";
  PLC->SimStopped = false;
  Form().UpdateActions();
  EXPECT_EQ(Form().ActionSimuRunPause->text(), QString::fromUtf8("暂停扫描"));
}

TEST_F(SimulationCommands, NoLibraryStartsNothing) {
  Open();
  Form().SimulatorDir = ProgramFile("");
  Form().ActionSimuLad->trigger();
  EXPECT_FALSE(PLC->Simulating());
  EXPECT_TRUE(Boxes.contains("Dll not found")) << Boxes.join("|").toStdString();
}

TEST_F(SimulationCommands, StopGoesOffline) {
  Open();
  Start();
  EXPECT_TRUE(PLC->Connected());
  Form().ActionSimuLadStop->trigger();
  EXPECT_FALSE(PLC->Simulating());
  EXPECT_FALSE(PLC->Connected());
  EXPECT_EQ(Form().LinkState, 1);
  EXPECT_EQ(States(), "ve -- -- -- v- -- v- -- ");
}

// RUN and STOP of the PLC menu act on the simulated controller: no question,
// nothing over a link, the simulated RUN flag follows.
TEST_F(SimulationCommands, RunAndStopOfThePlcMenuDriveTheSimulator) {
  Open();
  Start();
  Form().SetSimulatedRun(false);
  Form().UpdateControllerActions();
  ASSERT_TRUE(Form().ActionRun->isEnabled());
  Boxes.clear();
  Form().ActionRun->trigger();
  EXPECT_TRUE(PLC->IsRun());
  EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join("|").toStdString();
  Form().UpdateControllerActions();
  EXPECT_FALSE(Form().ActionRun->isEnabled());
  ASSERT_TRUE(Form().ActionStop->isEnabled());
  Form().ActionStop->trigger();
  EXPECT_FALSE(PLC->IsRun());
  EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join("|").toStdString();
}

TEST_F(SimulationCommands, PauseAndCountedRuns) {
  Open();
  Start();
  Form().SetSimulatedRun(true);
  Form().UpdateActions();
  QAction* pause = Form().ActionSimuRunPause;
  ASSERT_TRUE(pause->isEnabled());
  pause->trigger();
  EXPECT_TRUE(EditConfig.SimuPause);
  EXPECT_EQ(pause->text(), QString::fromUtf8("继续扫描"));
  pause->trigger();
  EXPECT_FALSE(EditConfig.SimuPause);
  EXPECT_EQ(pause->text(), QString::fromUtf8("暂停扫描"));

  // Two scans per run command; a finished run starts again from 0 and ends paused.
  PLC->SimScanMode = true;
  PLC->SimScanTarget = 2;
  PLC->SimScanCount = 2;
  pause->trigger();  // pause: only the display
  EXPECT_TRUE(EditConfig.SimuPause);
  const int scans = PLC->SimCounters[0];
  pause->trigger();  // the counted run
  EXPECT_EQ(PLC->SimCounters[0], scans + 2);
  EXPECT_TRUE(EditConfig.SimuPause) << "ends paused";
  pause->trigger();
  EXPECT_EQ(PLC->SimCounters[0], scans + 4) << "the next run starts again from 0";
  EXPECT_TRUE(EditConfig.SimuPause);
}

// RUN and STOP of the PLC menu (F9, Ctrl+F9) and the run/pause command
// (Alt+Space) in each scan mode of the settings dialog: the menu's caption and
// the simulated scans tell one pause. Continuous scanning runs a scan a tick
// until paused; single and multiple scans wait paused after RUN and run one
// batch per run command.
TEST_F(SimulationCommands, RunStopAndPauseInEveryScanMode) {
  Open();
  const struct {
    const char* name;
    int scanType;  // of the settings dialog
    const char* count;
    bool pausedAfterRun;
    int batch;  // scans of one run/pause command after RUN
  } rows[] = {
      {"Continuous", 0, "", false, 0},
      {"Single", 1, "", true, 1},
      {"Multiple", 2, "3", true, 3},
  };
  const int kTicks = 3;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    Start();
    OnModal = [&r](QDialog& d) {
      if (&d != FormSimuScanMode) return int(QDialog::Rejected);
      FormSimuScanMode->ComboBoxScanType->setCurrentIndex(r.scanType);
      FormSimuScanMode->EditScanTimes->setText(r.count);
      return int(QDialog::Accepted);
    };
    ClickMenu(Form().PlcMenu(), Form().ActionSimuScanMode);
    OnModal = nullptr;
    BackToMainWindow();
    // Scans run by the simulation timer's ticks and by the command.
    const auto scans = [](const std::function<void()>& work) {
      const int before = PLC->SimCounters[0];
      work();
      return PLC->SimCounters[0] - before;
    };
    const auto ticks = [&] {
      return scans([&] {
        for (int i = 0; i < kTicks; ++i) PLC->SimuTick();
      });
    };
    const auto caption = [this] {
      Form().UpdateActions();
      return Form().ActionSimuRunPause->text();
    };
    const QString paused = QString::fromUtf8("继续扫描"), scanning = QString::fromUtf8("暂停扫描");

    Form().UpdateActions();
    Key(Qt::Key_F9);
    ASSERT_TRUE(PLC->IsRun());
    EXPECT_EQ(caption(), r.pausedAfterRun ? paused : scanning) << "after RUN";
    EXPECT_EQ(ticks(), r.pausedAfterRun ? 0 : kTicks) << "ticks after RUN";

    EXPECT_EQ(scans([] { Key(Qt::Key_Space, Qt::AltModifier); }), r.batch) << "the run/pause command";
    EXPECT_EQ(caption(), paused) << "paused after the command";
    EXPECT_EQ(ticks(), 0) << "ticks while paused";

    Key(Qt::Key_F9, Qt::ControlModifier);
    ASSERT_FALSE(PLC->IsRun());
    EXPECT_EQ(ticks(), 0) << "ticks in STOP";
    Form().UpdateActions();
    Key(Qt::Key_F9);
    ASSERT_TRUE(PLC->IsRun());
    EXPECT_EQ(caption(), r.pausedAfterRun ? paused : scanning) << "after STOP and RUN";
    EXPECT_EQ(ticks(), r.pausedAfterRun ? 0 : kTicks) << "ticks after STOP and RUN";

    Form().ActionSimuLadStop->trigger();
  }
}

TEST_F(SimulationCommands, TicksOnlyWhileSimulating) {
  Open();
  Start();
  Form().SetSimulatedRun(true);
  QTimer* timer = Form().TimerClockSimu;
  timer->setInterval(1);
  const int scans = PLC->SimCounters[0];
  timer->start();
  EXPECT_TRUE(QTest::qWaitFor([&] { return PLC->SimCounters[0] > scans; }, 2000));
  Form().ActionSimuLadStop->trigger();
  const int after = PLC->SimCounters[0];
  timer->start();
  QTest::qWait(30);
  timer->stop();
  EXPECT_EQ(PLC->SimCounters[0], after) << "no scan while offline";
}

TEST_F(SimulationCommands, PositionBreakpointsOnTheEditorsNetwork) {
  Open();
  TypeElement(Qt::Key_A, "X0");
  TypeElement(Qt::Key_O, "Y0");
  ASSERT_GT(Net(0).Length, 0);
  EXPECT_TRUE(EndsInCoil(Net(0))) << "Y0 is drawn as a coil";
  Start();
  const uint16_t start = Net(0).Start;
  QAction* toggle = Form().ActionSimuAddDelBrkPt;
  toggle->trigger();
  int index = 0;
  EXPECT_TRUE(PLC->FindDisabledBreakPoint(start, 2, index));
  EXPECT_TRUE(PLC->FindBreakPoint(start, 2, index));
  ScreenShot("editor-breakpoint");
  toggle->trigger();
  EXPECT_FALSE(PLC->FindDisabledBreakPoint(start, 2, index)) << "removed from both lists";
  EXPECT_FALSE(PLC->FindBreakPoint(start, 2, index));

  // Twenty set elsewhere: the 21st is refused.
  for (uint16_t a = 0; a < 20; ++a) {
    PLC->AddDisabledBreakPoint(uint16_t(0xE000 + 2 * a));
    PLC->AddBreakPoint(uint16_t(0xE000 + 2 * a));
  }
  Boxes.clear();
  toggle->trigger();
  EXPECT_EQ(Boxes, QStringList{QString::fromUtf8("断点数超过20")});
  EXPECT_FALSE(PLC->FindDisabledBreakPoint(start, 2, index));

  // An empty network holds none.
  PLC->ClearBreakPoints();
  Key(Qt::Key_Down);
  ASSERT_EQ(Net(Edit().NetIndex).Length, 0);
  Boxes.clear();
  toggle->trigger();
  EXPECT_EQ(Boxes, QStringList{QString::fromUtf8("网络指令长度为0")});
  EXPECT_FALSE(PLC->HasDisabledBreakPoints());
}

// The user's road: a project with a counter into D10 opened, simulated, a
// breakpoint stops the scan, "中斷繼續執行" resumes, stop returns to offline
// editing with the project unmodified.
TEST_F(SimulationCommands, RoadCounterBreakpointResumeStop) {
  Open();
  // INC D10 in the first network, X0 to Y0 in the second; saved and opened again.
  PickFunction("INC", "D10");
  ASSERT_GT(Net(0).Length, 0);
  ClickNet(1);
  Key(Qt::Key_Home);
  TypeElement(Qt::Key_A, "X0");
  TypeElement(Qt::Key_O, "Y0");
  ASSERT_GT(Net(1).Length, 0);
  EXPECT_TRUE(EndsInCoil(Net(1))) << "Y0 is drawn as a coil";
  Key(Qt::Key_S, Qt::ControlModifier);
  Key(Qt::Key_O, Qt::ControlModifier);
  ASSERT_FALSE(Form().Modified);

  Start();
  Form().SetSimulatedRun(true);
  uint16_t d10 = 0;
  ASSERT_TRUE(TypeToElementAddr(d10, otD, 10));
  std::vector<uint16_t> seen;
  for (int i = 0; i < 3; ++i) {
    PLC->SimuTick();
    seen.push_back(PLC->ElementStatusTable[d10]);
  }
  EXPECT_LT(seen[0], seen[1]);
  EXPECT_LT(seen[1], seen[2]) << "the editor's D10 rises with each scan";

  // A breakpoint on the second network stops the scan with 1036.
  while (Edit().NetIndex != 1) Key(Edit().NetIndex < 1 ? Qt::Key_Down : Qt::Key_Up);
  Form().ActionSimuAddDelBrkPt->trigger();
  ASSERT_TRUE(PLC->HasDisabledBreakPoints());
  ScreenShot("editor-breakpoint");
  Boxes.clear();
  // The scan stops inside a tick; the next tick reports where.
  for (int i = 0; i < 3 && Boxes.isEmpty(); ++i) PLC->SimuTick();
  ASSERT_EQ(Boxes.size(), 1);
  EXPECT_TRUE(Boxes[0].startsWith(QString::fromUtf8("位置中断发生\n暂停位置: %s").section("%s", 0, 0)))
      << Boxes[0].toStdString();
  EXPECT_TRUE(PLC->SimStopped);
  // The editor stands at that network and marks its number in cyan.
  EXPECT_EQ(Edit().NetIndex, 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return CyanInHeader(1) > 0; }, 3000));
  EXPECT_EQ(CyanInHeader(0), 0);
  Form().UpdateActions();
  ASSERT_TRUE(Form().ActionSimuBrkGoOn->isEnabled());
  Form().ActionSimuBrkGoOn->trigger();
  EXPECT_FALSE(PLC->SimStopped) << "resumed";
  const uint16_t before = PLC->ElementStatusTable[d10];
  Form().ActionSimuAddDelBrkPt->trigger();  // the breakpoint off again
  PLC->SimuTick();
  EXPECT_GT(PLC->ElementStatusTable[d10], before);

  Form().ActionSimuLadStop->trigger();
  EXPECT_FALSE(PLC->Simulating());
  EXPECT_EQ(Form().LinkState, 1);
  EXPECT_FALSE(Form().Modified) << "simulating changes nothing of the project";
}

// A condition met inside a network: the scan stops before the next
// instruction, and the editor marks that instruction's cell, not the network's
// first one. X0 drives Y0 and, on a second row, Y1; the condition Y0 = 1 holds
// once OUT Y0 has run.
TEST_F(SimulationCommands, AConditionStopMarksTheNextInstructionsCell) {
  Open();
  TypeElement(Qt::Key_A, "X0");
  TypeElement(Qt::Key_O, "Y0");
  Key(Qt::Key_Down);
  ASSERT_EQ(Edit().NetIndex, 1) << "the placeholder network below";
  Key(Qt::Key_Home);
  Key(Qt::Key_Right);
  TypeElement(Qt::Key_O, "Y1");
  Key(Qt::Key_Up);
  Key(Qt::Key_Home);
  Key(Qt::Key_Right);
  Key(Qt::Key_V);
  ASSERT_EQ(Net(0).RowCount, 2) << "Y1 joined the network";
  ASSERT_EQ(Net(0).Rows[1].cells[10].kind, quillcore::nkCoil) << "Y1 in the output column";

  Start();
  OnModal = [](QDialog& d) {
    auto& dialog = dynamic_cast<TFormSetBrkValue&>(d);
    if (!dialog.CheckBoxSet->isChecked()) QTest::keyClick(dialog.CheckBoxSet, Qt::Key_Space);
    dialog.EditSetBrkRefNo->clear();
    QTest::keyClicks(dialog.EditSetBrkRefNo, "Y0");
    QTest::keyClick(dialog.RadioButtonCmpEQU, Qt::Key_Space);
    dialog.EditSetBrkValue->clear();
    QTest::keyClicks(dialog.EditSetBrkValue, "1");
    QTest::mouseClick(dialog.BitBtnOK, Qt::LeftButton);
    return dialog.result();
  };
  ClickMenu(Form().PlcMenu(), Form().ActionSimuSetBrkPt);
  OnModal = nullptr;
  ASSERT_EQ(Form().StatusPanels[16]->text(), "Y0 EQU 1(0001H)");
  BackToMainWindow();
  Form().UpdateActions();
  Key(Qt::Key_F9);
  ASSERT_TRUE(PLC->IsRun());
  ASSERT_TRUE(PLC->SendBitControl("X0", '3'));
  Boxes.clear();
  for (int i = 0; i < 3 && Boxes.isEmpty(); ++i) PLC->SimuTick();
  ASSERT_EQ(Boxes.size(), 1);
  EXPECT_EQ(Boxes[0],
            QString::fromUtf8("内容中断发生\n暂停位置: ") + FromGbk(PLC->MainSections.Strings(0)) + ":N000 ");
  EXPECT_EQ(Edit().NetIndex, 0) << "the editor stands at the network";
  const QColor marker(0, 255, 255);
  EXPECT_TRUE(QTest::qWaitFor([&] { return PixelsInCell(0, 10, 1, marker) > 0; }, 3000))
      << "Y1's cell marked";
  EXPECT_EQ(PixelsInCell(0, 0, 0, marker), 0) << "not the first contact";
  EXPECT_EQ(PixelsInCell(0, 10, 0, marker), 0) << "not Y0, which has run";
  ScreenShot("editor-condition-stop");
  // The simulator keeps its memory for the next simulation in the process.
  EXPECT_TRUE(PLC->SendBitControl("X0", '4'));
}

// While the project simulates, a function the simulator library lacks (WDT)
// is drawn on yellow; one it has (INC) is not, and offline none is.
TEST_F(SimulationCommands, AFunctionTheLibraryLacksIsDrawnYellow) {
  Open();
  PickFunction("INC", "D10");
  ASSERT_GT(Net(0).Length, 0);
  ClickNet(1);
  PickFunction("WDT", "100");
  ASSERT_GT(Net(1).Length, 0);
  ClickNet(2);  // the cursor's own colour off the box
  const QColor yellow(255, 255, 0);
  Editor()->PaintView(true);
  EXPECT_EQ(PixelsOnNet(1, yellow, false), 0) << "offline every function is supported";

  Start();
  PLC->SimuTick();  // the simulation timer's tick: the editors show the round
  EXPECT_TRUE(QTest::qWaitFor([&] { return PixelsOnNet(1, yellow, false) > 0; }, 3000));
  EXPECT_EQ(PixelsOnNet(0, yellow, false), 0) << "INC is simulated";
  ScreenShot("editor-unsupported-function");
}

// The conditional breakpoint as the user fills in its dialog: what reaches the
// simulator's break block (kind, area, address, value, mask), the text of
// status panel 16 (" NOT SET " in panel 15 too), and the dialog's state kept
// in the settings block.
TEST_F(SimulationCommands, ConditionalBreakpointThroughTheDialog) {
  Open();
  Start();
  using Choice = QRadioButton* TFormSetBrkValue::*;
  const Choice equal = &TFormSetBrkValue::RadioButtonCmpEQU, notEqual = &TFormSetBrkValue::RadioButtonCmpNEQ,
               change = &TFormSetBrkValue::RadioButtonCmpCHG;
  const struct {
    const char* name;
    bool set;
    const char* ref;
    Choice choice;
    const char* value;
    bool closes;
    std::vector<uint8_t> block;  // from the condition's kind on; a refused row leaves the last one
    const char* panel;
  } rows[] = {
      {"ABitsOneIsItsMask",
       true,
       "X3",
       equal,
       "1",
       true,
       {1, 0, 0, 0, 8, 0, 0, 0, 8, 0, 0, 0},
       "X3 EQU 1(0001H)"},
      {"ABitsZeroStaysZero",
       true,
       "X3",
       equal,
       "0",
       true,
       {1, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0},
       "X3 EQU 0(0000H)"},
      {"AnotherBitNotEqual",
       true,
       "M10",
       notEqual,
       "1",
       true,
       {2, 0, 3, 1, 4, 0, 0, 0, 4, 0, 0, 0},
       "M10 NEQ 1(0001H)"},
      // A word group lies in the bit area too; its value is compared as typed.
      {"AWordGroupKeepsItsValue",
       true,
       "WX8",
       equal,
       "5",
       true,
       {1, 0, 1, 0, 5, 0, 0, 0, 0xFF, 0xFF, 0, 0},
       "WX8 EQU 5(0005H)"},
      {"ARegistersChange", true, "D100", change, "", true, {3, 2, 100, 0}, "D100 CHG "},
      // The dialog keeps a bit's 5 from the simulator: it stays open at the value.
      {"ABitsFiveIsRefused", true, "X3", equal, "5", false, {3, 2, 100, 0}, "D100 CHG "},
      {"NotSet", false, "", equal, "", true, {0}, " NOT SET "},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    bool stayedOpen = false;
    OnModal = [&](QDialog& d) {
      auto& dialog = dynamic_cast<TFormSetBrkValue&>(d);
      if (dialog.CheckBoxSet->isChecked() != r.set) QTest::keyClick(dialog.CheckBoxSet, Qt::Key_Space);
      if (r.set) {
        dialog.EditSetBrkRefNo->clear();
        QTest::keyClicks(dialog.EditSetBrkRefNo, r.ref);
        QTest::keyClick(dialog.*r.choice, Qt::Key_Space);
        if (dialog.EditSetBrkValue->isVisible()) {
          dialog.EditSetBrkValue->clear();
          QTest::keyClicks(dialog.EditSetBrkValue, r.value);
        }
      }
      dialog.setResult(QDialog::Rejected);
      QTest::mouseClick(dialog.BitBtnOK, Qt::LeftButton);
      if (dialog.isVisible()) {
        stayedOpen = dialog.focusWidget() == dialog.EditSetBrkValue;
        QTest::mouseClick(dialog.BitBtnCancel, Qt::LeftButton);
      }
      return dialog.result();
    };
    Form().SimSettings.Changed = false;
    Form().UpdateActions();
    ASSERT_TRUE(Form().ActionSimuSetBrkPt->isEnabled());
    Form().ActionSimuSetBrkPt->trigger();
    EXPECT_EQ(stayedOpen, !r.closes);
    const uint8_t* image = PLC->SimInterface()->SimRegImage + simvane::kConditionKind;
    EXPECT_EQ(std::vector<uint8_t>(image, image + r.block.size()), r.block);
    EXPECT_EQ(Form().StatusPanels[16]->text(), r.panel);
    EXPECT_EQ(Form().StatusPanels[15]->text(), QString(r.set ? "" : " NOT SET "));
    EXPECT_EQ(Form().SimSettings.Changed, r.closes) << "each confirmation stores the dialog's state";
  }
  TBreakDialogState kept;
  ApplyBreakDialogState(Form().SimSettings.Block.data(), kept);
  EXPECT_FALSE(kept.Set);
  EXPECT_EQ(kept.Ref, "X3") << "the texts are kept with the condition off";
  EXPECT_EQ(kept.Value, "5");
}

// The breakpoint list page from the menu: it lists the breakpoint set on the
// editor's network; disabled there, the editor's toggle still removes it.
TEST_F(SimulationCommands, TheBreakpointListFromTheMenu) {
  Open();
  TypeElement(Qt::Key_A, "X0");
  TypeElement(Qt::Key_O, "Y0");
  Start();
  EXPECT_FALSE(Form().ActionSimuBrkMsg->isEnabled()) << "no breakpoint yet";
  Form().ActionSimuAddDelBrkPt->trigger();
  Form().UpdateActions();
  ASSERT_TRUE(Form().ActionSimuBrkMsg->isEnabled());
  ClickMenu(Form().PlcMenu(), Form().ActionSimuBrkMsg);
  TFormDockBrkMsg& page = *FormDockBrkMsg;
  ASSERT_TRUE(page.isVisible());
  const auto cell = [&page](int column) { return page.StringGridBrk->item(0, column)->text(); };
  EXPECT_EQ((QStringList{cell(0), cell(1), cell(2)}),
            (QStringList{"1", FromGbk(PLC->MainSections.Strings(0)), "N000"}));
  EXPECT_TRUE(page.Enabled[1]);

  page.StringGridBrk->setCurrentCell(0, 0);
  page.ActionBrkDisable->trigger();
  int index = 0;
  EXPECT_FALSE(PLC->FindBreakPoint(Net(0).Start, 2, index)) << "the scan no longer stops there";
  Form().ActionSimuAddDelBrkPt->trigger();
  EXPECT_FALSE(PLC->HasDisabledBreakPoints()) << "the toggle removes a disabled breakpoint too";
  page.TimerBrkMsgTimer();
  EXPECT_EQ(cell(0), "");
  Form().UpdateActions();
  EXPECT_FALSE(Form().ActionSimuBrkMsg->isEnabled());
}

// The settings block read at start-up is applied at the first start: the
// server switched on with a TCP profile on port 0 answers a client.
class SimulationSettingsFile : public SimulationCommands {
 protected:
  void ShipProgramFiles() override {
    ShipModules();
    TSimSettings s;
    s.ServerOn = true;
    s.UseSerial = false;
    s.UseTcp = true;
    s.TcpServer.ValueA = 0;
    s.ScanType = 2;
    s.ScanCount = 7;
    PackSimSettings(s);
    s.Changed = true;
    ASSERT_TRUE(SaveSimSettingsFile(ProgramFile("tovrin.smf"), s));
  }
};

TEST_F(SimulationSettingsFile, AppliedOnceAtTheFirstStartAndTheServerAnswers) {
  EXPECT_TRUE(Form().SimSettings.Loaded);
  Open();
  Start();
  EXPECT_FALSE(Form().SimSettings.Loaded) << "the mark is cleared";
  EXPECT_EQ(FormSimuScanMode->EditScanTimes->text(), "7");
  ASSERT_TRUE(PLC->SlaveMode);
  ASSERT_NE(Form().SimServerPort(), 0);
  QTcpSocket client;
  client.connectToHost(QHostAddress::LocalHost, Form().SimServerPort());
  ASSERT_TRUE(client.waitForConnected(5000));
  const std::string request = peer::Frame(1, "4400X0000");
  client.write(request.data(), qint64(request.size()));
  ASSERT_TRUE(QTest::qWaitFor([] { return PLC->SlaveReplyPending; }, 5000));
  PLC->SimuTick();
  ASSERT_TRUE(QTest::qWaitFor([&] { return client.bytesAvailable() >= 8; }, 5000));
  EXPECT_EQ(client.readAll().toStdString(), peer::Frame(1, "440"));
  const std::string read = peer::Frame(1, "4601D00010");
  client.write(read.data(), qint64(read.size()));
  ASSERT_TRUE(QTest::qWaitFor([] { return PLC->SlaveReplyPending; }, 5000));
  PLC->SimuTick();
  ASSERT_TRUE(QTest::qWaitFor([&] { return client.bytesAvailable() >= 12; }, 5000));
  EXPECT_EQ(client.readAll().left(6).toStdString(),
            "\x02"
            "01460");
  EXPECT_EQ(Form().StatusPanels[4]->text(), "Cmd:46");
  FormSimuScanMode->show();
  ScreenShot("simulation-settings");
  FormSimuScanMode->hide();

  // The settings command stores the dialog's state; it is written at exit.
  OnModal = [](QDialog&) {
    EXPECT_EQ(FormSimuScanMode->ComboBoxScanType->currentIndex(), 0) << "no scan limit yet";
    FormSimuScanMode->ComboBoxScanType->setCurrentIndex(2);
    FormSimuScanMode->EditScanTimes->setText("9");
    return int(QDialog::Accepted);
  };
  Form().ActionSimuScanMode->trigger();
  EXPECT_EQ(PLC->SimScanTarget, 9);
  EXPECT_TRUE(Form().SimSettings.Changed);
  TSimSettings stored = Form().SimSettings;
  UnpackSimSettings(stored);
  EXPECT_EQ(stored.ScanCount, 9);
  EXPECT_TRUE(stored.UseTcp);
}

}  // namespace
