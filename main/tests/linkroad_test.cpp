// The user's road with a controller, on the real main form offscreen: a
// counter project opened with Ctrl+O, written to the simulated controller
// process over 127.0.0.1 through the connection manager's TCP profile, run,
// watched rising in the ladder editor, stopped, left, read back into a new
// project and compared. The same run, watch and stop through the simulator.
// Only menu clicks and keys reach the program; message boxes are answered by
// their text; every step names itself when it fails.
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/core/EditConfig.h"
#include "link/TFormLink.h"
#include "link/TFormOnline.h"
#include "peer/PeerProcess.h"
#include "platform/StringTable.h"
#include "support/CommandFixture.h"
#include "support/MainFormDriver.h"
#include "tvutil/MsgBoxHook.h"

namespace {

using command_test::MatchesText;
using command_test::Text;
using main_form_test::MainFormDriver;

// R100 in the monitor's table of register values.
constexpr size_t kR100Cell = 4096 + 100;

class LinkRoad : public MainFormDriver {
 protected:
  void SetUp() override {
    MainFormDriver::SetUp();
    Quillon->resize(1100, 720);
    previousBox_ = SetMsgBoxAnswer([this](QMessageBox& box) {
      shown << box.text();
      for (const auto& [pattern, button] : answers)
        if (MatchesText(box.text(), pattern.c_str())) return button;
      return box.defaultButton() ? box.standardButton(box.defaultButton()) : QMessageBox::Ok;
    });
    // The connection manager closes with OK on its profile; the progress
    // window runs until its transfer ends; the status list is read and closed.
    OnModal = [](QDialog& d) {
      if (auto* link = dynamic_cast<TFormLink*>(&d)) {
        link->BitBtnOK->click();
        return d.result();
      }
      if (dynamic_cast<TFormOnline*>(&d) != nullptr) return d.exec();
      return int(QDialog::Accepted);
    };
    viewRegData_ = EditConfig.ViewRegData;
  }
  void TearDown() override {
    EditConfig.SetViewRegData(viewRegData_);
    if (PLC->Simulating()) Form().ActionSimuLadStopExecute();
    PLC->CloseLink();
    PLC->SetConnected(false);
    MainFormDriver::TearDown();
    SetMsgBoxAnswer(previousBox_);
    controller_.reset();
  }

  // The simulated controller as a process of its own, and the connection
  // manager's only profile aimed at it.
  void StartController() {
    controller_ = peer::PeerProcess::Start(std::string(QUILLON_BIN_DIR) + "/quillon_simcontroller", {},
                                           ProgramDir().toStdString());
    std::ofstream(ProgramFile("Link.ini")) << "[LINK]\nL00=Net\nDefault=Net\n[Net]\nNAME=Net\nTYPE=TCP\n"
                                           << "STATION=1\nIP=127.0.0.1\nPORT=" << controller_->Port() << "\n";
  }

  // Runs one step of the road, only while the steps before it passed.
  void Then(const char* name, const std::function<void()>& work) {
    if (!ok_) return;
    SCOPED_TRACE(std::string("step: ") + name);
    const int before = Failures();
    work();
    ok_ = Failures() == before;
  }
  static int Failures() {
    const testing::TestResult& r = *testing::UnitTest::GetInstance()->current_test_info()->result();
    int n = 0;
    for (int i = 0; i < r.total_part_count(); ++i) n += r.GetTestPartResult(i).failed();
    return n;
  }
  bool WasShown(const char* pattern) const {
    return std::any_of(shown.begin(), shown.end(),
                       [pattern](const QString& s) { return MatchesText(s, pattern); });
  }
  // A PLC-menu item clicked, its state brought up to date as opening the menu does.
  void ClickPlc(QAction* item) {
    Form().UpdateActions();
    ASSERT_TRUE(item->isEnabled()) << item->objectName().toStdString();
    ClickMenu(Form().MMPLC, item);
  }
  // The main unit's editor shows register values ("显示缓存器资料") and R100 rises in it.
  void WatchR100Rise() {
    if (!EditConfig.ViewRegData) ClickMenu(Form().MMView, Form().ActionViewRegData);
    ASSERT_TRUE(EditConfig.ViewRegData);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Editor()->MonitorRefs.IndexOf("R100") >= 0; }, 3000))
        << "the editor draws R100 and watches it";
    ASSERT_TRUE(QTest::qWaitFor([] { return PLC->ElementStatusTable[kR100Cell] > 0; }, 5000));
    const uint16_t first = PLC->ElementStatusTable[kR100Cell];
    EXPECT_TRUE(QTest::qWaitFor([first] { return PLC->ElementStatusTable[kR100Cell] > first; }, 5000))
        << "still " << first;
  }
  // R100 keeps its value across a few rounds once the program stopped.
  void ExpectR100Holds() {
    QTest::qWait(300);
    const uint16_t stopped = PLC->ElementStatusTable[kR100Cell];
    QTest::qWait(400);
    EXPECT_EQ(PLC->ElementStatusTable[kR100Cell], stopped);
  }

  QStringList shown;
  std::map<std::string, QMessageBox::StandardButton> answers;

 private:
  std::unique_ptr<peer::PeerProcess> controller_;
  TMsgBoxAnswer previousBox_;
  bool viewRegData_ = false;
  bool ok_ = true;
};

