// The simulated controller answering the public command set: the real
// libSimvane.so's register image, requests received on the served link, the
// answers leaving at the next boundary between scans.
#include "model/SlaveAnswer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/FrameSplitter.h"
#include "peer/PeerScript.h"
#include "support/SimuFixture.h"
#include "support/SlaveCases.h"

namespace {

using model_test::kLdX0OutY0;
using slave_cases::kCases;
using slave_cases::SlaveCase;

// A corrupt case flips the low bit of the byte before the last, so the length and the closing byte
// stay as they were.
std::string FrameOf(const SlaveCase& c) {
  std::string f = peer::Frame(c.station, c.request);
  if (c.corrupt) f[f.size() - 2] ^= 1;
  return f;
}

class SlaveAnswerTest : public model_test::SimuFixture {
 protected:
  // The served serial link; the simulated controller as run says.
  void Serve(bool run) {
    // The order matters at the end: clearing the record last keeps anything written while opening
    // out of the tests' counts. A failed ASSERT here leaves Serve only, and the calling test
    // carries on.
    Start({kLdX0OutY0});
    plc.SimRun = run;
    ASSERT_TRUE(plc.OpenSerial());
    plc.SlaveMode = true;
    plc.StationNo = slave_cases::kReplyStation;
    link.written.clear();
  }
  int Receive(const std::string& bytes) {
    return plc.RecvData(reinterpret_cast<const uint8_t*>(bytes.data()), int(bytes.size()));
  }
  std::vector<uint8_t> Snapshot() { return {Image(), Image() + simvane::kRegImageSize}; }
};

// The cases share one controller that is not reset between them, so bytes written by one case are
// still in the image for the next.
TEST_F(SlaveAnswerTest, EdgeCasesByteExact) {
  Serve(false);
  for (const SlaveCase& c : kCases) {
    SCOPED_TRACE(c.name);
    for (const auto& p : c.before) std::memcpy(Image() + p.offset, p.bytes.data(), p.bytes.size());
    // Taken after the case's own bytes are in place, so a later difference can only come from the
    // request.
    const std::vector<uint8_t> before = Snapshot();
    link.written.clear();
    // An answered case leaves its "Cmd:" text here, which would fail the empty check of a refused
    // case after it.
    link.panels[4] = "";
    // Refused requests return 1 as well; the outcome is read from panel 5.
    ASSERT_EQ(Receive(FrameOf(c)), 1);
    EXPECT_TRUE(link.written.empty()) << "nothing leaves before the tick";
    EXPECT_EQ(Panel(5), SlaveResultText(c.result));
    if (c.result != srAnswered) {
      EXPECT_EQ(Panel(4), "");
      // A refused case may still list changed bytes; those are then checked below instead of the
      // whole image.
      if (c.after.empty()) {
        EXPECT_TRUE(Snapshot() == before) << "a refusal changes no byte";
      }
    } else {
      EXPECT_EQ(Panel(4), "Cmd:" + c.request.substr(0, 2));
    }
    // Checked before the tick: a request changes the image on receipt, and only its answer waits.
    for (const auto& p : c.after)
      EXPECT_EQ(std::vector<uint8_t>(Image() + p.offset, Image() + p.offset + p.bytes.size()), p.bytes);
    plc.SimuTick();
    const std::vector<std::string> sent = link.Written(lmSerial);
    if (c.result == srAnswered) {
      ASSERT_EQ(sent.size(), 1u);
      // The answer carries the controller's own station number, whatever station the request
      // named.
      EXPECT_EQ(sent[0], peer::Frame(slave_cases::kReplyStation, c.reply));
    } else {
      EXPECT_TRUE(sent.empty());
    }
  }
}

TEST_F(SlaveAnswerTest, InRunTheAnswerFollowsTheNextScan) {
  Serve(true);
  ASSERT_EQ(Receive(peer::Frame(1, "4501X00001")), 1);
  EXPECT_TRUE(link.written.empty());
  // The request set X0 to 1 on receipt, but Y0 follows only once the program has been scanned.
  plc.SimuTick();  // one scan: X0 drives Y0, then the answer
  ASSERT_EQ(link.Written(lmSerial), std::vector<std::string>{peer::Frame(1, "450")});
  ASSERT_EQ(Receive(peer::Frame(1, "4401Y0000")), 1);
  plc.SimuTick();
  // The record was not cleared, so the first answer is still in front and only the last entry is
  // compared.
  EXPECT_EQ(link.Written(lmSerial).back(), peer::Frame(1, "4401"));
}

TEST_F(SlaveAnswerTest, PendingAnswersAreDroppedWhenTheServerStops) {
  Serve(false);
  ASSERT_EQ(Receive(peer::Frame(1, "4400X0000")), 1);
  EXPECT_TRUE(plc.SlaveReplyPending);
  plc.GoOffline();
  EXPECT_FALSE(plc.SlaveReplyPending);
  EXPECT_TRUE(plc.SlaveReplies.empty());
  EXPECT_TRUE(link.Written(lmSerial).empty());
}

TEST_F(SlaveAnswerTest, TheLinkClockNeitherResendsNorPollsAServedLink) {
  Serve(false);
  ASSERT_EQ(Receive(peer::Frame(1, "4400X0000")), 1);
  // Counted after receipt, so the check does not depend on how many entries one answer takes.
  const size_t queued = plc.SlaveReplies.size();
  for (int i = 0; i < 10; ++i) plc.OnClockTick();
  EXPECT_EQ(plc.SlaveReplies.size(), queued) << "no resend of the answer";
  EXPECT_TRUE(link.written.empty()) << "no status poll";
  plc.SimuTick();
  EXPECT_EQ(link.Written(lmSerial), std::vector<std::string>{peer::Frame(1, "440")});
}

TEST(SlaveParseRef, WidthsFlagsAndSpellings) {
  struct Row {
    const char* text;
    int width;
    const char* out;
    bool isRegister, is32;
  };
  // T and C contacts get a D in place of their first digit (T0012 gives TD012), and RT and RC swap
  // their letters (RT0005 gives TR0005). The leading D of a 32-bit reference counts in the width;
  // it stays in DD00010 but goes in DRC0201, which gives CR0201 with width 7.
  const Row rows[] = {
      {"X0001", 5, "X0001", false, false},   {"T0012", 5, "TD012", false, false},
      {"C0201", 5, "CD201", false, false},   {"F0100", 5, "F0100", false, false},
      {"D00010", 6, "D00010", true, false},  {"R05000", 6, "R05000", true, false},
      {"RT0005", 6, "TR0005", true, false},  {"RC0200", 6, "CR0200", true, false},
      {"WY0016", 6, "WY0016", true, false},  {"DD00010", 7, "DD00010", true, true},
      {"DR05000", 7, "DR05000", true, true}, {"DRC0201", 7, "CR0201", true, true},
      {"DWM0016", 7, "DWM0016", true, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    char text[8] = {};
    std::strncpy(text, r.text, 7);
    char out[10];
    // Filled with a non-zero byte so that the check of out[9] proves the call wrote it; the
    // longest result and its terminator end at out[7].
    std::memset(out, 'x', sizeof out);
    int width = 0;
    // Both flags start as the opposite of what is expected, so a call that leaves one unset fails.
    bool isRegister = !r.isRegister, is32 = !r.is32;
    EXPECT_EQ(SlaveParseRef(text, width, 10, out, isRegister, is32), 0);
    EXPECT_EQ(width, r.width);
    EXPECT_STREQ(out, r.out);
    EXPECT_EQ(isRegister, r.isRegister);
    EXPECT_EQ(is32, r.is32);
    EXPECT_EQ(out[9], 0) << "the buffer is zeroed";
  }
}

// A client's stream cut into frames; hostile bytes never stop the next good frame.
TEST(FrameSplitter, HostileStreamsLeaveTheNextFrameWhole) {
  const std::string good = peer::Frame(1, "4400X0000");
  struct Row {
    const char* name;
    std::string stream;
    int dropped;
  };
  // The limit counts both end bytes: 1 + 2046 + 1 = 2048 passes, one more is dropped. Where a
  // literal is split after "\x02", the digits that follow would otherwise be read as part of the
  // escape.
  const Row rows[] = {
      {"NoEtxFor3000Bytes", "\x02" + std::string(2999, 'A'), 1},
      {"StxInsideAFrame",
       "\x02"
       "0144",
       0},
      {"NulBytes", std::string("\0\0\0", 3), 0},
      {"FrameOf2048Bytes", "\x02" + std::string(2046, 'A') + "\x03", 0},
      {"FrameOf2049Bytes", "\x02" + std::string(2047, 'A') + "\x03", 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    FrameSplitter s;
    std::vector<std::string> frames;
    const auto take = [&](const uint8_t* f, size_t n) {
      frames.emplace_back(reinterpret_cast<const char*>(f), n);
    };
    const std::string all = r.stream + good;
    int dropped = 0;
    // In chunks of 7, as a socket may deliver them.
    for (size_t at = 0; at < all.size(); at += 7)
      dropped += s.Feed(reinterpret_cast<const uint8_t*>(all.data()) + at,
                        std::min<size_t>(7, all.size() - at), take);
    EXPECT_EQ(dropped, r.dropped);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back(), good);
    // This frame is just within the limit, so it must arrive itself, ahead of the good one.
    if (std::string(r.name) == "FrameOf2048Bytes") {
      EXPECT_EQ(frames.size(), 2u);
    }
  }
}

}  // namespace
