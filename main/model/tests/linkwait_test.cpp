// Waiting, resending and reply handling of the central PLC object over the
// in-memory controller, on a clock the test owns: the wait's pump delivers the
// controller's answers and fires the main form's clock timer.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "model/TTvPLC.h"
#include "peer/PeerScript.h"
#include "platform/Gbk.h"
#include "platform/StringTable.h"
#include "support/LinkTestHost.h"

namespace {

using model_test::LinkTestHost;

// The literal is split after the STX because a hex escape runs on over all following hex digits
// and would swallow the station. The checksum C5 is the sum 02 + 30 + 31 + 30 + 32 in hex.
const std::string kStatusRequest =
    "\x02"
    "0102C5\x03";
constexpr int kYes = 6, kNo = 7;

// An answer without any reply, which leaves the request hanging until the retry rules act.
peer::Answer Silent(const std::string&) { return {}; }

class LinkWaitTest : public testing::Test {
 protected:
  // The clock ticks once in 1000 ms of the host's own time, which is why the expected times below
  // are multiples of a second.
  void SetUp() override { host.TakeLink(plc, 1000); }

  // Opening leaves its own entries in events. They are dropped so a test can look at the first and
  // last entries of what it does itself.
  bool Open(TLinkMedium medium) {
    const bool open = medium == lmSerial ? plc.OpenSerial()
                      : medium == lmUDP  ? plc.OpenUDP()
                                         : plc.OpenTCPClient();
    host.events.clear();
    return open;
  }
  bool Wait(const std::string& body) { return plc.SendAndWait(body.data(), int(body.size()), false, false); }
  // Times of the writes, from t0.
  std::vector<uint32_t> WriteTimes(uint32_t t0) const {
    std::vector<uint32_t> t;
    for (uint32_t w : host.writeTimes) t.push_back(w - t0);
    return t;
  }
  // The controller answers each request with the next reply of the list, then normally.
  void Replies(std::vector<std::string> replies) {
    // The script is a std::function and may be copied; the shared pointer makes all copies take
    // their replies from the same list.
    auto left = std::make_shared<std::vector<std::string>>(std::move(replies));
    host.controller.SetScript([left](const std::string& request) {
      if (left->empty()) return peer::Answer{{peer::ReplyTo(request, 0, "0100")}, false};
      const std::string r = left->front();
      left->erase(left->begin());
      return peer::Answer{{r}, false};
    });
  }

  // The trace ring's records from position 10: stamp, label and frame bytes.
  struct Record {
    char stamp;
    uint32_t tick = 0;  // of a 't' record
    std::string label, frame;
  };
  // Walks the ring from its first record to TracePos. A record is a stamp letter, the stamp ('T'
  // with 8 bytes, 't' with 4, low byte first), 7 characters of label and the frame up to a zero
  // byte. It holds for a ring that has not started over, since it reads in one straight run.
  std::vector<Record> Records() const {
    std::vector<Record> out;
    for (size_t at = kTraceFirstRecordPos; at < size_t(plc.TracePos);) {
      Record r;
      r.stamp = char(plc.TraceRing[at]);
      if (r.stamp == 't')
        for (int i = 0; i < 4; ++i) r.tick |= uint32_t(plc.TraceRing[at + 1 + size_t(i)]) << (8 * i);
      // The step over the stamp depends on its letter; a wrong width would shift the label and all
      // records after it.
      at += 1 + (r.stamp == 'T' ? 8 : 4);
      r.label.assign(reinterpret_cast<const char*>(&plc.TraceRing[at]), 7);
      at += 7;
      while (plc.TraceRing[at] != 0) r.frame += char(plc.TraceRing[at++]);
      ++at;
      out.push_back(r);
    }
    return out;
  }

