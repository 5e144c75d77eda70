// The controller link over real transports: a pseudo-terminal pair, UDP and
// TCP on 127.0.0.1 with ports the system picks, the scripted controller of
// testing/peer on the other end. Received bytes reach the central PLC
// object's RecvData through the transports' queued hand-over.
#include "link/LinkTransports.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "frame/TQuillon.h"
#include "link/LinkTiming.h"
#include "model/QuietLinkForms.h"
#include "model/TTvPLC.h"
#include "peer/ControllerPeer.h"
#include "support/FrameFixture.h"
#include "tvwin/Comm.h"

namespace {

using peer::ControllerPeer;

// Start byte, station 01, command 02, checksum C5, end byte. The checksum is the low byte of the
// sum from the start byte on: 02+30+31+30+32 = C5. The literal is split after \x02 because a hex
// escape would swallow the digits that follow it.
const std::string kStatusRequest =
    "\x02"
    "0102C5\x03";

// Runs the event loop until the condition holds; false after 5 s.
template <class Condition>
bool Until(Condition condition) {
  // The wait runs the event loop rather than sleeping, since the sockets, the device and the
  // queued hand-over to RecvData all deliver through it.
  return QTest::qWaitFor(condition, 5000);
}

// The form timers' pauses, recorded with the link clock's time when they began.
class RecordedTimers final : public ModelTimers {
 public:
  // No form timers are attached; only the pauses matter here, and they still run for real on the
  // given clock.
  explicit RecordedTimers(const ModelClock& clock) : timers_(nullptr, nullptr, nullptr, clock) {}
  void SetEnabled(LinkTimer t, bool on) override { timers_.SetEnabled(t, on); }
  bool Enabled(LinkTimer t) const override { return timers_.Enabled(t); }
  void SetInterval(LinkTimer t, uint32_t ms) override { timers_.SetInterval(t, ms); }
  uint32_t Interval(LinkTimer t) const override { return timers_.Interval(t); }
  // The length is noted before the pause runs, because the pause handles events and a test's
  // condition may be looked at after it.
  void Pause(uint32_t ms) override {
    pauses.push_back(ms);
    timers_.Pause(ms);
  }
  std::vector<uint32_t> pauses;

 private:
  FormLinkTimers timers_;
};

// One object stands in for three of the host's interfaces, so a test reads messages, panels and
// trace lines from one place.
class Notices final : public ModelNotices, public ModelStatusBar, public QuietLinkForms {
 public:
  void ShowMessage(const AnsiString& text) override { messages.push_back(text); }
  void ShowDebugMessage(const AnsiString&) override {}
  // Each box is answered with 6, Yes, so no test stops at a question; the text lands in the same
  // list as plain messages.
  int ShowBox(const AnsiString& text, int, int) override {
    messages.push_back(text);
    return 6;
  }
  // Keeps just the latest text of each panel; earlier ones are overwritten.
  void SetPanelText(int panel, const AnsiString& text) override { panels[panel] = text; }
  void AddTraceLine(const AnsiString& line) override { trace.push_back(line); }

  std::vector<AnsiString> messages, trace;
  std::map<int, AnsiString> panels;
};

class LinkTransportTest : public testing::Test {
 protected:
  void SetUp() override {
    transports.endpoints.udpLocalAddress = QHostAddress(QHostAddress::LocalHost);
    transports.endpoints.serverAddress = QHostAddress(QHostAddress::LocalHost);
    // Every chunk's size is noted before the PLC object sees the bytes, so chunks shows how the
    // transport cut the stream, whatever RecvData makes of it.
    transports.SetReceiver([this](const uint8_t* bytes, int count) {
      chunks.push_back(count);
      return plc.RecvData(bytes, count);
    });
    ModelHost h;
    h.notices = &notices;
    h.statusBar = &notices;
    h.linkForms = &notices;
    h.transport = &transports;
    h.clock = &clock;
    h.timers = &timers;
    plc.SetHost(h);
  }
  // The link is closed while the transports and the serial port it uses still exist; members are
  // destroyed only after this.
  void TearDown() override {
    plc.CloseLink();
    comm.StopComm();
  }

