// Whole-program transfers through the main window's own link (its transports,
// clock and pump) to a controller on 127.0.0.1: the program password typed
// into the real password dialog, and a download the program side asks for,
// under the progress window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "editor/dialogs/TFormPassword.h"
#include "link/LinkTransports.h"
#include "link/TFormOnline.h"
#include "peer/ControllerPeer.h"
#include "peer/TransferController.h"
#include "support/CommandFixture.h"
#include "support/PeerFormFixture.h"
#include "support/PeerLink.h"
#include "support/ProgramNets.h"
#include "tvutil/MsgBoxHook.h"
#include "tvwin/BtnPanel.h"

namespace {

using command_test::ModalSteps;
using command_test::Text;
using List = std::vector<std::string>;

// Holds the controller's answer to the requests that begin with one body
// until the test lets it go, so that the test sees the link while it waits.
class AnswerGate {
 public:
  explicit AnswerGate(std::string body) : body_(std::move(body)) {}
  void Close() {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
  }
  void Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = false;
    opened_.notify_all();
  }
  bool Holding() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return holding_;
  }
  // On the controller's thread, before it answers the request.
  void Pass(const std::string& request) {
    if (peer::BodyOf(request).rfind(body_, 0) != 0) return;
    std::unique_lock<std::mutex> lock(mutex_);
    holding_ = closed_;
    // Bounded, so that a test that forgets to open it fails instead of hanging.
    opened_.wait_for(lock, std::chrono::seconds(10), [this] { return !closed_; });
    holding_ = false;
  }

 private:
  const std::string body_;
  mutable std::mutex mutex_;
  std::condition_variable opened_;
  bool closed_ = false, holding_ = false;
};

class LinkTransfers : public PeerFormTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    previousBox_ = SetMsgBoxAnswer([this](QMessageBox& box) {
      boxes.push_back(box.text());
      if (answers.empty())
        return box.defaultButton() ? box.standardButton(box.defaultButton()) : QMessageBox::Ok;
      const QMessageBox::StandardButton a = answers.front();
      answers.pop_front();
      return a;
    });
    ASSERT_NO_FATAL_FAILURE(OpenForm(
        [c = controller, g = gate](const std::string& r) {
          g->Pass(r);
          return c->Respond(r);
        },
        0x400));
    // The controller holds the program of a fresh project.
    std::copy(PLC->ProjectMem->Image, PLC->ProjectMem->Image + 0x10000, controller->memory.begin());
    form->LinkState = 1;
    controller->cpu = 1152;
    controller->statusVersion = 0x45;
    ASSERT_NO_FATAL_FAILURE(peer_link::ConnectTcp(1152));
    seen_ = peer->RequestCount();
  }
  void TearDown() override {
    gate->Open();
    CloseForm();
    SetMsgBoxAnswer(previousBox_);
    FrameTest::TearDown();
  }
  // The form's event loop takes the replies until none is awaited.
  void Run() {
    for (int i = 0; PLC->AwaitingReply && i < 2000; ++i) QTest::qWait(1);
  }
  List Bodies() { return peer->BodiesSince(seen_); }

  std::shared_ptr<peer::TransferController> controller = std::make_shared<peer::TransferController>();
  // The write of the ladder's third block.
  std::shared_ptr<AnswerGate> gate = std::make_shared<AnswerGate>("135A3C10000400");
  ModalSteps modal;
  std::vector<QString> boxes;
  std::deque<QMessageBox::StandardButton> answers;

 private:
  size_t seen_ = 0;
  TMsgBoxAnswer previousBox_;
};

TEST_F(LinkTransfers, ProgramPasswordIsTypedIntoThePasswordDialog) {
  controller->statusByte2 = 0x04;  // a program password is set
  PLC->RefreshStatus(false);
  Bodies();
  QString edit2Shown;
  modal.Add([&](QDialog& d) {
    auto& f = static_cast<TFormPassword&>(d);
    edit2Shown = f.Edit2->isVisible() ? "shown" : "hidden";
    QTest::keyClicks(f.Edit1, "ab12cdefXYZ");  // no more than 8 characters go in
    EXPECT_EQ(f.Edit1->text(), "AB12CDEF");
    f.Edit1->clear();
    QTest::keyClicks(f.Edit1, "ab12");
    f.TvBtnPanel->OkButton()->click();
  });
  ASSERT_TRUE(PLC->StartReadFromPLC(1));
  Run();
  ASSERT_EQ(modal.shown.size(), 1u);
  EXPECT_EQ(modal.shown[0], QString::fromUtf8("输入程序密码"));
  EXPECT_EQ(edit2Shown, "hidden");
  const List bodies = Bodies();
  ASSERT_GE(bodies.size(), 7u);
  EXPECT_EQ((List(bodies.begin() + 3, bodies.begin() + 6)), (List{"00", "255A3C:AB12    ", "00"}));
  EXPECT_EQ(bodies[6].substr(0, 14), "115A3C10000000");
  EXPECT_EQ(PLC->LinkResult, 0);
  EXPECT_EQ(PLC->XferMode, xmIdle);

  // Cancel ends the read with -1.
  modal.Add([](QDialog& d) { static_cast<TFormPassword&>(d).TvBtnPanel->CancelButton()->click(); });
  ASSERT_TRUE(PLC->StartReadFromPLC(1));
  Run();
  EXPECT_EQ(PLC->LinkResult, -1);
}