  // Declared before plc so that it is destroyed after it: the link works through this host for as
  // long as it exists.
  LinkTestHost host;
  TTvPLC plc;
};

// A controller that never answers: resent on ticks 2-5 (a TCP client on every
// third), then the wait asks just after 5 s; No goes offline.
TEST_F(LinkWaitTest, UnansweredRequestIsResentThenTheUserIsAsked) {
  const struct {
    TLinkMedium medium;
    std::vector<uint32_t> writes;
  } cases[] = {
      {lmSerial, {0, 2000, 3000, 4000, 5000}},
      {lmUDP, {0, 2000, 3000, 4000, 5000}},
      {lmTCPClient, {0, 2000, 5000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.medium));
    // A fresh host and link for each medium, so clock, boxes and recorded writes start empty.
    LinkTestHost h;
    TTvPLC link;
    link.SetHost(h.Host());
    h.Attach(link);
    h.SetInterval(LinkTimer::Clock, 1000);
    h.SetEnabled(LinkTimer::Clock, true);
    h.controller.SetScript(Silent);
    h.boxAnswer = kNo;
    ASSERT_TRUE(c.medium == lmSerial ? link.OpenSerial()
                : c.medium == lmUDP  ? link.OpenUDP()
                                     : link.OpenTCPClient());
    const uint32_t t0 = h.now;
    EXPECT_FALSE(link.SendAndWait("02", 2, false, false));
    std::vector<uint32_t> times;
    for (uint32_t w : h.writeTimes) times.push_back(w - t0);
    EXPECT_EQ(times, c.writes);
    ASSERT_EQ(h.boxes, std::vector<std::string>{"4302:" + Utf8ToGbk("联机发生错误*,是否继续尝试联机?")});
    // The wait notices the limit between two pumps, so the box may come up to 50 ms late but not
    // at 5 s or earlier.
    EXPECT_GT(h.boxTimes[0] - t0, 5000u);
    EXPECT_LE(h.boxTimes[0] - t0, 5050u);
    EXPECT_EQ(link.LinkResult, 3);
    EXPECT_FALSE(link.Busy || link.Waiting || link.AwaitingReply);
    EXPECT_EQ(h.events.back(), "offline");
  }
}

// The first wait writes at 0, 2, 3, 4 and 5 seconds, so w[5] is the first write after the Yes. It
// has to come a full second after the box, once the transport has been bound again.
TEST_F(LinkWaitTest, YesRestartsTheTransportAndWaitsAnotherFiveSeconds) {
  ASSERT_TRUE(Open(lmUDP));
  host.controller.SetScript(Silent);
  host.boxAnswers = {kYes, kNo};
  const uint32_t t0 = host.now;
  EXPECT_FALSE(Wait("02"));
  ASSERT_EQ(host.boxes.size(), 2u);
  const uint32_t firstBox = host.boxTimes[0] - t0;
  EXPECT_EQ(host.events[0], "rebind 3");
  EXPECT_TRUE(plc.VerifyDue);
  const std::vector<uint32_t> w = WriteTimes(t0);
  ASSERT_GE(w.size(), 6u);
  EXPECT_EQ(w[5], firstBox + 1000) << "the frame again after the rebind's pause";
  EXPECT_GT(host.boxTimes[1] - host.boxTimes[0], 5000u) << "a new base";
  for (const std::string& f : host.Written(lmUDP)) EXPECT_EQ(f, kStatusRequest);
}

// The clock's tick comes while the wait's Yes restarts the transport: past
// its retries it asks too, and Yes sends the request again. That copy is the
// only one on the new transport: the wait sends none more, so a request the
// controller acts on is acted on once, and no second reply is left over.
TEST_F(LinkWaitTest, TheClocksRetryDuringTheWaitsRestartIsTheOnlyCopySent) {
  ASSERT_TRUE(Open(lmTCPClient));
  auto copies = std::make_shared<int>(0);
  host.controller.SetScript([copies](const std::string& request) {
    // A TCP client has written at 0, 2 and 5 s before the wait asks, which makes three copies
    // without an answer. The fourth gets one.
    if (++*copies <= 3) return peer::Answer{};
    return peer::Answer{{peer::ReplyTo(request, 0, "")}, false};
  });
  host.boxAnswer = kYes;
  // Calling the tick from inside the pause puts the clock's retry in the middle of the wait's
  // restart. The two texts tell the askers apart: the wait's has an asterisk, the clock's has
  // none.
  host.onPause = [this] { plc.OnClockTick(); };
  EXPECT_TRUE(Wait("02"));
  EXPECT_EQ(host.boxes, (std::vector<std::string>{"4302:" + Utf8ToGbk("联机发生错误*,是否继续尝试联机?"),
                                                  "4302:" + Utf8ToGbk("联机发生错误,是否继续尝试联机?")}));
  EXPECT_EQ(host.Written(lmTCPClient).size(), 4u) << "three unanswered copies and the clock's retry";
  EXPECT_EQ(*copies, 4);
  EXPECT_FALSE(plc.Busy || plc.Waiting || plc.AwaitingReply);
  EXPECT_EQ(plc.LinkResult, 0);
}

TEST_F(LinkWaitTest, StallMidFrameTimesOutAndTracesThePartialReply) {
  ASSERT_TRUE(Open(lmSerial));
  host.controller.SetScript([](const std::string& request) {
    // Five characters are the STX, the station and the command. The frame has begun but lacks its
    // end, so the wait must treat it as no reply and still put it into the trace.
    return peer::Answer{{peer::ReplyTo(request, 0, "0100").substr(0, 5)}, false};
  });
  host.boxAnswer = kNo;
  EXPECT_FALSE(Wait("02"));
  EXPECT_EQ(host.boxes, std::vector<std::string>{"4302:" + Utf8ToGbk("联机发生错误*,是否继续尝试联机?")});
  int sendT = 0, recvT = 0;
  for (const Record& r : Records()) {
    // The last two characters of a label give the kind of failure, and the first one tells sent
    // from received.
    if (r.label.substr(5) != "-T") continue;
    if (r.label[0] == 'S') {
      ++sendT;
      EXPECT_EQ(r.frame, kStatusRequest);
    } else {
      ++recvT;
      EXPECT_EQ(r.frame, std::string("\x02") + "0102");
    }
  }
  EXPECT_EQ(sendT, 1);
  EXPECT_EQ(recvT, 1);
}

// Nobody waits here, so the clock alone finds the request overdue, on the sixth tick.
TEST_F(LinkWaitTest, RequestWithoutWaitIsAskedAboutAfterRetryTicks) {
  ASSERT_TRUE(Open(lmTCPClient));
  host.controller.SetScript(Silent);
  host.boxAnswer = kYes;
  const uint32_t t0 = host.now;
  ASSERT_TRUE(plc.SendFrame(pjPlain, "02", 2));
  host.RunUntil(t0 + 6000);
  ASSERT_EQ(host.boxes, std::vector<std::string>{"4302:" + Utf8ToGbk("联机发生错误,是否继续尝试联机?")});
  EXPECT_EQ(host.boxTimes[0] - t0, 6000u);
  // The host's clock stood at 1000 when the request went out, so 7000 is 6 s later. The two pauses
  // of 200 and 1000 ms put the repeated frame at 7200 ms after the start.
  EXPECT_EQ(host.events, (std::vector<std::string>{"close 4", "pause 200 at 7000", "close 4", "open 4",
                                                   "pause 1000 at 7200"}));
  EXPECT_EQ(host.Written(lmTCPClient).back(), kStatusRequest) << "the same frame on the new connection";
  EXPECT_EQ(host.writeTimes.back() - t0, 7200u);
  EXPECT_TRUE(plc.VerifyDue);
  EXPECT_FALSE(plc.MonitorPaused);
}

TEST_F(LinkWaitTest, NoAfterRetryTicksGoesOffline) {
  ASSERT_TRUE(Open(lmSerial));
  host.controller.SetScript(Silent);
  host.boxAnswer = kNo;
  // Set by hand so that the check below can see it being cleared.
  plc.StatusValid = true;
  plc.SendFrame(pjPlain, "02", 2);
  host.RunUntil(host.now + 6000);
  EXPECT_EQ(plc.LinkResult, 3);
  EXPECT_FALSE(plc.StatusValid || plc.AwaitingReply);
  EXPECT_EQ(host.events.back(), "offline");
}

TEST_F(LinkWaitTest, ThreeTimeOutsOfOneFrameAreTracedOnce) {
  ASSERT_TRUE(Open(lmSerial));
  host.controller.SetScript(Silent);
  // Two Yes answers make the same request time out three times. The trace must take up the failure
  // at the first and not again for the repeats.
  host.boxAnswers = {kYes, kYes, kNo};
  EXPECT_FALSE(Wait("02"));
  ASSERT_EQ(host.boxes.size(), 3u);
  int timedOut = 0;
  for (const Record& r : Records()) timedOut += r.label.substr(5) == "-T" && r.label[0] == 'S';
  EXPECT_EQ(timedOut, 1);
}

TEST_F(LinkWaitTest, ErrorDigitSixWarnsAndTheStepDoesNotRun) {
  ASSERT_TRUE(Open(lmSerial));
  int steps = 0;
  plc.JobSteps[pjPlain] = [&] { return ++steps; };
  // The reply repeats command 02 and carries 6 as its error digit. The next request finds the list
  // empty and gets a normal answer, for which the step does run.
  Replies({peer::Frame(1, "026")});
  EXPECT_FALSE(Wait("02")) << "a refused request is no success";
  EXPECT_EQ(host.boxes, std::vector<std::string>{"5000:" + Utf8ToGbk("不合法 程序密码 或 PLC ID")});
  EXPECT_EQ(LoadStrUtf8(5006), "不合法 程序密码 或 PLC ID");
  EXPECT_EQ(steps, 0);
  EXPECT_FALSE(plc.ModalPause);
  EXPECT_TRUE(Wait("02"));
  EXPECT_EQ(steps, 1);
}

// Three ways come out of the table. Digit 1 drops the step without a word and returns 0. Digits 8,
// C, D and F return 1 and still run the step. The rest return 1, skip the step and show the text
// numbered 5000 plus the digit.
TEST_F(LinkWaitTest, ErrorDigitsByTheirHandling) {
  const struct {
    int digit;
    int result;
    bool stepRuns;
    int box;  // 0: none
  } cases[] = {
      {1, 0, false, 0}, {8, 1, true, 0},     {12, 1, true, 0},    {13, 1, true, 0},
      {15, 1, true, 0}, {5, 1, false, 5005}, {2, 1, false, 5002}, {14, 1, false, 5014},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.digit);
    LinkTestHost h;
    TTvPLC link;
    link.SetHost(h.Host());
    ASSERT_TRUE(link.OpenSerial());
    int steps = 0;
    link.JobSteps[3] = [&] { return ++steps; };
    link.SendFrame(3, "02", 2);
    // Indexing the literal turns the number into its hex digit, so 12 becomes C.
    const std::string reply = peer::Frame(1, std::string("02") + "0123456789ABCDEF"[c.digit] + "0100");
    EXPECT_EQ(link.RecvData(reinterpret_cast<const uint8_t*>(reply.data()), int(reply.size())), c.result);
    EXPECT_EQ(steps, c.stepRuns ? 1 : 0);
    if (c.box == 0) {
      EXPECT_TRUE(h.boxes.empty());
    } else {
      EXPECT_EQ(h.boxes, std::vector<std::string>{"5000:" + LoadStr(c.box)});
    }
    // A checksum error also starts the run flag timer with a short interval of 100 ms.
    if (c.digit == 5) {
      EXPECT_EQ(h.Interval(LinkTimer::CheckRunFlag), 100u);
      EXPECT_TRUE(h.Enabled(LinkTimer::CheckRunFlag));
    }
  }
  EXPECT_EQ(LoadStrUtf8(5005), "Ladder Checksum 错误");
}

