// Monitoring on the real main form: an open ladder editor registers the
// elements it draws, the link reads them from a controller on 127.0.0.1
// through the form's own transports and event loop, and the end of each
// round repaints the editors and restarts a visible status page's timer.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <string>

#include "editor/TFormLadderEdit.h"
#include "editor/TTvSectionList.h"
#include "editor/core/EditConfig.h"
#include "link/LinkTransports.h"
#include "link/TFormDebugLink.h"
#include "model/SysBackupAreas.h"
#include "monitor/TFormDockStatusPage.h"
#include "peer/ControllerPeer.h"
#include "peer/FakeController.h"
#include "peer/RegisterController.h"
#include "support/CommandFixture.h"
#include "support/PeerFormFixture.h"
#include "support/PeerLink.h"
#include "support/ProgramNets.h"
#include "tvutil/RefCodes.h"

namespace {

constexpr size_t kR100Cell = 4096 + 100;

uint16_t RegisterWord(const char* text) {
  unsigned short word = 0;
  EXPECT_TRUE(StrToRRef(text, word)) << text;
  return word;
}

class LinkMonitor : public PeerFormTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenForm([r = registers](const std::string& q) { return r->Respond(q); }, 0x500));
    PLC->ClearDocFlags();
    PLC->ProjectMem->SaltTick = [] { return 0x3A5Cu; };
    PLC->ProjectMem->SnapshotIDBlock();
    // MOV K100 R100 behind X9.
    ASSERT_TRUE(frame_test::LayNets({frame_test::Code({0x4009, 0xF5AC, 100, RegisterWord("R100")})}));
    PLC->SectionsToImage();
    form->LinkState = 1;
    form->Modified = false;
    form->resize(1000, 700);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));

    controller->cpu = 0x500;
    ASSERT_NO_FATAL_FAILURE(peer_link::ConnectTcp(0x500));
    form->LinkState = 2;
    // Idle after going online: each clock tick polls a link with nothing outstanding.
    PLC->XferMode = xmIdle;
  }
  void TearDown() override {
    EditConfig.SetViewRegData(viewRegData_);
    peer_link::Drop();
    form->SectionList().CloseAll();
    form.reset();
    PLC->ClearProgram();
    FrameTest::TearDown();
  }

  // The main unit in an editor window showing register values (F11).
  TFormLadderEdit& OpenMain() {
    TTvSectionList& list = form->SectionList();
    list.ShowSection(PLC->MainSections.Objects(0));
    TFormLadderEdit* window = list.Windows.front();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    QApplication::setActiveWindow(form.get());
    window->setFocus();
    if (!EditConfig.ViewRegData) QTest::keyClick(window, Qt::Key_F11);
    EXPECT_TRUE(EditConfig.ViewRegData);
    return *window;
  }

  std::shared_ptr<peer::FakeController> controller = std::make_shared<peer::FakeController>();
  std::shared_ptr<peer::RegisterController> registers =
      std::make_shared<peer::RegisterController>(controller);

 private:
  bool viewRegData_ = EditConfig.ViewRegData;
};

TEST_F(LinkMonitor, AnEditorsRegisterReachesItsCell) {
  registers->SetWord('>', 100, 0x1234);
  TFormLadderEdit& window = OpenMain();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.MonitorRefs.IndexOf("R100") >= 0; }, 3000))
      << "the editor draws R100 and monitors it";
  ASSERT_TRUE(PLC->SendMonitorRequest());
  EXPECT_TRUE(QTest::qWaitFor([] { return PLC->ElementStatusTable[kR100Cell] == 0x1234; }, 3000));
  // The cycle goes on: a new value arrives with a later round.
  registers->SetWord('>', 100, 0x0042);
  EXPECT_TRUE(QTest::qWaitFor([] { return PLC->ElementStatusTable[kR100Cell] == 0x0042; }, 3000));
}

TEST_F(LinkMonitor, ARoundsEndRestartsAVisibleStatusPage) {
  TFormDockStatusPage& page = form->StatusPageForm();
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  TFormLadderEdit& window = OpenMain();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.MonitorRefs.IndexOf("R100") >= 0; }, 3000));
  page.TimerRefresh->stop();
  ASSERT_TRUE(PLC->SendMonitorRequest());
  EXPECT_TRUE(QTest::qWaitFor([&] { return page.TimerRefresh->isActive(); }, 3000));

  page.hide();
  page.TimerRefresh->stop();
  registers->SetWord('>', 100, 0x0077);
  ASSERT_TRUE(QTest::qWaitFor([] { return PLC->ElementStatusTable[kR100Cell] == 0x0077; }, 3000));
  const int32_t received = PLC->RecvTotal;
  ASSERT_TRUE(QTest::qWaitFor([&] { return PLC->RecvTotal > received + 2; }, 3000)) << "more rounds end";
  EXPECT_FALSE(page.TimerRefresh->isActive()) << "a hidden page waits";
}