  // Opens the medium to the controller on the other end.
  void Connect(TLinkMedium medium, ControllerPeer& peer) {
    // The peer's device name or port has to be in place before the matching Open call. The
    // function returns void because the ASSERT macros and FAIL leave it with a plain return.
    switch (medium) {
      case lmSerial:
        comm.CommName = peer.DevicePath();
        ASSERT_TRUE(plc.OpenSerial());
        break;
      case lmUDP:
        transports.endpoints.udpRemotePort = peer.Port();
        ASSERT_TRUE(plc.OpenUDP());
        break;
      case lmTCPClient:
        transports.endpoints.tcpPort = peer.Port();
        ASSERT_TRUE(plc.OpenTCPClient());
        break;
      default:
        FAIL();
    }
  }

  // Any medium other than serial and UDP gets the TCP listener.
  static std::unique_ptr<ControllerPeer> PeerFor(TLinkMedium medium) {
    return medium == lmSerial ? ControllerPeer::OpenPty()
           : medium == lmUDP  ? ControllerPeer::OpenUdp()
                              : ControllerPeer::ListenTcp();
  }

  bool Send(const std::string& body) { return plc.SendFrame(pjPlain, body.data(), int(body.size())); }

  TComm comm;
  QTcpServer server;
  // Takes pointers to comm and server, which are therefore declared first; plc comes last and so
  // is destroyed before everything its host points to.
  LinkTransports transports{&comm, &server};
  SteadyLinkClock clock;
  RecordedTimers timers{clock};
  Notices notices;
  TTvPLC plc;
  std::vector<int> chunks;  // sizes of the chunks handed to RecvData
};

const TLinkMedium kMedia[] = {lmSerial, lmUDP, lmTCPClient};

// The same fixture goes through the three media in turn, so the PLC object's counters run on from
// one to the next and are compared with their value at the start of each round.
TEST_F(LinkTransportTest, WritesTheSameBytesOverEveryMediumAndTakesTheReply) {
  for (TLinkMedium medium : kMedia) {
    SCOPED_TRACE(int(medium));
    auto peer = PeerFor(medium);
    peer->SetScript([](const std::string& request) {
      return peer::Answer{{peer::ReplyTo(request, 0, "07")}, false};
    });
    Connect(medium, *peer);
    const int before = plc.RecvTotal;
    // Station and command are written as upper-case hex digits. For station 1F and body 00 the sum
    // is 02+31+46+30+30 = D9, sent as the characters 44 39.
    const struct {
      uint8_t station;
      std::string body;
      std::string hex;
    } cases[] = {
        {0x01, "02", "02 30 31 30 32 43 35 03"},
        {0x1F, "00", "02 31 46 30 30 44 39 03"},
        {0xFF, "36", "02 46 46 33 36 46 37 03"},
    };
    size_t sent = 0;
    for (const auto& c : cases) {
      plc.StationNo = c.station;
      ASSERT_TRUE(Send(c.body));
      ++sent;
      ASSERT_TRUE(Until([&] { return peer->RequestCount() == sent; }));
      EXPECT_EQ(peer::Hex(peer->Requests().back()), c.hex);
      // The reply must be taken before the next frame is sent; otherwise the link would still be
      // awaiting it.
      ASSERT_TRUE(Until([&] { return plc.RecvTotal == before + int(sent); }));
    }
    plc.StationNo = 1;
    // The longest body is 2042 bytes: start byte, two station digits, body, two checksum digits
    // and end byte make 1+2+2042+2+1 = 2048. The last three bytes are checksum 4B and the end
    // byte.
    const std::string longest = "17" + std::string(2040, '0');
    ASSERT_TRUE(Send(longest));
    ASSERT_TRUE(Until([&] { return peer->RequestCount() == sent + 1; }));
    EXPECT_EQ(peer->Requests().back(), peer::Frame(1, longest));
    EXPECT_EQ(peer->Requests().back().size(), 2048u);
    EXPECT_EQ(peer::Hex(peer->Requests().back().substr(2045)), "34 42 03");
    EXPECT_FALSE(Send(std::string(2043, '0')));
    // Waiting for the longest frame's reply also gives the refused body time to show up at the
    // peer, had it been written.
    ASSERT_TRUE(Until([&] { return plc.RecvTotal == before + int(sent) + 1; }));
    EXPECT_EQ(peer->RequestCount(), sent + 1) << "nothing written for a body over 2042 bytes";
    EXPECT_TRUE(plc.CloseLink());
  }
}

TEST_F(LinkTransportTest, ServerMediumWritesNothingAndMarksTheAnswerPending) {
  // Port 0 lets the system pick a free one; the peer then asks the listening server which it got.
  transports.endpoints.serverPort = 0;
  ASSERT_TRUE(plc.OpenTCPServer());
  ASSERT_TRUE(server.isListening());
  auto peer = ControllerPeer::ConnectTcp(server.serverPort());
  // The connection may still be pending or already be taken up as a child socket of the server, so
  // either counts.
  ASSERT_TRUE(
      Until([&] { return server.hasPendingConnections() || !server.findChildren<QTcpSocket*>().isEmpty(); }));
  ASSERT_TRUE(Send("02"));
  EXPECT_TRUE(plc.SlaveReplyPending);
  // There is no event to wait for when nothing should come, so the test allows a short time for
  // stray bytes.
  QTest::qWait(50);
  EXPECT_EQ(peer->Log().find("< "), std::string::npos);
  EXPECT_EQ(peer->Log().find("> "), std::string::npos) << "the controller got nothing";
}

// A slave answer pending while the server has no client (none came, or the
// one that asked has gone) is dropped: nothing is sent, then or later.
TEST_F(LinkTransportTest, ASlaveAnswerWithoutItsClientIsDropped) {
  transports.endpoints.serverPort = 0;
  ASSERT_TRUE(plc.OpenTCPServer());
  plc.SlaveMode = true;
  const std::vector<uint8_t> reply = {0x02, '0', '1', '4', '6', '0', 'C', '7', 0x03};
  // Two targets, 0 and 7, with no client connected for either; both answers must leave the queue
  // and clear the pending flag.
  for (uint64_t target : {uint64_t(0), uint64_t(7)}) {
    SCOPED_TRACE(target);
    plc.SlaveReplies.push_back({reply, target});
    plc.SlaveReplyPending = true;
    plc.SlaveSendReply();
    EXPECT_FALSE(plc.SlaveReplyPending);
    EXPECT_TRUE(plc.SlaveReplies.empty());
  }
  // A client that comes afterwards gets nothing of them.
  QTcpSocket late;
  late.connectToHost(QHostAddress::LocalHost, server.serverPort());
  ASSERT_TRUE(late.waitForConnected(5000));
  // With a client now connected, a leftover answer would have somewhere to go; the queue must
  // already be empty.
  plc.SlaveSendReply();
  QTest::qWait(100);
  EXPECT_EQ(late.bytesAvailable(), 0);
}

// A corrupt reply restarts the socket after 100 ms: UDP binds afresh, a TCP
// client connects again; then the same frame goes out.
TEST_F(LinkTransportTest, CorruptChecksumRestartsTheSocketAndResends) {
  for (TLinkMedium medium : {lmUDP, lmTCPClient}) {
    SCOPED_TRACE(int(medium));
    auto peer = PeerFor(medium);
    // Only the first answer is corrupt: its checksum reads 00 where the bytes before it add up to
    // B6. The counter lives in the lambda, hence mutable, and starts anew for each medium.
    peer->SetScript([n = 0](const std::string& request) mutable {
      return peer::Answer{{n++ == 0 ? "\x02"
                                      "0102001000"
                                      "0\x03"
                                    : peer::ReplyTo(request, 0, "0100")},
                          false};
    });
    Connect(medium, *peer);
    // Forgets the pauses of the previous medium and of opening this one, so the exact list below
    // covers the recovery alone.
    timers.pauses.clear();
    const int errors = plc.ProtoErrors;
    ASSERT_TRUE(Send("02"));
    ASSERT_TRUE(Until([&] { return peer->RequestCount() == size_t(2); }));
    EXPECT_EQ(peer->Requests()[1], kStatusRequest);
    EXPECT_EQ(timers.pauses, (std::vector<uint32_t>{100, 1000}));
    EXPECT_EQ(plc.ProtoErrors, errors + 1);
    EXPECT_EQ(notices.panels[7], "01?");
    if (medium == lmTCPClient) {
      // Only TCP has connections to count: the first one and the one made after the restart.
      EXPECT_EQ(peer->Connections(), 2);
    }
    ASSERT_TRUE(Until([&] { return !plc.AwaitingReply; }));
    EXPECT_EQ(plc.ReplyFrame(), peer::ReplyTo(kStatusRequest, 0, "0100"));
    plc.CloseLink();
  }
}

TEST_F(LinkTransportTest, WrongEchoIsTracedAndTheFrameResent) {
  auto peer = ControllerPeer::OpenPty();
  // Here the checksum B4 is right, but the reply names command 00 while 02 was sent, so it is the
  // echo check that refuses it.
  peer->SetScript([n = 0](const std::string& request) mutable {
    return peer::Answer{{n++ == 0 ? "\x02"
                                    "010000100B4\x03"
                                  : peer::ReplyTo(request, 0)},
                        false};
  });
  Connect(lmSerial, *peer);
  ASSERT_TRUE(Send("02"));
  ASSERT_TRUE(Until([&] { return peer->RequestCount() == size_t(2); }));
  EXPECT_EQ(peer->Requests()[1], kStatusRequest);
  // The trace gives the received command first, then the one sent. Panel 7 ends in c for this
  // error, against ? for a bad checksum.
  EXPECT_EQ(notices.trace, std::vector<AnsiString>{"Command Error 00 != 02"});
  EXPECT_EQ(notices.panels[8], "C1");
  EXPECT_EQ(notices.panels[7], "01c");
  ASSERT_TRUE(Until([&] { return !plc.AwaitingReply; }));
}

TEST_F(LinkTransportTest, LargeTcpReadsReachRecvDataIn1024BytePieces) {
  auto peer = ControllerPeer::ListenTcp();
  // 5000 bytes with a start byte and no end byte, so they never make a frame; the real reply
  // follows directly and must still be found by its own start byte.
  const std::string flood = "\x02" + std::string(4999, '7');
  peer->SetScript([&](const std::string& request) {
    return peer::Answer{{flood + peer::ReplyTo(request, 0)}, false};
  });
  Connect(lmTCPClient, *peer);
  ASSERT_TRUE(Send("02"));
  ASSERT_TRUE(Until([&] { return !plc.AwaitingReply; }));
  int total = 0;
  for (int n : chunks) {
    EXPECT_LE(n, 1024);
    total += n;
  }
  // The pieces must add up to all that was sent, so the cut at 1024 bytes loses nothing.
  EXPECT_EQ(total, int(flood.size() + peer::ReplyTo(kStatusRequest, 0).size()));
  EXPECT_GE(plc.ProtoErrors, 1) << "the flood was dropped";
  EXPECT_EQ(plc.RecvTotal, 1);
  EXPECT_TRUE(notices.messages.empty()) << "no chunk was refused";
}

// No frame is longer than 2048 bytes: a longer datagram is dropped whole,
// the reply after it is taken.
TEST_F(LinkTransportTest, AnOversizedDatagramIsDroppedWhole) {
  auto peer = ControllerPeer::OpenUdp();
  peer->SetScript([](const std::string& request) {
    // The first datagram is 2049 bytes, one over the limit. It never reaches RecvData, which is
    // why chunks holds only the reply and no protocol error is counted.
    return peer::Answer{{"\x02" + std::string(2048, '7'), peer::ReplyTo(request, 0)}, false};
  });
  Connect(lmUDP, *peer);
  ASSERT_TRUE(Send("02"));
  ASSERT_TRUE(Until([&] { return !plc.AwaitingReply; }));
  EXPECT_EQ(chunks, std::vector<int>{int(peer::ReplyTo(kStatusRequest, 0).size())});
  EXPECT_EQ(plc.ProtoErrors, 0);
  EXPECT_EQ(plc.ReplyFrame(), peer::ReplyTo(kStatusRequest, 0));
}

TEST_F(LinkTransportTest, TheServerAnswersTheLastClientThatSpoke) {
  transports.endpoints.serverPort = 0;
  ASSERT_TRUE(plc.OpenTCPServer());
  QTcpSocket silent, speaker;
  silent.connectToHost(QHostAddress::LocalHost, server.serverPort());
  ASSERT_TRUE(silent.waitForConnected(5000));
  // Waits until the server has taken the silent client; otherwise the null check after it would
  // pass merely because nobody had connected.
  ASSERT_TRUE(Until([&] { return server.findChildren<QTcpSocket*>().size() == 1; }));
  EXPECT_EQ(transports.ServerPeer(), nullptr) << "a client that sent nothing gets no answers";
  speaker.connectToHost(QHostAddress::LocalHost, server.serverPort());
  ASSERT_TRUE(speaker.waitForConnected(5000));
  speaker.write(kStatusRequest.data(), qint64(kStatusRequest.size()));
  ASSERT_TRUE(Until([&] { return !chunks.empty(); }));
  EXPECT_EQ(chunks, std::vector<int>{int(kStatusRequest.size())});
  ASSERT_NE(transports.ServerPeer(), nullptr);
  // The server sees the speaker under the speaker's own local port, which tells the two clients
  // apart.
  EXPECT_EQ(transports.ServerPeer()->peerPort(), speaker.localPort());
}

TEST_F(LinkTransportTest, TimerPausesKeepEventsFlowing) {
  QTimer tick;
  int fired = 0;
  QObject::connect(&tick, &QTimer::timeout, [&] { ++fired; });
  tick.start(5);
  const uint32_t start = clock.Now();
  // The 5 ms timer can fire only if the pause runs the event loop. Two ticks in 60 ms is a loose
  // bound, for slow machines.
  FormLinkTimers(nullptr, nullptr, nullptr, clock).Pause(60);
  EXPECT_GE(clock.Now() - start, 60u);
  EXPECT_GE(fired, 2);
}

TEST_F(LinkTransportTest, FormTimersWithIntervalZeroDoNotFire) {
  QTimer t;
  // A Qt timer with interval 0 would fire on every pass of the event loop. Enabled is thus kept
  // apart from the timer's running state, and giving an enabled timer a real interval starts it.
  t.setInterval(0);
  FormLinkTimers timers(nullptr, &t, nullptr, clock);
  timers.SetEnabled(LinkTimer::CheckRunFlag, true);
  EXPECT_TRUE(timers.Enabled(LinkTimer::CheckRunFlag));
  EXPECT_FALSE(t.isActive());
  timers.SetInterval(LinkTimer::CheckRunFlag, 100);
  EXPECT_TRUE(t.isActive());
  EXPECT_EQ(timers.Interval(LinkTimer::CheckRunFlag), 100u);
}

using LinkMainForm = FrameTest;

TEST_F(LinkMainForm, TheMainFormAttachesTheCentralPlcObjectAsItsLink) {
  TQuillon form;
  // Building the form is what fills in the host; having a transport does not yet mean being
  // connected.
  EXPECT_EQ(PLC->Host().link, static_cast<ModelLink*>(PLC));
  EXPECT_NE(PLC->Host().transport, nullptr);
  EXPECT_FALSE(PLC->Host().link->Connected());
  EXPECT_FALSE(PLC->Connected());

  // Online, the form's clock timer drives the link's tick.
  form.LinkState = 2;
  // Cleared first, so that only a tick of the form's clock can set it again; the 1 ms interval
  // merely spares the test a longer wait.
  PLC->StatusPollDue = false;
  form.TimerClock->start(1);
  EXPECT_TRUE(Until([&] { return PLC->StatusPollDue; }));
  form.TimerClock->stop();
}

TEST_F(LinkMainForm, KeysAreDroppedWhileACommandWaitsForTheController) {
  TQuillon form;
  QLineEdit edit;
  edit.show();
  // The edit is a window of its own, not a child of the form, so the keys are dropped beyond the
  // form's own controls. They are lost, not queued: after Busy ends only the second "ab" appears.
  PLC->Busy = true;
  QTest::keyClicks(&edit, "ab");
  EXPECT_EQ(edit.text(), "");
  PLC->Busy = false;
  QTest::keyClicks(&edit, "ab");
  EXPECT_EQ(edit.text(), "ab");
}

}  // namespace
