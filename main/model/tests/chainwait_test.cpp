// The wait before a backup's or register file's chain, over the in-memory
// controller on a clock the test owns: a monitoring reply the controller
// holds for longer than a clock period is neither resent for nor taken as
// the chain's first reply, however many copies of its request went out;
// nor is a block's second reply taken for the next block's.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "model/OwedReplies.h"
#include "model/SysBackupAreas.h"
#include "model/TTvPLC.h"
#include "peer/FakeController.h"
#include "peer/PeerScript.h"
#include "peer/RegisterController.h"
#include "platform/Gbk.h"
#include "support/LinkTestHost.h"

namespace {

using model_test::LinkTestHost;

constexpr int kNo = 7;
constexpr uint32_t kPeriod = 1000;
// A monitoring read of R100 and the length of its reply frame.
const std::string kMonitorBody = "150101>0064";
constexpr int32_t kMonitorReplyLength = 13;
const std::string kBlock0 = "2000";            // the register file's first block
const std::string kRegBlock0 = "150140>0000";  // the system backup's first register block

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

class ChainWaitTest : public testing::Test {
 protected:
  void SetUp() override {
    host.TakeLink(plc, kPeriod);
    ASSERT_TRUE(plc.OpenSerial());
    plc.SetConnected(true);
    plc.SetCPUType(1100);
    plc.StatusValid = true;
    plc.XferMode = xmIdle;
    plc.MonitorReplyLen = kMonitorReplyLength;
    for (size_t i = 0; i < registers->regFile.size(); ++i) registers->regFile[i] = uint16_t(0x1000 + 3 * i);
    registers->initialWord = [](char area, unsigned n) {
      return uint16_t((uint8_t(area) << 8) ^ (n * 7 + 1));
    };
    // The controller holds its answers to the monitoring read for the test
    // to deliver; the held answer it still owes goes out just before its
    // answer to the chain's first request, when the test says so.
    host.controller.SetScript([this](const std::string& request) {
      peer::Answer answer = registers->Respond(request);
      const std::string body = peer::BodyOf(request);
      if (body == kMonitorBody) {
        held.push_back(answer.chunks.at(0));
        return peer::Answer{};
      }
      if (releaseBeforeChain && (body == kBlock0 || body == kRegBlock0) && !held.empty()) {
        answer.chunks.insert(answer.chunks.begin(), held.front());
        held.erase(held.begin());
        releaseBeforeChain = false;
      }
      return answer;
    });
  }

  // The monitoring read goes out as the clock's round sends it.
  void SendMonitorRead() {
    t0 = host.now;
    ASSERT_TRUE(plc.SendFrame(pjMonitor, kMonitorBody.data(), int(kMonitorBody.size())));
  }
  // From the next pump on, the oldest held answer reaches the link once the clock is at t0 + at.
  void DeliverHeldAt(uint32_t at) {
    deliveries.push_back(t0 + at);
    Arm();
  }
  void Arm() {
    host.onPump = [this] {
      while (!deliveries.empty() && host.now >= deliveries.front() && !held.empty()) {
        host.inbox.push_back(held.front());
        held.erase(held.begin());
        deliveries.erase(deliveries.begin());
      }
      if (!deliveries.empty()) Arm();
    };
  }
  // The bodies written, with the clock at each, from t0 on.
  struct Write {
    std::string body;
    uint32_t at;
  };
  std::vector<Write> Writes() const {
    std::vector<Write> out;
    for (size_t i = 0; i < host.written.size(); ++i) {
      const std::string frame = host.written[i].substr(host.written[i].find(':') + 1);
      out.push_back({peer::BodyOf(frame), host.writeTimes[i] - t0});
    }
    return out;
  }
  size_t Count(const std::string& body) const {
    const std::vector<Write> w = Writes();
    return size_t(std::count_if(w.begin(), w.end(), [&](const Write& x) { return x.body == body; }));
  }
  // When the first request of a chain (its body) went out, from t0.
  uint32_t FirstAt(const std::string& body) const {
    for (const Write& w : Writes())
      if (w.body == body) return w.at;
    ADD_FAILURE() << "no " << body;
    return 0;
  }
  // The chain's replies delivered one by one until it sends no more.
  void RunChain() {
    for (int i = 0; i < 2000 && plc.AwaitingReply && !host.inbox.empty(); ++i) host.Pump(0);
  }
  // The register file's words as the chain left them, against the controller's.
  std::string RegFileDifferences() const {
    int differ = 0;
    for (size_t i = 0; i < registers->regFile.size(); ++i)
      differ += plc.SysBackupTable[TTvPLC::kRegFileFirstCell + i] != registers->regFile[i];
    return differ == 0 ? "" : std::to_string(differ) + " words differ";
  }