TEST_F(LinkTransfers, ProgramSideDownloadRunsTheWholeChain) {
  // Online over the TCP link the fixture opened: the progress window closes
  // when the clock's poll of the idle link is answered after the chain's end,
  // and the clock polls only while the main form is online. A window that
  // stays open fails the test.
  form->LinkState = 5;
  modal.Add([](QDialog& d) {
    if (QTest::qWaitFor([&d] { return !d.isVisible(); }, 10000)) return;
    ADD_FAILURE() << "the window stays open";
    d.reject();
  });
  ASSERT_TRUE(PLC->WriteProgramToPLC());
  EXPECT_EQ(modal.shown, std::vector<QString>{QString::fromUtf8("资料传送")});
  const List bodies = Bodies();
  ASSERT_GE(bodies.size(), 10u);
  EXPECT_EQ((List(bodies.begin(), bodies.begin() + 4)), (List{"02", "2A", "00", "12"}));
  EXPECT_EQ(bodies[9].substr(0, 14), "135A3C1000A700");
  EXPECT_EQ(PLC->XferMode, xmIdle);
  EXPECT_EQ(0, std::memcmp(controller->memory.data(), PLC->ProjectMem->Image, 512));
}

// A download the program side asks for while online (a unit, comment or I/O
// configuration command) runs under the modal progress window with the main
// form's gauge; cancelled halfway, or refused, it ends offline with the link
// closed and a failure reported.
TEST_F(LinkTransfers, AProgramSideDownloadRunsUnderTheProgressWindowAndEndsOfflineWhenItStops) {
  struct Case {
    const char* name;
    bool running;  // the controller runs: asked whether to stop it, No
    bool cancel;   // Cancel while the third ladder block waits for its answer
    bool finished;
    std::vector<QString> boxes;  // the texts of the message boxes shown
  };
  const QString stopQuestion = QString::fromUtf8("PLC正在运转,是否停止PLC并继续写入程序动作?");
  const QString linkFailed = QString::fromUtf8("联机发生错误或取消联机动作!");
  const Case cases[] = {
      {"finished", false, false, true, {}},
      {"cancelled halfway", false, true, false, {}},
      {"running controller kept running", true, false, false, {stopQuestion, linkFailed}},
  };
  // The progress window's gauge is the main form's (not shown here: its own
  // hidden flag tells whether the window shows it).
  Quillon = form.get();
  // Three ladder blocks, so the gauge has a stop between 15 and 100.
  ASSERT_TRUE(frame_test::LayNets(std::vector<frame_test::NetCode>(150, frame_test::Plain())));
  PLC->SectionsToImage();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    if (!PLC->Connected()) {
      ASSERT_NO_FATAL_FAILURE(peer_link::ConnectTcp(1152));
    }
    form->LinkState = 5;
    PLC->XferMode = xmIdle;
    controller->running = c.running;
    PLC->RefreshStatus(false);
    Bodies();
    if (!c.running) gate->Close();
    std::vector<int> gauge;  // the gauge's values while the window is open
    bool modalWindow = false, gaugeHidden = false;
    modal.Add([&](QDialog& d) {
      modalWindow = QApplication::activeModalWidget() == &d;
      QProgressBar& bar = *form->Gauge;
      const auto windowClosed = [&] {
        if (!bar.isHidden() && (gauge.empty() || gauge.back() != bar.value())) gauge.push_back(bar.value());
        return !d.isVisible();
      };
      if (!c.running) {
        // The block waits for its answer; the window's timer moves the gauge meanwhile.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return windowClosed() || (gate->Holding() && bar.value() > 15); }, 5000));
        if (c.cancel) static_cast<TFormOnline&>(d).BitBtnCancel->click();
        // The controller answers again (closing the link asks it too).
        gate->Open();
      }
      if (!QTest::qWaitFor(windowClosed, 5000)) {
        ADD_FAILURE() << "the window stays open";
        d.reject();
      }
      gaugeHidden = bar.isHidden();
    });
    if (c.running) answers = {QMessageBox::No};
    EXPECT_EQ(PLC->WriteProgramToPLC(), c.finished);
    gate->Open();
    EXPECT_TRUE(modalWindow) << "nothing else reaches the link meanwhile";
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_TRUE(gaugeHidden) << "the gauge goes with the window";
    if (!c.running) {
      EXPECT_TRUE(std::is_sorted(gauge.begin(), gauge.end()));
      EXPECT_TRUE(std::any_of(gauge.begin(), gauge.end(), [](int v) { return v > 15 && v < 100; }))
          << "the gauge stops in the ladder stage on its way";
    }
    if (c.finished) {
      ASSERT_FALSE(gauge.empty());
      EXPECT_EQ(gauge.back(), 100);
      EXPECT_EQ(form->LinkState, 5);
      EXPECT_EQ(0, std::memcmp(controller->memory.data(), PLC->ProjectMem->Image, 0x10000));
    } else {
      EXPECT_EQ(form->LinkState, 1) << "offline editing";
      EXPECT_EQ(PLC->Medium, lmNone) << "the link is closed";
      EXPECT_FALSE(PLC->Connected());
    }
    const List bodies = Bodies();
    EXPECT_EQ(std::count(bodies.begin(), bodies.end(), "12"), c.running ? 0 : 1);
  }
  Quillon = nullptr;
}

}  // namespace
