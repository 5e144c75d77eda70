// The link side of the central PLC object over the in-memory controller:
// framing on every medium, rebuilding replies from chunks, answers to a
// misbehaving controller, and the life of the link object.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/TTvPLC.h"
#include "peer/PeerScript.h"
#include "platform/Gbk.h"
#include "platform/StringTable.h"
#include "support/LinkTestHost.h"
#include "tvutil/EventLog.h"

namespace {

using model_test::LinkTestHost;

// A frame is STX, two hex digits of station, the body, two hex digits of checksum and ETX. The
// checksum is the low byte of the sum from STX through the body: 02+30+31+30+32 = C5. STX is a
// literal of its own because a \x escape takes in every hex digit that follows it.
const std::string kStatusRequest =
    "\x02"
    "0102C5\x03";
// A reply carries one error digit after the echoed command, here 0, then the data 0100. The bytes
// add up to 1B6, of which only B6 is sent.
const std::string kGoodStatus =
    "\x02"
    "010200100B6\x03";

class LinkTest : public testing::Test {
 protected:
  // The link needs its host before anything is opened, so each test starts with one wired in and
  // no medium chosen.
  void SetUp() override { plc.SetHost(host.Host()); }

  bool Send(const std::string& body) { return plc.SendFrame(pjPlain, body.data(), int(body.size())); }

  // Feeds bytes straight into RecvData, past the scripted controller. Tests use it for chunks that
  // answer no request, while host.Deliver hands over what the controller has queued.
  int Recv(const std::string& chunk) {
    return plc.RecvData(reinterpret_cast<const uint8_t*>(chunk.data()), int(chunk.size()));
  }

  // Opens any medium through the call that belongs to it. The modem case lists its line first,
  // because OpenModem refuses a name the host doesn't know.
  bool Open(TLinkMedium medium) {
    switch (medium) {
      case lmSerial:
        return plc.OpenSerial();
      case lmModem:
        host.modemLines = {"line0"};
        return plc.OpenModem("line0");
      case lmUDP:
        return plc.OpenUDP();
      case lmTCPClient:
        return plc.OpenTCPClient();
      case lmTCPServer:
        return plc.OpenTCPServer();
      default:
        return false;
    }
  }

  // The controller answers each request with the next of these answers, then normally.
  void Answers(std::vector<peer::Answer> script) {
    // The lambda holds the queue through a shared pointer, so copies of the script function use up
    // the same answers instead of each starting again from the first. Once the queue is empty,
    // every request gets a good reply with data 0100, which lets a resend succeed.
    auto left = std::make_shared<std::vector<peer::Answer>>(std::move(script));
    host.controller.SetScript([left](const std::string& request) {
      if (left->empty()) return peer::Answer{{peer::ReplyTo(request, 0, "0100")}, false};
      peer::Answer a = left->front();
      left->erase(left->begin());
      return a;
    });
  }