  LinkTestHost host;
  TTvPLC plc;
  std::shared_ptr<peer::RegisterController> registers =
      std::make_shared<peer::RegisterController>(std::make_shared<peer::FakeController>());
  std::vector<std::string> held;
  std::vector<uint32_t> deliveries;
  bool releaseBeforeChain = false;
  uint32_t t0 = 0;
};

// The monitoring read's reply comes 2.5 periods late: the wait resends
// nothing, and the chain starts once the reply came.
TEST_F(ChainWaitTest, AFreshRequestIsNotResentAndTheChainStartsAfterItsReply) {
  SendMonitorRead();
  DeliverHeldAt(2500);
  ASSERT_TRUE(plc.StartReadRegFile());
  EXPECT_EQ(Count(kMonitorBody), 1u) << "not resent while the chain waits";
  EXPECT_GE(FirstAt(kBlock0), 2500u);
  RunChain();
  EXPECT_TRUE(plc.RegFileFinished());
  EXPECT_EQ(Count(kBlock0), 1u);
  EXPECT_EQ(RegFileDifferences(), "");
  EXPECT_EQ(plc.CmdErrors, 0);
}

// Sent, resent once, then both copies answered late: the chain starts after
// the second reply, not the first.
TEST_F(ChainWaitTest, EveryCopySentBeforeTheWaitIsAnsweredBeforeTheChainStarts) {
  SendMonitorRead();
  host.RunUntil(t0 + 2 * kPeriod);
  ASSERT_EQ(Count(kMonitorBody), 2u) << "resent at the second tick";
  DeliverHeldAt(2500);
  DeliverHeldAt(2700);
  ASSERT_TRUE(plc.StartReadRegFile());
  EXPECT_EQ(Count(kMonitorBody), 2u);
  EXPECT_GE(FirstAt(kBlock0), 2700u);
  RunChain();
  EXPECT_TRUE(plc.RegFileFinished());
  EXPECT_EQ(Count(kBlock0), 1u);
  EXPECT_EQ(RegFileDifferences(), "");
  EXPECT_EQ(plc.CmdErrors, 0) << "no reply met another request";
}

// Resent once, the first reply came, the second stays away for a whole
// period: the chain starts, and the second reply, which the controller sends
// just before its answer to the chain's first request and which echoes the
// same command, is the monitoring read's: the first register block is
// asked for once and every block lands in its place.
TEST_F(ChainWaitTest, AReplyStillOwedAfterAQuietPeriodIsTheEarlierRequests) {
  host.sysBackAreas = {SysBackArea::Registers};
  SendMonitorRead();
  host.RunUntil(t0 + 2 * kPeriod);
  ASSERT_EQ(Count(kMonitorBody), 2u);
  DeliverHeldAt(2500);
  releaseBeforeChain = true;
  ASSERT_TRUE(plc.StartReadSysToFile());
  EXPECT_GE(FirstAt(kRegBlock0), 2500 + kPeriod) << "a period of quiet after the first reply";
  EXPECT_LE(FirstAt(kRegBlock0), 2500 + kPeriod + 100);
  ASSERT_FALSE(releaseBeforeChain) << "the held reply went out before the chain's first answer";
  RunChain();
  const std::vector<Write> writes = Writes();
  EXPECT_EQ(std::count_if(writes.begin(), writes.end(),
                          [](const Write& w) { return StartsWith(w.body, "150140"); }),
            sys_backup::kNewBlocks)
      << "every register block asked for once";
  EXPECT_EQ(Count(kRegBlock0), 1u) << "block 0 was not asked for again";
  int differ = 0;
  for (unsigned r = 0; r < 3840; ++r)
    differ += plc.SysBackupTable[sys_backup::kRegCell + r] != registers->Word('>', r);
  EXPECT_EQ(differ, 0);
  EXPECT_NE(std::find(host.traceLines.begin(), host.traceLines.end(), "Reply of an earlier request"),
            host.traceLines.end());
}

// Within the register file's chain a block whose first request goes
// unanswered for two periods is asked for again: its first reply held until
// the second copy came in (both then answered, the second reply meeting the
// next block's request with the same echo), or never sent. Every block lands
// in its place, and no reply of the block is taken for the next one's; after
// the last block the second reply is not monitoring's either.
TEST_F(ChainWaitTest, ABlockAskedForTwiceLandsInItsPlaceAndNoOther) {
  struct Case {
    const char* block;
    bool lost;  // the first copy never answered
  };
  for (const Case& c : {Case{"2006", false}, Case{"2006", true}, Case{"212F", false}, Case{"2000", false}}) {
    SCOPED_TRACE(std::string(c.block) + (c.lost ? " lost" : " held"));
    std::fill(plc.SysBackupTable.begin(), plc.SysBackupTable.end(), uint16_t(0));
    host.controller.SetScript([this, c, copies = 0](const std::string& request) mutable {
      peer::Answer answer = registers->Respond(request);
      if (peer::BodyOf(request) == c.block && copies++ == 0) {
        if (!c.lost) held.push_back(answer.chunks.at(0));
        return peer::Answer{};
      }
      answer.chunks.insert(answer.chunks.begin(), held.begin(), held.end());
      held.clear();
      return answer;
    });
    const size_t before = Count(c.block);
    ASSERT_TRUE(plc.StartReadRegFile());
    for (int i = 0; i < 5000 && !plc.RegFileFinished(); ++i) host.Pump(kPeriod);
    ASSERT_TRUE(plc.RegFileFinished());
    EXPECT_EQ(Count(c.block) - before, 2u) << "asked for again";
    EXPECT_EQ(RegFileDifferences(), "");
    // Monitoring's polls after the chain are answered as their own.
    host.RunUntil(host.now + 3 * kPeriod);
    EXPECT_EQ(plc.CmdErrors, 0) << "no reply met another request";
  }
}

// A request the controller never answers: after the link's retries the
// user is asked (4303); No ends the wait and no chain starts.
TEST_F(ChainWaitTest, ARequestNeverAnsweredTakesTheLinksRule) {
  host.boxAnswer = kNo;
  SendMonitorRead();
  EXPECT_FALSE(plc.StartReadRegFile());
  EXPECT_EQ(host.boxes, std::vector<std::string>{"4302:" + Utf8ToGbk("联机发生错误,是否继续尝试联机?")});
  EXPECT_EQ(Count(kMonitorBody), 1u) << "not resent while the chain waited";
  EXPECT_EQ(Count(kBlock0), 0u);
  EXPECT_EQ(plc.LinkResult, 3);
}

// A clock that does not tick counts no retries: the wait ends after two of
// its periods all the same.
TEST_F(ChainWaitTest, AWaitWithoutTheClockEnds) {
  SendMonitorRead();
  host.SetEnabled(LinkTimer::Clock, false);
  ASSERT_TRUE(plc.StartReadRegFile());
  EXPECT_GE(FirstAt(kBlock0), 2 * kPeriod);
  EXPECT_LE(FirstAt(kBlock0), 2 * kPeriod + 100);
}

// A reply is counted against the newest copy, so that a copy never answered
// is the oldest and lost once older than its lifetime; after a fence as many
// replies as were owed then are the earlier requests', where they echo the
// same command as the request out now (a newer CPU's "15" of monitoring and
// of a backup's blocks).
TEST(OwedRepliesTest, CopiesAreAnsweredNewestFirstExpireAndStandBehindAFence) {
  constexpr uint32_t kLife = 1000;
  constexpr int kRead = 0x15;
  OwedReplies owed;
  owed.Sent(0, kRead);  // never answered
  for (uint32_t t = 10; t < 900; t += 10) {
    owed.Sent(t, kRead);
    EXPECT_FALSE(owed.Received(t + 5, kLife, kRead, kRead));
  }
  EXPECT_EQ(owed.Count(900, kLife), 1u) << "the copy of 0 is still owed";
  owed.Sent(1000, kRead);
  EXPECT_FALSE(owed.Received(1005, kLife, kRead, kRead));
  EXPECT_EQ(owed.Count(1005, kLife), 0u) << "but lost after its lifetime, though replies kept coming";

  // Two copies of a request, one reply: the chain's fence; the next reply is
  // the earlier request's, the one after it the chain's.
  owed.Sent(2000, kRead);
  owed.Sent(2100, kRead);
  EXPECT_FALSE(owed.Received(2200, kLife, kRead, kRead));
  owed.Fence(2300, kLife);
  owed.Sent(2300, kRead);
  EXPECT_TRUE(owed.Received(2400, kLife, kRead, kRead));
  EXPECT_FALSE(owed.Received(2410, kLife, kRead, kRead));
  EXPECT_EQ(owed.Count(2410, kLife), 0u);

  // What was owed at the fence but lost meanwhile takes no reply of the chain's.
  owed.Sent(3000, kRead);
  owed.Fence(3000, kLife);
  owed.Sent(4500, kRead);
  EXPECT_FALSE(owed.Received(4600, kLife, kRead, kRead)) << "the copy of 3000 was lost";
  owed.Sent(5000, kRead);
  owed.Clear();
  EXPECT_EQ(owed.Count(5000, kLife), 0u);
}

// A fence with requests of other commands behind it: a reply is a fenced
// copy's only when it echoes that copy's command. One that echoes the request
// out now is that request's, and the fenced copies are owed no more, so that
// no reply of the request out now is swallowed and the request sent again.
TEST(OwedRepliesTest, AReplyIsAFencedCopysOnlyWhenItEchoesItsCommand) {
  constexpr uint32_t kLife = 10000;
  constexpr int kBlockWrite = 0x22, kPoll = 0x02, kWrite = 0x17;
  struct Case {
    const char* name;
    int echoed;
    bool fenced;       // taken as the fenced block's reply
    size_t owedAfter;  // copies still owed after it
  };
  const Case kCases[] = {
      {"the block's late reply", kBlockWrite, true, 1},
      {"the poll's own reply", kPoll, false, 0},
      {"a reply of neither", kWrite, false, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    OwedReplies owed;
    owed.Sent(0, kBlockWrite);  // out at 取消, never answered so far
    owed.Fence(100, kLife);
    owed.Sent(200, kPoll);
    EXPECT_EQ(owed.Received(300, kLife, c.echoed, kPoll), c.fenced);
    EXPECT_EQ(owed.Count(300, kLife), c.owedAfter);
  }
  // Two fenced copies of other commands; the reply echoes the second: the
  // first was lost on its way, and the next reply is the request out now's.
  OwedReplies owed;
  owed.Sent(0, kPoll);
  owed.Sent(10, kBlockWrite);
  owed.Fence(20, kLife);
  owed.Sent(30, kWrite);
  EXPECT_TRUE(owed.Received(40, kLife, kBlockWrite, kWrite));
  EXPECT_FALSE(owed.Received(50, kLife, kWrite, kWrite));
  EXPECT_EQ(owed.Count(50, kLife), 0u);
  // A garbled reply is no fenced copy's.
  owed.Sent(60, kBlockWrite);
  owed.Fence(70, kLife);
  EXPECT_FALSE(owed.Received(80, kLife, -1, -1));
}

// The fenced copy and the request out now of one command: the echo cannot
// tell them apart, and the first reply is taken as the fenced copy's (the
// next one is the request's own). Should the fenced copy never have reached
// the controller, the request waits out its time-out and goes again.
TEST(OwedRepliesTest, WithOneCommandOnBothSidesTheFirstReplyIsTheFencedCopys) {
  constexpr uint32_t kLife = 10000;
  constexpr int kBlockWrite = 0x22;
  OwedReplies owed;
  owed.Sent(0, kBlockWrite);
  owed.Fence(100, kLife);
  owed.Sent(200, kBlockWrite);
  EXPECT_TRUE(owed.Received(300, kLife, kBlockWrite, kBlockWrite));
  EXPECT_EQ(owed.Count(300, kLife), 1u);
  EXPECT_FALSE(owed.Received(400, kLife, kBlockWrite, kBlockWrite));
  EXPECT_EQ(owed.Count(400, kLife), 0u);
}

}  // namespace