// A command that waits for its reply takes the monitoring reply that comes
// meanwhile without moving the cycle on; the cycle starts again as soon as
// the command has its answer, not at the next clock tick.
TEST_F(LinkMonitor, ForcingABitStartsTheNextMonitoringRoundAtOnce) {
  // The communication-trace window of the main form, for this test.
  struct TraceWindow {
    TFormDebugLink form;
    TraceWindow() { FormDebugLink = &form; }
    ~TraceWindow() { FormDebugLink = nullptr; }
  } window_;
  TFormDebugLink& trace = window_.form;
  trace.MMLink->trigger();  // the live dump: "Update View" after each repaint
  TFormLadderEdit& window = OpenMain();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.MonitorRefs.IndexOf("R100") >= 0; }, 3000));
  registers->SetWord('>', 100, 0x0055);
  ASSERT_TRUE(PLC->SendMonitorRequest());
  ASSERT_TRUE(QTest::qWaitFor([] { return PLC->ElementStatusTable[kR100Cell] == 0x0055; }, 3000));
  ASSERT_TRUE(PLC->AwaitingReply) << "a round is out";

  // 控制 > ON on the contact X9.
  ASSERT_TRUE(window.GotoNet(0, 0, 0));
  form->UpdateLadderActions();
  ASSERT_TRUE(form->ActionForceOn->isEnabled());
  trace.Memo->clear();
  const size_t before = peer->RequestCount();
  form->ActionForceOn->trigger();
  EXPECT_EQ(PLC->Job, pjMonitor) << "the next monitoring request is out";
  EXPECT_TRUE(PLC->AwaitingReply);
  EXPECT_TRUE(trace.Memo->toPlainText().split('\n').contains("Update View"))
      << trace.Memo->toPlainText().toStdString();
  // The controller sees the force, then monitoring again.
  std::string after;  // the request after the force
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        size_t seen = before;
        const std::vector<std::string> bodies = peer->BodiesSince(seen);
        const auto force = std::find_if(bodies.begin(), bodies.end(),
                                        [](const std::string& b) { return b.rfind("10", 0) == 0; });
        if (force == bodies.end() || force + 1 == bodies.end()) return false;
        after = *(force + 1);
        return true;
      },
      3000));
  EXPECT_EQ(after.substr(0, 2), "15") << after;
  registers->SetWord('>', 100, 0x0066);
  EXPECT_TRUE(QTest::qWaitFor([] { return PLC->ElementStatusTable[kR100Cell] == 0x0066; }, 3000))
      << "the rounds go on";
}

// While a backup's or register file's chain holds the link, a request of
// anyone else's goes nowhere, and no monitoring request starts: the chain's
// next reply would meet it. Outside a chain the same wait is answered and
// starts the next round.
TEST_F(LinkMonitor, AWaitInsideAChainStartsNoMonitoringRequest) {
  TFormLadderEdit& window = OpenMain();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.MonitorRefs.IndexOf("R100") >= 0; }, 3000));
  ASSERT_TRUE(QTest::qWaitFor([] { return PLC->MonitorRefs.Count() > 0; }, 3000));
  ASSERT_FALSE(PLC->AwaitingReply);
  struct Case {
    uint8_t job;
    bool starts;  // the request goes out and the next round after it
  };
  const Case kCases[] = {{sys_backup::kStateRegs, false},
                         {sys_backup::kStateSpecialRegs + 1, false},
                         {pjRegFileRead, false},
                         {pjRegFileWrite, false},
                         {pjMonitor, true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(int(c.job));
    PLC->Job = c.job;
    const int32_t sent = PLC->SentTotal;
    EXPECT_EQ(PLC->SendAndWait("02", 2, false, false), c.starts);
    EXPECT_EQ(PLC->SentTotal > sent, c.starts);
    EXPECT_EQ(PLC->AwaitingReply, c.starts);
  }
}

// A download asked for while a monitoring read is out starts once that read
// is answered, so the read's reply is not taken for the download's first.
TEST_F(LinkMonitor, ADownloadWhileARoundIsOutStartsAfterItsReply) {
  command_test::ModalSteps modal;
  OpenMain();
  ASSERT_TRUE(PLC->SendMonitorRequest());
  ASSERT_TRUE(PLC->AwaitingReply) << "a round is out";
  modal.Add([](QDialog& d) {
    if (QTest::qWaitFor([&d] { return !d.isVisible(); }, 10000)) return;
    ADD_FAILURE() << "the window stays open";
    d.reject();
  });
  EXPECT_TRUE(PLC->WriteProgramToPLC());
  EXPECT_EQ(PLC->CmdErrors, 0) << "no reply met another request";
}

}  // namespace
