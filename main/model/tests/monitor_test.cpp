// The monitoring cycle against a controller on 127.0.0.1: requests packed
// from the monitored references, replies decoded into the element table, the
// end of a round, and the replies to plain requests.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/TTvPLC.h"
#include "model/TextFormat.h"
#include "support/RegisterFixture.h"

namespace {

using model_test::RegisterTest;
using List = std::vector<std::string>;

constexpr size_t kR0 = 4096;

class MonitorTest : public RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    Online(1100);
    // The link's clock period is an hour: the status is asked at a tick only
    // (the link going online took a while of the test's clock).
    link.SetInterval(LinkTimer::Clock, kHour);
  }
  static constexpr uint32_t kHour = 3600000;
  void TearDown() override {
    plc.RemoveMonitorList(&refs);
    RegisterTest::TearDown();
  }
  // R0-R<count - 1> monitored; the controller's R<n> holds 0x1000 + n.
  void MonitorRegisters(int count) {
    for (int i = 0; i < count; ++i) {
      refs.Add(Format("R%d", i));
      registers->SetWord('>', unsigned(i), uint16_t(0x1000 + i));
    }
    plc.AddMonitorList(&refs);
  }
  static std::string Groups(int from, int to) {
    std::string s;
    for (int i = from; i <= to; ++i) s += Format("01>%04X", i);
    return s;
  }
  // The request as it was framed, and its reply as the controller gives it.
  void Decode(const std::string& request, const std::string& data) {
    ASSERT_TRUE(plc.BuildFrame(pjMonitor, request.data(), int(request.size())));
    std::memcpy(plc.LastSent, plc.SendBuf, size_t(plc.SendLen));
    plc.LastSentLen = plc.SendLen;
    const std::string reply =
        peer::ReplyTo(std::string(reinterpret_cast<char*>(plc.SendBuf), size_t(plc.SendLen)), 0, data);
    std::memcpy(plc.RecvBuf, reply.data(), reply.size());
    plc.RecvLen = int32_t(reply.size());
  }

  TStringList refs;
};

TEST_F(MonitorTest, ARoundOfFortyRegistersTakesThreeRequests) {
  MonitorRegisters(40);
  ASSERT_TRUE(plc.SendMonitorRequest());
  EXPECT_EQ(plc.MonitorReplyLen, 73);
  Exchange();
  EXPECT_EQ(plc.MonitorReplyLen, 77) << "the same length twice in a row takes one group more";
  Exchange();
  EXPECT_TRUE(plc.MonitorWrapped);
  EXPECT_EQ(link.roundsDone, 0);
  Exchange();
  EXPECT_EQ(link.roundsDone, 1) << "the reply to the request that took the last reference ends the round";
  EXPECT_FALSE(plc.MonitorWrapped);
  EXPECT_EQ(Sent(4), (List{"1510" + Groups(0, 15), "1511" + Groups(16, 31) + Groups(31, 31),
                           "1510" + Groups(32, 39) + Groups(0, 7), "1511" + Groups(8, 23) + Groups(23, 23)}));
  for (int i = 0; i < 40; ++i) ASSERT_EQ(plc.ElementStatusTable[kR0 + size_t(i)], 0x1000 + i) << "R" << i;
  EXPECT_EQ(plc.Job, pjMonitor);
}

TEST_F(MonitorTest, AnEmptyListPollsTheStatus) {
  plc.XferMode = xmIdle;
  ASSERT_TRUE(plc.SendMonitorRequest());
  Exchange();
  EXPECT_FALSE(plc.AwaitingReply) << "the status reply sends nothing more";
  plc.OnClockTick();
  EXPECT_EQ(plc.Job, pjMonitor);
  Exchange();
  EXPECT_EQ(Sent(2), (List{"02", "02"}));
  EXPECT_FALSE(plc.AwaitingReply);
}

TEST_F(MonitorTest, AReplyOfTheWrongLengthIsCountedAndAskedAgain) {
  MonitorRegisters(4);
  registers->extraDigits = "0000";
  ASSERT_TRUE(plc.SendMonitorRequest());
  Exchange();
  EXPECT_EQ(link.panels[10], "M1");
  EXPECT_EQ(plc.ElementStatusTable[kR0], 0) << "not decoded";
  Exchange();
  EXPECT_EQ(Sent(3), (List{"1504" + Groups(0, 3), "1504" + Groups(0, 3), "1504" + Groups(0, 3)}));
  EXPECT_EQ(plc.ElementStatusTable[kR0 + 3], 0x1003);
}