TEST_F(LinkWaitTest, NestedWaitBeepsAndSendsNothing) {
  ASSERT_TRUE(Open(lmSerial));
  // Starts as true so that the test also fails when the hook below does not run.
  bool nested = true;
  size_t writesBefore = 0;
  host.onPump = [&] {
    writesBefore = host.written.size();
    nested = plc.SendAndWait("36", 2, false, false);
  };
  host.controller.SetScript(Silent);
  host.boxAnswer = kNo;
  Wait("02");
  EXPECT_FALSE(nested);
  EXPECT_EQ(host.events.front(), "beep");
  EXPECT_EQ(host.Written(lmSerial).front(), kStatusRequest);
  EXPECT_EQ(writesBefore, 1u) << "nothing sent by the nested call";
}

// After a clear the controller may well stay silent, so this request gets neither the retries nor
// the question of an ordinary one. The link's state is dropped on tick 2 with result -1.
TEST_F(LinkWaitTest, UnansweredClearAllEndsTheLinkQuietly) {
  ASSERT_TRUE(Open(lmUDP));
  plc.SetCPUType(0x400);
  plc.StatusValid = true;
  host.controller.SetScript(Silent);
  const uint32_t t0 = host.now;
  EXPECT_FALSE(Wait("1FFFFF"));
  EXPECT_EQ(host.now - t0, 2000u) << "the second tick";
  EXPECT_EQ(plc.Medium, lmNone);
  EXPECT_EQ(plc.LinkResult, -1);
  EXPECT_FALSE(plc.StatusValid);
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_TRUE(host.events.empty()) << "the transport stays open";
}