  // Declared before plc so that it is destroyed after it; plc works through the callbacks this
  // host supplies.
  LinkTestHost host;
  TTvPLC plc;
};

// The event log's text while the body runs.
template <class Body>
std::string Logged(Body body) {
  // The log is closed before it is read, so the text is complete, and the file is removed so that
  // the next call, which uses the same path, doesn't see old lines. A fatal assertion inside the
  // body leaves only the body, so the log is still closed.
  const std::string path = testing::TempDir() + "link_test.log";
  Log.OpenLog(path.c_str(), 0xFFFFFFFF);
  body();
  Log.CloseLog();
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::remove(path.c_str());
  return text.str();
}

// One link goes through four media in turn. The TCP server is left out because sending there
// writes nothing to the host.
TEST_F(LinkTest, SendsTheSameBytesOverEveryMedium) {
  for (TLinkMedium medium : {lmSerial, lmModem, lmUDP, lmTCPClient}) {
    SCOPED_TRACE(int(medium));
    host.written.clear();
    ASSERT_TRUE(Open(medium));
    EXPECT_EQ(plc.Medium, medium);
    ASSERT_TRUE(Send("02"));
    EXPECT_EQ(host.Written(medium), std::vector<std::string>{kStatusRequest});
    EXPECT_TRUE(plc.AwaitingReply);
    EXPECT_EQ(plc.Job, pjPlain);
    EXPECT_FALSE(Send(std::string(2043, '0'))) << "a body over 2042 bytes";
    EXPECT_EQ(host.written.size(), 1u) << "nothing written for it";
    // The longest body allowed: 2042 bytes plus STX, station, checksum and ETX make 2048. It is
    // accepted although the first request is still unanswered, so SendFrame itself doesn't wait
    // for a reply.
    EXPECT_TRUE(Send("17" + std::string(2040, '0')));
    ASSERT_EQ(host.written.size(), 2u);
    EXPECT_EQ(host.Written(medium)[1].size(), 2048u);
    // Needed before the next round, since an open is refused while another medium is in use.
    EXPECT_TRUE(plc.CloseLink());
  }
}

// The station goes out as two upper-case hex digits and counts in the checksum: 02+31+46+30+30 =
// D9 for station 1F with body 00. StationNo is read at each send, so a change takes effect with
// the next frame.
TEST_F(LinkTest, StationNumberAndAccessWordShapeTheFrame) {
  ASSERT_TRUE(plc.OpenUDP());
  plc.StationNo = 0x1F;
  Send("00");
  plc.StationNo = 0xFF;
  Send("36");
  EXPECT_EQ(peer::Hex(host.Written(lmUDP)[0]), "02 31 46 30 30 44 39 03");
  EXPECT_EQ(peer::Hex(host.Written(lmUDP)[1]), "02 46 46 33 36 46 37 03");
}

// With a TCP server Send succeeds and is counted, yet no bytes reach the host; SlaveReplyPending
// is the only sign that an answer is due.
TEST_F(LinkTest, TcpServerAndSlaveModeOnlyMarkTheAnswerPending) {
  ASSERT_TRUE(plc.OpenTCPServer());
  ASSERT_TRUE(Send("02"));
  EXPECT_TRUE(host.written.empty());
  EXPECT_TRUE(plc.SlaveReplyPending);
  EXPECT_EQ(plc.SentTotal, 1);
}

// A send with the same body as the one before counts as a repeat, and a different body sets the
// count back to 0. The tick of the previous send moves to PrevSentTick before the new one is
// stored.
TEST_F(LinkTest, KeepsCopiesForResendingAndCountsRepeats) {
  ASSERT_TRUE(plc.OpenSerial());
  host.now = 5000;
  Send("02");
  host.now = 6000;
  Send("02");
  EXPECT_EQ(plc.RepeatCount, 1);
  EXPECT_EQ(plc.LastSentTick, 6000u);
  EXPECT_EQ(plc.PrevSentTick, 5000u);
  EXPECT_EQ(plc.SeqNo, 2);
  EXPECT_EQ(host.clockRestarts, 2) << "the clock timer restarts with each send";
  // The sequence number runs up to 9999 and then wraps to 1, not to 0 or 10000.
  plc.SeqNo = 9999;
  Send("36");
  EXPECT_EQ(plc.SeqNo, 1);
  EXPECT_EQ(plc.RepeatCount, 0);
}

// Without a medium a send fails and leaves no reply awaited. In the simulator the command byte
// decides: 02 is taken and 40, the first one past the limit, is refused, with nothing written in
// either case.
TEST_F(LinkTest, NothingIsSentWithoutAMedium) {
  EXPECT_FALSE(Send("02"));
  EXPECT_FALSE(plc.AwaitingReply);
  plc.StartSimulator();
  EXPECT_TRUE(Send("02")) << "the simulator answers requests below 0x40";
  EXPECT_FALSE(Send("40"));
  EXPECT_TRUE(host.written.empty());
}

// Every chunking of one reply hands it on once.
TEST_F(LinkTest, RebuildsAReplyFromAnyChunking) {
  const struct {
    const char* name;
    std::vector<std::string> chunks;
  } cases[] = {
      {"StxBodyRest", {"\x02", "0102", "00100B6\x03"}},
      {"GarbageFirst", {"\xFF\x03junk" + kGoodStatus}},
      {"SecondStxRestarts",
       {"\x02"
        "01020",
        kGoodStatus}},
      {"BytesAfterEtx",
       {kGoodStatus + "\x02"
                      "0102"}},
      {"EtxWithoutStxSkipped",
       {"\x03",
        "\x03"
        "zz",
        kGoodStatus}},
  };
  // Each case gets a fresh host and link, so leftover bytes or counters from one chunking can't
  // help the next. RecvData returns 1 for every chunk, even an unfinished or useless one; only
  // RecvTotal tells that a frame was handed on.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LinkTestHost h;
    TTvPLC link;
    link.SetHost(h.Host());
    ASSERT_TRUE(link.OpenSerial());
    link.SendFrame(pjPlain, "02", 2);
    for (const std::string& chunk : c.chunks)
      EXPECT_EQ(link.RecvData(reinterpret_cast<const uint8_t*>(chunk.data()), int(chunk.size())), 1);
    EXPECT_EQ(link.RecvTotal, 1);
    EXPECT_EQ(link.ReplyFrame(), kGoodStatus);
    EXPECT_FALSE(link.AwaitingReply);
    EXPECT_EQ(link.ErrorDigit, 0);
    EXPECT_EQ(h.written.size(), 1u) << "no resend";
  }
}

