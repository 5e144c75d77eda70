// Unanswered requests over real transports (a pseudo-terminal pair, UDP and
// TCP on 127.0.0.1), timed by a clock the test owns: each pump handles the
// events that are there and then moves the clock on, firing the main form's
// clock timer when it is due. Boxes are answered by the test.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTcpServer>
#include <QTimer>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "link/LinkTransports.h"
#include "model/QuietLinkForms.h"
#include "model/TTvPLC.h"
#include "peer/ControllerPeer.h"
#include "platform/Gbk.h"
#include "platform/StringTable.h"
#include "support/TestClockTimer.h"
#include "tvwin/Comm.h"

namespace {

using peer::ControllerPeer;

const std::string kStatusRequest =
    "\x02"
    "0102C5\x03";
constexpr int kYes = 6, kNo = 7;

// The link clock, the form timers, the pump and the boxes of a test.
class TestTime final : public TestClockTimer,
                       public ModelWait,
                       public ModelNotices,
                       public ModelStatusBar,
                       public QuietLinkForms {
 public:
  explicit TestTime(TTvPLC& plc) : TestClockTimer(0), plc_(plc) {}

  void Pause(uint32_t ms) override {
    const uint32_t until = now + ms;
    while (now < until) Step(until - now, false);
  }
  void Pump(uint32_t maxMs) override { Step(maxMs, true); }

  void ShowMessage(const AnsiString&) override {}
  void ShowDebugMessage(const AnsiString&) override {}
  int ShowBox(const AnsiString& text, int captionId, int) override {
    boxes.push_back(std::to_string(captionId) + ":" + text);
    boxTimes.push_back(now);
    if (answers.empty()) return kNo;
    const int a = answers.front();
    answers.pop_front();
    return a;
  }
  void SetPanelText(int, const AnsiString&) override {}
  void ActionOffLine() override { ++offline; }

  std::deque<int> answers;
  std::vector<std::string> boxes;
  std::vector<uint32_t> boxTimes;
  int offline = 0;

 private:
  // Handles what has arrived (waiting a few real milliseconds for it), then
  // moves the clock on by at most ms; the clock timer fires when due.
  void Step(uint32_t ms, bool ticks) {
    QEventLoop loop;
    QTimer::singleShot(3, &loop, &QEventLoop::quit);
    loop.exec();
    Advance(plc_, ms, ticks);
  }

  TTvPLC& plc_;
};

class LinkWaitOverTransports : public testing::Test {
 protected:
  void SetUp() override {
    transports.endpoints.udpLocalAddress = QHostAddress(QHostAddress::LocalHost);
    transports.SetReceiver([this](const uint8_t* b, int n) { return plc.RecvData(b, n); });
    ModelHost h;
    h.notices = &time;
    h.statusBar = &time;
    h.linkForms = &time;
    h.transport = &transports;
    h.clock = &time;
    h.timers = &time;
    h.wait = &time;
    plc.SetHost(h);
    plc.TimeOut = 1;
    plc.Retry = 5;
    time.SetInterval(LinkTimer::Clock, 1000);
    time.SetEnabled(LinkTimer::Clock, true);
  }
  void TearDown() override {
    plc.CloseLink();
    comm.StopComm();
  }

  void Connect(TLinkMedium medium, ControllerPeer& peer) {
    if (medium == lmSerial) {
      comm.CommName = peer.DevicePath();
      ASSERT_TRUE(plc.OpenSerial());
    } else if (medium == lmUDP) {
      transports.endpoints.udpRemotePort = peer.Port();
      ASSERT_TRUE(plc.OpenUDP());
    } else {
      transports.endpoints.tcpPort = peer.Port();
      ASSERT_TRUE(plc.OpenTCPClient());
    }
  }

  TComm comm;
  LinkTransports transports{&comm, nullptr};
  TTvPLC plc;
  TestTime time{plc};
};

TEST_F(LinkWaitOverTransports, SilentControllerGetsResendsThenTheUserIsAsked) {
  const struct {
    TLinkMedium medium;
    size_t frames;  // at 0 s and ticks 2-5, or at 0, 2 and 5 s over TCP
  } cases[] = {{lmSerial, 5}, {lmUDP, 5}, {lmTCPClient, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.medium));
    auto peer = c.medium == lmSerial ? ControllerPeer::OpenPty()
                : c.medium == lmUDP  ? ControllerPeer::OpenUdp()
                                     : ControllerPeer::ListenTcp();
    peer->SetScript([](const std::string&) { return peer::Answer{}; });
    Connect(c.medium, *peer);
    time.boxes.clear();
    time.boxTimes.clear();
    const uint32_t t0 = time.now;
    EXPECT_FALSE(plc.SendAndWait("02", 2, false, false));
    ASSERT_EQ(time.boxes, std::vector<std::string>{"4302:" + Utf8ToGbk("联机发生错误*,是否继续尝试联机?")});
    EXPECT_GT(time.boxTimes[0] - t0, 5000u);
    EXPECT_LE(time.boxTimes[0] - t0, 5100u);
    EXPECT_EQ(plc.LinkResult, 3);
    // The last resend may still be on its way.
    QEventLoop loop;
    for (int i = 0; i < 200 && peer->RequestCount() < c.frames; ++i) {
      QTimer::singleShot(5, &loop, &QEventLoop::quit);
      loop.exec();
    }
    EXPECT_EQ(peer->Requests(), std::vector<std::string>(c.frames, kStatusRequest));
    plc.CloseLink();
    plc.LinkResult = 0;
  }
}

TEST_F(LinkWaitOverTransports, HungUpConnectionIsMadeAgainAfterTheRetryQuestion) {
  auto peer = ControllerPeer::ListenTcp();
  peer->SetScript([n = 0](const std::string& request) mutable {
    return ++n == 1 ? peer::Answer{{}, true} : peer::Answer{{peer::ReplyTo(request, 0, "0100")}, false};
  });
  Connect(lmTCPClient, *peer);
  time.answers = {kYes};
  const uint32_t t0 = time.now;
  ASSERT_TRUE(plc.SendFrame(pjPlain, "02", 2));
  while (time.now - t0 < 8000 && plc.AwaitingReply) time.Pump(50);
  ASSERT_EQ(time.boxes, std::vector<std::string>{"4302:" + Utf8ToGbk("联机发生错误,是否继续尝试联机?")});
  EXPECT_EQ(time.boxTimes[0] - t0, 6000u) << "the sixth tick";
  EXPECT_FALSE(plc.AwaitingReply) << "answered on the new connection";
  EXPECT_EQ(peer->Connections(), 2);
  EXPECT_EQ(peer->Requests().back(), kStatusRequest);
  EXPECT_TRUE(plc.VerifyDue);
}

}  // namespace