TEST_F(LinkRoad, DownloadRunWatchStopReadBackAndCompare) {
  ASSERT_NO_FATAL_FAILURE(StartController());
  ASSERT_NO_FATAL_FAILURE(OpenFixtureProject("counter.qxl"));
  std::vector<uint8_t> downloaded;
  Then("储存至PLC writes the project to the controller", [&] {
    QElapsedTimer clock;
    clock.start();
    ClickMenu(Form().MMFile, Form().ActionSaveAsToPLC, Form().MMSaveAs);
    const qint64 ms = clock.elapsed();
    RecordProperty("download_ms", int(ms));
    std::printf("download through the main form: %lld ms\n", static_cast<long long>(ms));
    ASSERT_EQ(Form().LinkState, 5) << shown.join("|").toStdString() << " / "
                                   << Dialogs.join("|").toStdString();
    ASSERT_TRUE(PLC->Connected());
    downloaded.assign(PLC->ProjectMem->Image, PLC->ProjectMem->Image + 0x10000);
  });
  Then("执行, Yes to the question, runs it", [&] {
    answers["请确认PLC是否要执行运转!"] = QMessageBox::Yes;
    ClickPlc(Form().ActionRun);
    EXPECT_TRUE(WasShown("请确认PLC是否要执行运转!")) << shown.join("|").toStdString();
  });
  Then("the open ladder editor shows R100 rising", [&] { WatchR100Rise(); });
  Then("停止运转 stops it", [&] {
    answers["请确认PLC是否要停止运转!"] = QMessageBox::Yes;
    ClickPlc(Form().ActionStop);
    ExpectR100Holds();
  });
  Then("离线", [&] {
    ClickPlc(Form().ActionOffLine);
    EXPECT_EQ(Form().LinkState, 1);
    EXPECT_FALSE(PLC->Connected());
  });
  Then("联机至PLC, No to opening a project file, reads the controller", [&] {
    answers["是否开启对应专案档案?"] = QMessageBox::No;
    shown.clear();
    ClickMenu(Form().MMFile, Form().ActionOpenFromPLC, Form().MMOpen);
    EXPECT_TRUE(WasShown("是否开启对应专案档案?"));
    ASSERT_EQ(Form().LinkState, 5) << shown.join("|").toStdString();
    const TPLCMem& m = *PLC->ProjectMem;
    EXPECT_EQ(0, std::memcmp(m.Image, downloaded.data(), downloaded.size()))
        << "the program read back is the one written";
  });
  Then("程序比对 after going offline finds the same program", [&] {
    ClickPlc(Form().ActionOffLine);
    ASSERT_EQ(Form().LinkState, 1);
    shown.clear();
    ClickPlc(Form().ActionCmpPLCLad);
    EXPECT_EQ(shown, QStringList{QString::fromUtf8("程序检查相同")});
  });
}

TEST_F(LinkRoad, TheSimulatorRunsWatchesAndStopsTheSameWay) {
  ASSERT_NO_FATAL_FAILURE(OpenFixtureProject("counter.qxl"));
  Form().SimulatorDir = QUILLON_BIN_DIR;
  Then("the simulation starts", [&] {
    ASSERT_TRUE(Form().StartSimulation(false));
    ASSERT_TRUE(PLC->Simulating());
  });
  Then("执行 runs the program", [&] {
    ClickPlc(Form().ActionRun);
    EXPECT_TRUE(PLC->SimRun);
  });
  Then("the open ladder editor shows R100 rising", [&] { WatchR100Rise(); });
  Then("停止运转 stops it", [&] {
    ClickPlc(Form().ActionStop);
    EXPECT_FALSE(PLC->SimRun);
    ExpectR100Holds();
  });
}

}  // namespace