// The finished reply stays in the buffer, with its length, for the step that reads it. Later bytes
// without an STX must neither be appended to it nor shorten it.
TEST_F(LinkTest, AFrameHandedOnIsNotContinuedByStrayBytes) {
  ASSERT_TRUE(plc.OpenSerial());
  Send("02");
  Recv(kGoodStatus);
  EXPECT_EQ(Recv("junk without a start"), 1);
  EXPECT_EQ(plc.ReplyFrame(), kGoodStatus);
  EXPECT_EQ(plc.RecvLen, int(kGoodStatus.size())) << "the reply's length stays for its step";
  EXPECT_EQ(plc.RecvTotal, 1);
}

// A bad reply is answered on UDP by rebinding, on a TCP client by
// reconnecting; either way the same frame goes out again.
TEST_F(LinkTest, CorruptChecksumRestartsTheSocketAndResends) {
  const struct {
    TLinkMedium medium;
    std::vector<std::string> restart;
  } cases[] = {
      {lmUDP, {"rebind 3", "pause 1000 at 1100"}},
      {lmTCPClient, {"close 4", "pause 1000 at 1100", "open 4"}},
      {lmSerial, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.medium));
    LinkTestHost h;
    TTvPLC link;
    link.SetHost(h.Host());
    // Only the first answer is bad: it ends in checksum 00 where the bytes add up to B6. The
    // counter lives in the mutable lambda, so the resend gets a good reply.
    h.controller.SetScript([n = 0](const std::string& request) mutable {
      return peer::Answer{{n++ == 0 ? "\x02"
                                      "0102001000"
                                      "0\x03"
                                    : peer::ReplyTo(request, 0, "0100")},
                          false};
    });
    ASSERT_TRUE(c.medium == lmSerial ? link.OpenSerial()
                : c.medium == lmUDP  ? link.OpenUDP()
                                     : link.OpenTCPClient());
    // Drops the event of the open, so that the list compared below holds the recovery alone.
    h.events.clear();
    link.SendFrame(pjPlain, "02", 2);
    // Limited to one delivery, so the checks that follow see the state after the bad reply and
    // before the answer to the resend arrives.
    const std::string log = Logged([&] { h.Deliver(link, 1); });
    EXPECT_NE(log.find("Error Protocol"), std::string::npos);
    EXPECT_EQ(h.panels[9], "P?1");
    EXPECT_EQ(h.panels[7], "01?");
    // All media first pause for 100, which moves the fake clock from 1000 to 1100; that is why the
    // restart's own pause is logged at 1100. Serial has no restart step and resends right after
    // the first pause.
    std::vector<std::string> want = {"pause 100 at 1000"};
    want.insert(want.end(), c.restart.begin(), c.restart.end());
    EXPECT_EQ(h.events, want);
    EXPECT_EQ(h.Written(c.medium), (std::vector<std::string>{kStatusRequest, kStatusRequest}));
    h.Deliver(link);
    EXPECT_EQ(link.RecvTotal, 1) << "the good answer to the resend";
    EXPECT_EQ(link.ProtoErrors, 1);
  }
}