TEST_F(LinkWaitTest, IdleLinkPollsTheStatusOnEveryTick) {
  ASSERT_TRUE(Open(lmTCPClient));
  // In the idle mode a free link asks for the status by itself. 3500 ms hold three ticks, and each
  // request is answered before the next, so the count of replies is 3 too.
  plc.XferMode = xmIdle;
  const uint32_t t0 = host.now;
  host.RunUntil(t0 + 3500);
  EXPECT_EQ(host.Written(lmTCPClient), std::vector<std::string>(3, kStatusRequest));
  EXPECT_EQ(WriteTimes(t0), (std::vector<uint32_t>{1000, 2000, 3000}));
  EXPECT_EQ(plc.Job, pjMonitor);
  EXPECT_EQ(plc.RecvTotal, 3);
}

TEST_F(LinkWaitTest, ModalPauseHoldsTheTickCount) {
  ASSERT_TRUE(Open(lmSerial));
  plc.SendFrame(pjPlain, "02", 2);
  // While the pause is on, a tick sets the count back to zero, so time spent in front of a dialog
  // does not use up the retries. Afterwards counting starts afresh at 1.
  plc.ModalPause = true;
  plc.TickCount = 3;
  plc.OnClockTick();
  EXPECT_EQ(plc.TickCount, 0);
  plc.ModalPause = false;
  plc.OnClockTick();
  EXPECT_EQ(plc.TickCount, 1);
  EXPECT_EQ(host.panels[7], "01");
  EXPECT_TRUE(plc.VerifyDue);
}