TEST_F(MonitorTest, AfterATickTheNextRequestPollsTheStatus) {
  MonitorRegisters(4);
  // The tick comes while a request is out: the program is verified first.
  controller->mirror = plc.ProjectMem->Image;
  ASSERT_TRUE(plc.SendMonitorRequest());
  plc.OnClockTick();
  Exchange();
  ASSERT_FALSE(plc.VerifyDue);
  Exchange();  // the status poll's reply; the cycle goes on
  const std::string next = "1504" + Groups(0, 3);
  const List bodies = SentUntil([&](const List& b) { return b.size() > 1 && b.back() == next; });
  ASSERT_GE(bodies.size(), 5u);
  EXPECT_EQ(bodies.front(), next);
  EXPECT_EQ(bodies[1], "00") << "the verification reads the status first";
  for (size_t i = 2; i + 2 < bodies.size(); ++i) EXPECT_EQ(bodies[i].substr(0, 2), "11") << bodies[i];
  EXPECT_EQ(bodies[bodies.size() - 2], "02");
  EXPECT_EQ(bodies.back(), next);
  EXPECT_TRUE(link.boxes.empty());
}

// Every request restarts the link's clock, so a round that never pauses
// sees no tick: once a whole period passed since the status was last asked,
// the next request asks it all the same, and the round goes on after it.
TEST_F(MonitorTest, AMonitoringThatNeverPausesAsksTheStatusOncePerPeriod) {
  MonitorRegisters(4);
  plc.StatusPollDue = true;
  ASSERT_TRUE(plc.SendMonitorRequest());
  Exchange();
  Exchange();
  link.now += kHour - 1;
  Exchange();
  link.now += 1;
  Exchange();
  Exchange();
  const std::string round = "1504" + Groups(0, 3);
  EXPECT_EQ(Sent(6), (List{"02", round, round, round, "02", round}));
  EXPECT_TRUE(link.ticks.empty()) << "no tick came";
}