// The same bad checksum on UDP, but with LinkResult already at -1. The pause still happens, while
// the rebind and the resend are left out, so a link that has failed isn't revived by a late bad
// reply.
TEST_F(LinkTest, ProtocolErrorAfterAFailureOnlyCounts) {
  ASSERT_TRUE(plc.OpenUDP());
  Answers({{{"\x02"
             "0102001000"
             "0\x03"},
            false}});
  Send("02");
  plc.LinkResult = -1;
  host.events.clear();
  host.Deliver(plc);
  EXPECT_EQ(host.events, std::vector<std::string>{"pause 100 at 1000"});
  EXPECT_EQ(host.written.size(), 1u);
}

// The reply echoes command 00 to a request with 02, and its checksum B4 is correct for that, so it
// passes the frame check and counts in RecvTotal. Only the comparison with the request sent turns
// it down, which goes to CmdErrors and panel 8 instead of ProtoErrors and panel 9. Unlike a bad
// checksum, it brings no pause of 100 before the reconnect.
TEST_F(LinkTest, WrongEchoIsCountedAndTheFrameResent) {
  ASSERT_TRUE(plc.OpenTCPClient());
  Answers({{{"\x02"
             "010000100B4\x03"},
            false}});
  host.events.clear();
  Send("02");
  host.Deliver(plc, 1);
  EXPECT_EQ(host.traceLines, std::vector<AnsiString>{"Command Error 00 != 02"});
  EXPECT_EQ(host.panels[8], "C1");
  EXPECT_EQ(host.panels[7], "01c");
  EXPECT_EQ(plc.CmdErrors, 1);
  EXPECT_EQ(host.events, (std::vector<std::string>{"close 4", "pause 1000 at 1000", "open 4"}));
  EXPECT_EQ(host.Written(lmTCPClient), (std::vector<std::string>{kStatusRequest, kStatusRequest}));
  EXPECT_EQ(plc.RecvTotal, 1) << "the wrong echo was a valid frame";
  host.Deliver(plc);
  EXPECT_EQ(plc.RecvTotal, 2);
  EXPECT_EQ(plc.CmdErrors, 1);
}