TEST_F(LinkWaitTest, StationReplyAndShortSysInfoReply) {
  ASSERT_TRUE(Open(lmSerial));
  // Station 01, command 36, error digit 0, then 07 as the station and 63 as the checksum. The 7
  // must come from the reply data and not from the station in the head.
  Replies(
      {"\x02"
       "013600763\x03"});
  EXPECT_TRUE(Wait("36"));
  EXPECT_EQ(plc.PLCStationReply, 7);

  // Too short to be read as system information although its frame is valid. It is treated like a
  // faulty reply: the panel shows a v and the request goes out again, the third write after 36 and
  // 2A.
  Replies({peer::Frame(1, "2A004")});  // 11 bytes
  plc.SendFrame(pjPlain, "2A", 2);
  host.Deliver(plc, 1);
  EXPECT_EQ(host.panels[7], "01v");
  EXPECT_EQ(host.Written(lmSerial).back(), peer::Frame(1, "2A"));
  EXPECT_EQ(host.Written(lmSerial).size(), 3u) << "resent";
}

// Replies to "2A" checked against the project.
TEST_F(LinkWaitTest, SystemInformationAgainstTheProject) {
  // In the replies the digit after 2A0 gives the class and the next two the version. 41 falls
  // short of a required 0x420, so the user is asked. A Yes leaves a positive link result, 1 for
  // the class and 2 for the version. A No brings a second message and -1.
  const struct {
    const char* name;
    uint8_t job, mode;
    uint16_t projectOS, required;
    uint8_t projectClass;
    std::string reply;
    int answer;
    std::vector<int> boxes;
    int linkResult;
  } cases[] = {
      {"OSTooOld",
       2,
       0,
       0x400,
       0,
       16,
       "\x02"
       "012A00269E\x03",
       kYes,
       {1175},
       -1},
      {"OtherFamily",
       0,
       3,
       0x400,
       0,
       16,
       "\x02"
       "012A0155A1\x03",
       kYes,
       {1071},
       -1},
      {"OtherClassYes", 0, 3, 0x400, 0, 16, peer::Frame(1, "2A0140"), kYes, {1170}, 1},
      {"OtherClassNo", 0, 3, 0x400, 0, 16, peer::Frame(1, "2A0140"), kNo, {1170, 1172}, -1},
      {"NewerOSNeededYes", 0, 3, 0x400, 0x420, 16, peer::Frame(1, "2A0041"), kYes, {1171}, 2},
      {"NewerOSNeededNo", 0, 3, 0x400, 0x420, 16, peer::Frame(1, "2A0041"), kNo, {1171, 1173}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LinkTestHost h;
    TTvPLC link;
    link.SetHost(h.Host());
    link.ResetProgramState(c.projectClass, c.projectOS);
    ASSERT_TRUE(link.OpenSerial());
    link.XferMode = c.mode;
    link.RequiredOSVersion = c.required;
    h.boxAnswer = c.answer;
    link.SendFrame(c.job, "2A", 2);
    EXPECT_EQ(link.RecvData(reinterpret_cast<const uint8_t*>(c.reply.data()), int(c.reply.size())), 0);
    // Finds the string ids behind the shown texts. The caption up to the colon is cut off, and a
    // text counts as a match when it begins with the string's part before its first percent sign,
    // because what follows is filled in at run time.
    std::vector<int> ids;
    for (const std::string& b : h.boxes)
      for (int id : {1071, 1170, 1171, 1172, 1173, 1175})
        if (b.substr(b.find(':') + 1).find(LoadStr(id).substr(0, LoadStr(id).find('%'))) == 0)
          ids.push_back(id);
    EXPECT_EQ(ids, c.boxes);
    EXPECT_EQ(link.LinkResult, c.linkResult);
    if (std::string(c.name) == "OtherFamily") {
      EXPECT_EQ(h.boxes[0].substr(0, 5), "4509:");
    }
  }
}

TEST_F(LinkWaitTest, TransferStepsWaitWhileASendAndWaitOwnsTheLink) {
  ASSERT_TRUE(Open(lmSerial));
  int steps = 0;
  plc.JobSteps[3] = [&] { return ++steps; };
  const std::string reply = peer::ReplyTo(kStatusRequest, 0, "0100");
  // One pass with Busy set and one with Waiting set: either of them alone must hold the step back.
  for (bool busy : {true, false}) {
    plc.SendFrame(3, "02", 2);
    plc.Busy = busy;
    plc.Waiting = !busy;
    plc.RecvData(reinterpret_cast<const uint8_t*>(reply.data()), int(reply.size()));
  }
  EXPECT_EQ(steps, 0);
  // The reply that ran no step is noted in this flag.
  EXPECT_TRUE(plc.IdleSeen);
  plc.Busy = plc.Waiting = false;
  plc.SendFrame(3, "02", 2);
  plc.RecvData(reinterpret_cast<const uint8_t*>(reply.data()), int(reply.size()));
  EXPECT_EQ(steps, 1);
}

TEST_F(LinkWaitTest, ProbeGivesUpAfterItsLimit) {
  ASSERT_TRUE(Open(lmSerial));
  host.controller.SetScript(Silent);
  // Two retries after the first write make three frames. A probe ends by itself on the tick after
  // its last retry, without a question to the user, and leaves probe mode.
  plc.ProbeRetry = 2;
  const uint32_t t0 = host.now;
  EXPECT_FALSE(plc.SendProbe(true, "2A", 2, false, false));
  EXPECT_EQ(host.Written(lmSerial).size(), 3u);
  EXPECT_EQ(host.now - t0, 3000u) << "gives up on tick 3";
  EXPECT_EQ(plc.LinkResult, -1);
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_FALSE(plc.ProbeMode);
}

TEST_F(LinkWaitTest, ProbeNoteNoiseButStillAnswers) {
  ASSERT_TRUE(Open(lmSerial));
  host.controller.SetScript([](const std::string& request) {
    // The stray text comes in ahead of a good frame. It must be remembered as noise but not spoil
    // the answer that follows.
    return peer::Answer{{"junk", peer::ReplyTo(request, 0, "0260")}, false};
  });
  EXPECT_TRUE(plc.SendProbe(true, "2A", 2, false, false));
  EXPECT_TRUE(plc.ProbeNoise);
}

TEST_F(LinkWaitTest, CloseRequestIsSentAndTracedWithDateStamps) {
  ASSERT_TRUE(Open(lmSerial));
  plc.SetCPUType(0x400);
  plc.StatusValid = true;
  const uint32_t t0 = host.now;
  EXPECT_TRUE(plc.CloseLink());
  ASSERT_EQ(host.Written(lmSerial).size(), 1u);
  // Command 3F, written as 33 46, with the checksum DC as 44 43: 02 + 30 + 31 + 33 + 46 is DC in
  // hex.
  EXPECT_EQ(peer::Hex(host.Written(lmSerial)[0]), "02 30 31 33 46 44 43 03");
  EXPECT_EQ(host.writeTimes[0] - t0, 100u);
  const std::vector<Record> r = Records();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].stamp, 'T');
  EXPECT_EQ(r[0].label, "S0001  ");
  EXPECT_EQ(r[1].stamp, 'T');
  EXPECT_EQ(r[1].label, "R0001  ");
  double days = 0;
  // Copied byte by byte because the number starts one past the stamp letter, where a double need
  // not be aligned.
  std::memcpy(&days, &plc.TraceRing[kTraceFirstRecordPos + 1], 8);
  EXPECT_GT(days, 45000.0) << "days since 30 December 1899";

  LinkTestHost h;
  TTvPLC older;
  older.SetHost(h.Host());
  older.OpenSerial();
  // 0x3F0 lies below the 0x400 used above, and the close then goes without a request although the
  // status is valid.
  older.SetCPUType(0x3F0);
  older.StatusValid = true;
  older.CloseLink();
  EXPECT_TRUE(h.written.empty()) << "no close request to an older CPU";
}