TEST_F(MonitorTest, RepliesAreDecodedByTheElementsType) {
  struct Cell {
    size_t addr;
    uint16_t value;
  };
  struct Case {
    const char* name;
    std::string request, data;
    std::vector<Cell> cells;
  };
  const Case cases[] = {
      // X0-X15 as a word group with its disabled flags inverted.
      {"word group with flags",
       "150101"
       "40000",
       "0005FFFB",
       {{0, 0x01}, {1, 0}, {2, 0x11}, {3, 0}}},
      {"32-bit register", "150101~0064", "12345678", {{kR0 + 100, 0x5678}, {kR0 + 101, 0x1234}}},
      {"32-bit counter", "150101|0000", "AABBCCDD", {{15696, 0xCCDD}, {15697, 0xAABB}}},
      {"run of registers", "150103>0010", "000100020003", {{kR0 + 16, 1}, {kR0 + 17, 2}, {kR0 + 18, 3}}},
      {"timer value", "150101;0005", "0042", {{15245, 0x42}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plc.ClearElementStatus();
    Decode(c.request, c.data);
    EXPECT_TRUE(plc.ParseMonitorReply(true, plc.ElementStatusTable.data(), plc.ElementStatusTable.size(),
                                      true, false, 0));
    for (const Cell& cell : c.cells) EXPECT_EQ(plc.ElementStatusTable[cell.addr], cell.value) << cell.addr;
  }
  EXPECT_TRUE(link.messages.empty());

  // Relative to a base, raw: a 32-bit value's words as they come.
  std::vector<uint16_t> table(300, 0);
  Decode("150101~0064", "12345678");
  EXPECT_TRUE(plc.ParseMonitorReply(false, table.data(), table.size(), false, true, kR0));
  EXPECT_EQ(table[100], 0x1234);
  EXPECT_EQ(table[101], 0x5678);
  // A cell past the table is an error, not a write.
  EXPECT_FALSE(plc.ParseMonitorReply(false, table.data(), 101, false, true, kR0));
}

TEST_F(MonitorTest, DecodeErrorsAreShownOncePerTransferStart) {
  plc.ClearElementStatus();
  Decode("150102>0010", "00070008FFFF");
  EXPECT_FALSE(plc.ParseMonitorReply(true, plc.ElementStatusTable.data(), plc.ElementStatusTable.size(), true,
                                     false, 0));
  EXPECT_EQ(link.messages, std::vector<AnsiString>{"Monitting Error: Receive data length is too long"});
  EXPECT_EQ(plc.ElementStatusTable[kR0 + 16], 7) << "values before the error stay";
  EXPECT_EQ(plc.ElementStatusTable[kR0 + 17], 8);

  Decode("150102>0010", "0007");
  EXPECT_FALSE(plc.ParseMonitorReply(true, plc.ElementStatusTable.data(), plc.ElementStatusTable.size(), true,
                                     false, 0));
  EXPECT_EQ(link.messages.size(), 1u) << "one message until the next transfer starts";

  plc.MonitorErrorShown = false;
  Decode("150102>0010", "0007");
  EXPECT_FALSE(plc.ParseMonitorReply(true, plc.ElementStatusTable.data(), plc.ElementStatusTable.size(), true,
                                     false, 0));
  ASSERT_EQ(link.messages.size(), 2u);
  EXPECT_EQ(link.messages[1], "Monitting Error!!:R17");

  // A reply to a request that is no longer the one last sent shows nothing.
  plc.MonitorErrorShown = false;
  Decode("150101>0010", "00070008");
  plc.LastSent[3] = '0';
  EXPECT_FALSE(plc.ParseMonitorReply(true, plc.ElementStatusTable.data(), plc.ElementStatusTable.size(), true,
                                     false, 0));
  EXPECT_EQ(link.messages.size(), 2u);
  EXPECT_FALSE(plc.MonitorErrorShown);
}

TEST_F(MonitorTest, PlainRepliesLeaveTheirDataForTheCaller) {
  struct Case {
    const char* name;
    std::string request, data;
    std::vector<uint16_t> words;
  };
  const Case cases[] = {
      {"byte read",
       "115A3C1020"
       "0100",
       "A1B2C3",
       {0xB2A1, 0x00C3}},
      {"word read",
       "115A3C1021"
       "0100",
       "A1B2C3D4",
       {0xA1B2, 0xC3D4}},
      {"run read", "3002R0010", "00110022", {0x0011, 0x0022}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plc.ReplyWordBuffer.fill(0);
    Decode(c.request, c.data);
    EXPECT_EQ(plc.OnPlainReply(), 1);
    ASSERT_EQ(plc.ReplyWordCount, int(c.words.size()));
    for (size_t i = 0; i < c.words.size(); ++i) EXPECT_EQ(plc.ReplyWordBuffer[i], c.words[i]) << i;
  }

  plc.StatusValid = true;
  Decode("3F", "");
  plc.OnPlainReply();
  EXPECT_FALSE(plc.StatusValid);
}

TEST_F(MonitorTest, AnIOConfigurationReplyTakesOnlyTheNextSequence) {
  struct Case {
    uint8_t stored;
    const char* reply;
    uint8_t after;
  };
  for (const Case& c : {Case{0x10, "11", 0x11}, Case{0xFF, "00", 0x00}}) {
    plc.ProjectMem->RunEditSequence = c.stored;
    Decode("1D5A3C11", c.reply);
    plc.OnPlainReply();
    EXPECT_EQ(plc.ProjectMem->RunEditSequence, c.after);
  }
  // Another sequence: the request goes again, at most Retry times, then it fails.
  plc.ProjectMem->RunEditSequence = 0x10;
  plc.Retry = 2;
  registers->SetWord('>', 0, 0);
  const std::string body = "1D5A3C11";
  controller->refuseCommand = "";
  peer->SetScript([](const std::string& r) { return peer::Answer{{peer::ReplyTo(r, 0, "33")}, false}; });
  EXPECT_FALSE(plc.SendAndWait(body.data(), int(body.size()), false, false));
  EXPECT_EQ(Sent(3), (List{body, body, body}));
  EXPECT_EQ(plc.ProjectMem->RunEditSequence, 0x10);
}

}  // namespace