// The flood is 3001 bytes, cut into 2048, the largest chunk RecvData accepts, and 953. The first
// chunk fills the buffer without an ETX and is dropped as one protocol error. The second has no
// STX and is skipped without a further error, so the good reply starts on an empty buffer.
TEST_F(LinkTest, FloodIsDroppedAt2048AndTheNextReplyStillCounts) {
  ASSERT_TRUE(plc.OpenSerial());
  const std::string flood = "\x02" + std::string(3000, '7');
  Answers({{{flood.substr(0, 2048), flood.substr(2048), kGoodStatus}, false}});
  Send("02");
  std::vector<int> results;
  const std::string log = Logged([&] { results = host.Deliver(plc); });
  EXPECT_EQ(results, (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(plc.ProtoErrors, 1);
  EXPECT_EQ(host.panels[9], "P?1");
  EXPECT_NE(log.find("Error Protocol"), std::string::npos);
  EXPECT_EQ(plc.RecvTotal, 1);
  EXPECT_EQ(plc.ReplyFrame(), kGoodStatus);
}

// A refused chunk returns 0 and leaves the request awaiting its reply. That differs from a chunk
// arriving with no medium open, which returns 1 but is not counted. Only the oversized chunk also
// raises a message; both write to the log.
TEST_F(LinkTest, RefusesEmptyAndOversizedChunks) {
  ASSERT_TRUE(plc.OpenSerial());
  Send("02");
  std::string log = Logged([&] { EXPECT_EQ(Recv(std::string(2049, '\x02')), 0); });
  EXPECT_EQ(host.messages, std::vector<AnsiString>{"RecvData DataCnt is too over!"});
  EXPECT_NE(log.find("RecvData DataCnt > 2048"), std::string::npos);
  log = Logged([&] { EXPECT_EQ(plc.RecvData(nullptr, 0), 0); });
  EXPECT_NE(log.find("RecvData DataCnt = 0"), std::string::npos);
  EXPECT_TRUE(plc.AwaitingReply);
  plc.CloseLink();
  EXPECT_EQ(Recv(kGoodStatus), 1) << "ignored without a medium";
  EXPECT_EQ(plc.RecvTotal, 0);
}

// In slave mode incoming frames are read as requests, not replies, so RecvTotal stays at 0 even
// for a well-formed one. Command 40 gets the refusal text.
TEST_F(LinkTest, SlaveModeAnswersRequestsOnPanel5) {
  ASSERT_TRUE(plc.OpenSerial());
  plc.SlaveMode = true;
  EXPECT_EQ(Recv(peer::Frame(1, "40")), 1);
  EXPECT_EQ(host.panels[5], "Didn't Support this Command");
  EXPECT_EQ(plc.RecvTotal, 0);
}

// Setting PLCDiffers closes nothing by itself; the next RecvData acts on it. Even a good reply
// then returns 0, and LinkResult 3 remains after the close to tell the cause.
TEST_F(LinkTest, ADifferingControllerClosesTheLinkOnTheNextFrame) {
  ASSERT_TRUE(plc.OpenSerial());
  plc.SetConnected(true);
  plc.PLCDiffers = true;
  EXPECT_EQ(Recv(kGoodStatus), 0);
  EXPECT_EQ(plc.LinkResult, 3);
  EXPECT_EQ(plc.Medium, lmNone);
  EXPECT_FALSE(plc.Connected());
}

// A refused open must leave the running medium alone: no event reaches the host and Medium stays
// serial. When the serial port itself fails to start, Medium goes back to lmNone, so a later open
// isn't blocked.
TEST_F(LinkTest, OpensOneTransportAtATime) {
  ASSERT_TRUE(plc.OpenSerial());
  EXPECT_EQ(host.panels[17], "Open");
  EXPECT_FALSE(plc.OpenUDP());
  EXPECT_FALSE(plc.OpenTCPClient());
  EXPECT_FALSE(plc.OpenTCPServer());
  EXPECT_EQ(plc.Medium, lmSerial) << "the first kept";
  EXPECT_EQ(host.events, std::vector<std::string>{"open 1"});
  EXPECT_TRUE(plc.CloseLink());
  EXPECT_EQ(host.panels[17], "Close");
  EXPECT_EQ(plc.Medium, lmNone);
  EXPECT_FALSE(plc.CloseLink()) << "nothing open";
  EXPECT_EQ(host.events, (std::vector<std::string>{"open 1", "close 1"}));

  host.serialStarts = false;
  EXPECT_FALSE(plc.OpenSerial());
  EXPECT_EQ(plc.Medium, lmNone);
}

// Opening a TCP client succeeds before the connection stands. Send then returns true although
// nothing is written, so its result doesn't prove that a frame went out.
TEST_F(LinkTest, TcpClientCountsAsOpenWhileItConnects) {
  host.clientConnected = false;
  ASSERT_TRUE(plc.OpenTCPClient());
  EXPECT_TRUE(plc.ClientOpened);
  EXPECT_TRUE(Send("02")) << "a frame for a client not yet connected is dropped";
  EXPECT_TRUE(host.written.empty());
}

// Two failures with different boxes: a name not among the host's lines, and a known line that
// can't be opened. ModalPause must be off again once the box has closed. The expected texts are
// converted because the boxes carry GBK while this source is UTF-8.
TEST_F(LinkTest, ModemLinesAreLookedUpAndDialled) {
  EXPECT_FALSE(plc.OpenModem("nowhere"));
  EXPECT_EQ(host.boxes, std::vector<std::string>{
                            "1023:" + Utf8ToGbk("调制解调器名称错误,请重新在[联机精灵]选择调制解调器名称!")});
  EXPECT_EQ(plc.Medium, lmNone);
  EXPECT_FALSE(plc.ModalPause);

  host.modemLines = {"line0"};
  host.modemOpens = false;
  EXPECT_FALSE(plc.OpenModem("line0"));
  EXPECT_EQ(host.boxes.back(), "1023:" + Utf8ToGbk("调制解调器拨号时发生错误,请检查调制解调器接线!"));

  host.modemOpens = true;
  EXPECT_TRUE(plc.OpenModem("line0"));
  EXPECT_EQ(plc.ModemLine, "line0");
  EXPECT_EQ(plc.Medium, lmModem);
  plc.CloseLink();
  EXPECT_EQ(host.events.back(), "close 2");
}

// Closing splits the state in two. What belongs to the connected controller is cleared: status,
// run-edit flags, error counts, the typed password and the pending burn. What belongs to the
// project, its locks and unsaved Flash parts, must survive.
TEST_F(LinkTest, ClosingClearsTheOnlineState) {
  ASSERT_TRUE(plc.OpenUDP());
  plc.SetConnected(true);
  plc.StatusBytes[0] = 1;
  plc.RunEditEntered = plc.UndoArmed = plc.RunEditWriting = true;
  plc.CmdErrors = plc.ProtoErrors = 2;
  const bool locks[4] = {true, true, false, true};
  std::copy(std::begin(locks), std::end(locks), plc.PasswordFlags);
  plc.PasswordPending = plc.PasswordAccepted = plc.UnlockedByPassword = true;
  plc.PackBurnPending = true;
  plc.FlashPending[1] = plc.FlashPending[2] = true;
  EXPECT_TRUE(plc.IsRun());
  EXPECT_TRUE(plc.CloseLink());
  EXPECT_FALSE(plc.PackBurnPending) << "the burn asked for belonged to this controller";
  EXPECT_TRUE(plc.FlashPending[1] && plc.FlashPending[2]) << "what the Flash copy lacks is still to be saved";
  EXPECT_FALSE(plc.Connected());
  EXPECT_FALSE(plc.IsRun());
  EXPECT_FALSE(plc.RunEditEntered || plc.UndoArmed || plc.RunEditWriting);
  EXPECT_EQ(plc.CmdErrors + plc.ProtoErrors, 0);
  EXPECT_TRUE(std::equal(std::begin(locks), std::end(locks), plc.PasswordFlags))
      << "the project's units stay locked or open as they were";
  EXPECT_FALSE(plc.PasswordPending || plc.PasswordAccepted || plc.UnlockedByPassword)
      << "the password typed for this controller is asked again";
  EXPECT_EQ(plc.StatusByte(0), 0);
  EXPECT_EQ(host.events, std::vector<std::string>{"open 3"}) << "UDP has nothing to stop";
}

TEST_F(LinkTest, ANewProjectForgetsTheBurnAskedFor) {
  ModelHost h = host.Host();
  // The host is handed over again with its link set to this plc before the program state is reset.
  h.link = &plc;
  plc.SetHost(h);
  plc.PackBurnPending = true;
  plc.ResetProgramState(16, 0x400);
  EXPECT_FALSE(plc.PackBurnPending);
}

// The run bit in StatusBytes counts only while connected. Starting the simulator turns IsRun off
// despite the connection, and SetSimRun turns it on again.
TEST_F(LinkTest, IsRunNeedsAConnectionOrTheSimulatorsFlag) {
  plc.StatusBytes[0] = 1;
  EXPECT_FALSE(plc.IsRun()) << "not connected";
  plc.SetConnected(true);
  EXPECT_TRUE(plc.IsRun());
  plc.StartSimulator();
  EXPECT_FALSE(plc.IsRun());
  plc.SetSimRun(true);
  EXPECT_TRUE(plc.IsRun());
}

TEST_F(LinkTest, ResetLinkStateKeepsOrForgetsTheMedium) {
  ASSERT_TRUE(plc.OpenUDP());
  // Sets every flag the resets may touch, and is called again before each reset so that a cleared
  // flag shows that very reset's work.
  auto busy = [&] {
    plc.AwaitingReply = plc.Busy = plc.Waiting = plc.ModalPause = plc.TickGuard = true;
    plc.StatusValid = plc.ProbeMode = true;
    plc.TickCount = 3;
    plc.SendLen = 8;
  };
  busy();
  plc.ResetLinkState(100);
  EXPECT_EQ(plc.LinkResult, 100);
  EXPECT_EQ(plc.Medium, lmUDP);
  EXPECT_TRUE(plc.StatusValid);
  EXPECT_TRUE(plc.ProbeMode);
  EXPECT_FALSE(plc.AwaitingReply || plc.Busy || plc.Waiting || plc.ModalPause || plc.TickGuard);
  EXPECT_EQ(plc.TickCount + plc.SendLen, 0);

  busy();
  host.events.clear();
  plc.ResetLinkState(-1);
  EXPECT_EQ(plc.Medium, lmNone);
  EXPECT_FALSE(plc.StatusValid || plc.ProbeMode || plc.AwaitingReply);
  EXPECT_TRUE(plc.TickGuard) << "-1 leaves the tick guard";
  EXPECT_TRUE(host.events.empty()) << "the transport stays open";

  busy();
  plc.ResetLinkState(3);
  EXPECT_EQ(plc.LinkResult, 3);
  EXPECT_TRUE(plc.AwaitingReply) << "other values only store the result";
}

// ResetProgramState has to come first, since the simulator takes 0x550 from it. GoOffline then
// ends both the simulation and the connected state.
TEST_F(LinkTest, SimulatorTakesTheCpuTypeFromTheProjectImage) {
  plc.ResetProgramState(64, 0x550);
  EXPECT_TRUE(plc.StartSimulator());
  EXPECT_TRUE(plc.Simulating());
  EXPECT_TRUE(plc.Connected());
  EXPECT_EQ(plc.CPUType(), 0x550);
  EXPECT_TRUE(host.Enabled(LinkTimer::ClockSimu));
  EXPECT_TRUE(plc.GoOffline());
  EXPECT_FALSE(plc.Simulating() || plc.Connected());
}

// Leaving slave mode closes the transport first and reports the link state to the host last.
TEST_F(LinkTest, GoingOfflineFromSlaveModeClosesTheLink) {
  ASSERT_TRUE(plc.OpenTCPServer());
  plc.SlaveMode = true;
  EXPECT_TRUE(plc.GoOffline());
  EXPECT_EQ(plc.Medium, lmNone);
  EXPECT_FALSE(plc.SlaveMode);
  EXPECT_EQ(host.events, (std::vector<std::string>{"open 5", "close 5", "linkstate 1"}));
}

TEST_F(LinkTest, RestartTransportByMedium) {
  const struct {
    TLinkMedium medium;
    std::vector<std::string> events;
  } cases[] = {
      {lmSerial, {"close 1", "pause 10 at 1000", "open 1"}},
      {lmUDP, {"rebind 3", "pause 1000 at 1000"}},
      {lmTCPClient, {"close 4", "pause 200 at 1000", "close 4", "open 4", "pause 1000 at 1200"}},
      {lmTCPServer, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.medium));
    LinkTestHost h;
    TTvPLC link;
    link.SetHost(h.Host());
    // Medium is set directly, so the restart runs without a regular open. The TCP client is also
    // opened in the host, and its event is cleared before the restart.
    link.Medium = c.medium;
    if (c.medium == lmTCPClient) h.Open(lmTCPClient);
    h.events.clear();
    // For a TCP client this differs from the recovery after a bad reply: it closes twice with a
    // pause of 200 between, opens, then pauses for 1000 at 1200. A TCP server isn't touched, but
    // VerifyDue is set for it too.
    link.RestartTransport();
    EXPECT_EQ(h.events, c.events);
    EXPECT_TRUE(link.VerifyDue);
  }
}

// CmdErrors shows on panel 8 and MonitorErrors on panel 10. Panel 9 belongs to the protocol
// errors, so its text must stay.
TEST_F(LinkTest, ClearLinkCountersEmptiesOnlyTheirPanels) {
  plc.CmdErrors = 2;
  plc.MonitorErrors = 1;
  host.panels[9] = "kept";
  plc.ClearLinkCounters();
  EXPECT_EQ(plc.CmdErrors + plc.MonitorErrors, 0);
  EXPECT_EQ(host.panels[8], "");
  EXPECT_EQ(host.panels[10], "");
  EXPECT_EQ(host.panels[9], "kept");
}

}  // namespace