TEST_F(LinkWaitTest, WrongEchoTracesTheExchangesAroundIt) {
  ASSERT_TRUE(Open(lmSerial));
  host.EchoWrongToTheSecondRequest();
  EXPECT_TRUE(Wait("02"));
  EXPECT_TRUE(Wait("02"));
  std::vector<std::string> labels;
  for (const Record& r : Records()) labels.push_back(r.label);
  // Numbers run on over all exchanges, repeats included. The refused second exchange is traced
  // with -E between its good neighbours, and its repeat becomes number 3.
  EXPECT_EQ(labels,
            (std::vector<std::string>{"S0001  ", "R0001  ", "S0002-E", "R0002-E", "S0003  ", "R0003  "}));
  // The wrong echo itself: command 00 where 02 was asked. Its checksum B4 is right, so the echo
  // alone is what gets it refused.
  EXPECT_EQ(Records()[3].frame,
            "\x02"
            "010000100B4\x03");
}

// A failure is stamped when it is found, not when its frame went out; a
// failed close request is stamped like any other failure, with a tick.
TEST_F(LinkWaitTest, FailuresAreStampedWhenFoundWithATick) {
  ASSERT_TRUE(Open(lmSerial));
  host.EchoWrongToTheSecondRequest();
  EXPECT_TRUE(Wait("02"));
  const uint32_t sent = host.now;
  // Moves the clock on between sending and receiving, so that the two possible stamps differ by
  // 300 ms.
  host.onPump = [this] { host.now += 300; };
  EXPECT_TRUE(Wait("02"));
  const std::vector<Record> r = Records();
  ASSERT_GE(r.size(), 4u);
  EXPECT_EQ(r[2].label, "S0002-E");
  EXPECT_EQ(r[2].stamp, 't');
  EXPECT_EQ(r[2].tick, sent + 300) << "when the reply was refused";
  EXPECT_EQ(r[3].label, "R0002-E");
  EXPECT_EQ(r[3].tick, sent + 300);

  host.controller.SetScript(Silent);
  // The close request gets a date stamp when it goes out. The two calls after it record it as
  // failed, and those records must have the short tick stamp.
  plc.SendFrame(pjPlain, "3F", 2);
  ASSERT_EQ(Records().back().stamp, 'T') << "the close request itself";
  plc.TraceSend(true, false);
  plc.TraceRecv(true, false);
  const std::vector<Record> after = Records();
  EXPECT_EQ(after[after.size() - 2].label.substr(5), "-E");
  EXPECT_EQ(after[after.size() - 2].stamp, 't');
  EXPECT_EQ(after.back().label.substr(5), "-E");
  EXPECT_EQ(after.back().stamp, 't');
}

TEST_F(LinkWaitTest, ARecordThatWouldPassTheEndStartsAt10) {
  ASSERT_TRUE(Open(lmSerial));
  host.controller.SetScript(Silent);
  // Ten bytes are left, but the record needs 1 + 4 + 7 + 8 + 1 = 21: letter, tick, label, the 8
  // characters of the frame and the closing zero. It must therefore be put at the first position
  // whole, not split over the end.
  plc.TracePos = int32_t(kLinkTraceBytes) - 10;
  plc.SendFrame(pjPlain, "02", 2);
  plc.TraceSend(true, false);
  EXPECT_EQ(plc.TraceRing[kTraceFirstRecordPos], 't');
  EXPECT_EQ(plc.TracePos, kTraceFirstRecordPos + 1 + 4 + 7 + 8 + 1);
}

}  // namespace
