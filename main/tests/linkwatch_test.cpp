// The timers that watch the controller link on the real main form: the
// clock timer's period and its stop outside the online states, the frame
// counters of "-DEBUG", and the check of the controller's error register
// after a RUN against a controller on 127.0.0.1.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QTimer>
#include <memory>
#include <mutex>

#include "peer/ControllerPeer.h"
#include "peer/RegisterController.h"
#include "support/CommandFixture.h"
#include "support/PeerFormFixture.h"
#include "support/PeerLink.h"
#include "widgets/PlainMessage.h"

namespace {

using command_test::Text;

class LinkWatch : public LinkFormTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    OpenForm(0x400);
  }
  void TearDown() override {
    CloseForm();
    FrameTest::TearDown();
  }
  void Connect() {
    peer = peer::ControllerPeer::ListenTcp();
    peer->SetScript([r = registers](const std::string& request) { return r->Respond(request); });
    ASSERT_NO_FATAL_FAILURE(peer_link::AimTcpAt(peer->Port()));
    ASSERT_NO_FATAL_FAILURE(peer_link::ConnectTcp(1152));
    form->SetLinkState(5);
  }
  // R4049 as the controller keeps it, keyed as the peer keys the link's text.
  void SetCpuState(uint16_t value) {
    ASSERT_TRUE(PLC->WriteRegister("R4049", 0xBEEF, false));
    std::lock_guard<std::mutex> lock(registers->mutex);
    for (auto& [key, word] : registers->words)
      if (word == 0xBEEF) word = value;
  }
  QString Panel(int i) const { return form->StatusPanels[size_t(i)]->text(); }

  std::shared_ptr<peer::FakeController> controller = std::make_shared<peer::FakeController>();
  std::shared_ptr<peer::RegisterController> registers =
      std::make_shared<peer::RegisterController>(controller);
  std::unique_ptr<peer::ControllerPeer> peer;
};

TEST_F(LinkWatch, TheClockTicksOnlyWhileOnline) {
  EXPECT_EQ(form->TimerClock->interval(), PLC->TimeOut * 1000);
  for (TLinkState state : {0, 1}) {
    form->SetLinkState(state);
    form->TimerClock->start();
    PLC->StatusPollDue = false;
    form->TimerClockTimer();
    EXPECT_FALSE(form->TimerClock->isActive()) << int(state);
    EXPECT_FALSE(PLC->StatusPollDue) << "no tick of the link";
  }
  form->SetLinkState(4);
  form->TimerClock->start();
  form->TimerClockTimer();
  EXPECT_TRUE(form->TimerClock->isActive());
  EXPECT_TRUE(PLC->StatusPollDue) << "the link ticked";
  form->TimerClock->stop();
}

TEST_F(LinkWatch, DebugModeShowsTheFrameCounters) {
  form->SetLinkState(5);
  PLC->SentTotal = 7;
  PLC->SentSinceTick = 2;
  PLC->RecvTotal = 5;
  PLC->RecvSinceTick = 1;
  form->TimerClockTimer();
  EXPECT_EQ(Panel(13), "") << "only with -DEBUG";
  form->DebugMode = true;
  PLC->SentSinceTick = 2;
  PLC->RecvSinceTick = 1;
  form->TimerClockTimer();
  EXPECT_EQ(Panel(13), "Tx:2/7");
  EXPECT_EQ(Panel(14), "Rx:1/5");
  EXPECT_EQ(Panel(15), "Er:2");
  EXPECT_EQ(PLC->SentSinceTick, 0) << "the tick starts the next count";
  form->TimerClock->stop();
}

TEST_F(LinkWatch, AfterRunTheControllersErrorRegisterIsExplained) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  ASSERT_TRUE(PLC->SetPLCRun(true));
  EXPECT_TRUE(form->TimerCheckRunFlag->isActive());
  EXPECT_EQ(form->TimerCheckRunFlag->interval(), 3000);
  form->TimerCheckRunFlag->stop();

  struct Case {
    uint16_t value;
    const char* text;  // nullptr: nothing shown
  };
  const Case cases[] = {{3, "CheckSum 发生异常,需重新RUN或重新将项目存入PLC"},
                        {7, "程序语法错误"},
                        {1, "应用程序超出本CPU功能!"},
                        {9, "扩充I/O点数超出范围"},
                        {0, nullptr},
                        {10, nullptr},
                        {0x33, nullptr}};
  for (const Case c : cases) {
    SCOPED_TRACE(c.value);
    ASSERT_NO_FATAL_FAILURE(SetCpuState(c.value));
    Boxes.clear();
    form->TimerCheckRunFlag->start();
    form->TimerCheckRunFlagTimer();
    EXPECT_FALSE(form->TimerCheckRunFlag->isActive());
    EXPECT_EQ(Boxes, c.text ? QStringList{QString::fromUtf8(c.text)} : QStringList{});
  }

  // A read the controller refuses shows nothing.
  ASSERT_NO_FATAL_FAILURE(SetCpuState(3));
  Boxes.clear();
  registers->faultPrefix = "15";
  registers->faultDigit = 1;
  form->TimerCheckRunFlagTimer();
  EXPECT_TRUE(Boxes.filter(QString::fromUtf8("CheckSum 发生异常,需重新RUN或重新将项目存入PLC")).isEmpty());

  // Due while a box of the link stands: nothing goes under the box, and
  // the state is read once the box was answered.
  ASSERT_NO_FATAL_FAILURE(SetCpuState(7));
  registers->faultPrefix.clear();
  Boxes.clear();
  form->TimerCheckRunFlag->setInterval(50);
  form->TimerCheckRunFlag->start();
  size_t underTheBox = 0;
  QStringList shownUnder;
  const TMsgBoxAnswer recording = SetMsgBoxAnswer({});
  SetMsgBoxAnswer([&](QMessageBox& box) {
    if (box.text() != QString::fromUtf8("联机发生错误或取消联机动作!")) return recording(box);
    const size_t before = peer->RequestCount();
    QTest::qWait(400);
    underTheBox = peer->RequestCount() - before;
    shownUnder = Boxes;
    return recording(box);
  });
  // A box of the link, as the socket's error box stands.
  PLC->SetMessageBoxShown(true);
  ShowPlainMessage(LoadStr(4101));
  PLC->SetMessageBoxShown(false);
  SetMsgBoxAnswer(recording);
  EXPECT_EQ(underTheBox, 0u);
  EXPECT_TRUE(shownUnder.isEmpty()) << shownUnder.join("|").toStdString();
  EXPECT_TRUE(QTest::qWaitFor([&] { return Boxes.size() >= 2; }, 2000));
  EXPECT_EQ(Boxes, (QStringList{QString::fromUtf8("联机发生错误或取消联机动作!"),
                                QString::fromUtf8("程序语法错误")}));
  EXPECT_FALSE(form->TimerCheckRunFlag->isActive());

  // Not connected: nothing is read.
  const size_t requests = peer->RequestCount();
  PLC->SetConnected(false);
  form->TimerCheckRunFlagTimer();
  EXPECT_EQ(peer->RequestCount(), requests);
}

}  // namespace
