// The communication trace as text: the dump of a frame, and the listing of
// the trace ring (order, headings, skipped remains, wrap, bounds), over rings
// written by the real link and rings laid out by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/LinkTraceListing.h"
#include "model/TTvPLC.h"
#include "peer/PeerScript.h"
#include "support/LinkTestHost.h"

namespace {

using Lines = std::vector<std::string>;

// A std::string carries the frame because its size counts bytes, so zero bytes and an empty frame
// reach the dump with their exact length.
Lines Dump(const std::string& bytes) {
  Lines lines;
  link_trace::AppendDump(lines, reinterpret_cast<const uint8_t*>(bytes.data()), int(bytes.size()));
  return lines;
}

// A 76-character dump line is 8 offset digits, 3 spaces, 47 characters for sixteen spaced hex
// pairs, 2 spaces and 16 characters of text. Bytes such as 02, 03 and FF show as a dot, and a
// short line is padded in both columns. With 17 bytes the last one starts a second line at offset
// 0x10.
TEST(TraceDumpTest, LinesHaveOffsetHexAndCharacterColumns) {
  const struct {
    const char* name;
    std::string bytes;
    Lines want;
  } cases[] = {
      {"Empty", "", {"DataLen =     0 Byte"}},
      {"ShortFrame",
       "\x02"
       "0102C5\x03",
       {"DataLen =     8 Byte",
        "00000000   02 30 31 30 32 43 35 03                          .0102C5.        "}},
      {"FullLineThenOne",
       std::string("ABCDEFGHIJKLMNOP") + '\xFF',
       {"DataLen =    17 Byte",
        "00000000   41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50  ABCDEFGHIJKLMNOP",
        "00000010   FF                                               .               "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Lines got = Dump(c.bytes);
    EXPECT_EQ(got, c.want);
    for (size_t i = 1; i < got.size(); ++i) EXPECT_EQ(got[i].size(), size_t(link_trace::kDumpLineWidth));
  }
}

// A ring laid out by hand: records at chosen offsets.
class HandRing {
 public:
  std::vector<uint8_t> ring = std::vector<uint8_t>(kLinkTraceBytes);
  // Writes a tick record at pos; returns the offset after it.
  size_t Tick(size_t pos, uint32_t tick, const std::string& label, const std::string& frame) {
    ring[pos] = 't';
    // The tick is stored low byte first: 5000 is 0x1388 and goes in as 88 13 00 00. The text
    // follows at pos + 5, so behind a 7-character label the frame starts at pos + 12, which is the
    // offset a heading prints: 22 for a record at 10.
    for (int i = 0; i < 4; ++i) ring[pos + 1 + size_t(i)] = uint8_t(tick >> (8 * i));
    return Text(pos + 5, label + frame);
  }
  size_t Date(size_t pos, double days, const std::string& label, const std::string& frame) {
    ring[pos] = 'T';
    // The stamp takes 8 bytes, which puts the text at pos + 9 and the frame at pos + 16. memcpy is
    // used because pos + 1 need not be aligned for a double.
    std::memcpy(&ring[pos + 1], &days, 8);
    return Text(pos + 9, label + frame);
  }
  // The zero byte ends the record, and the returned offset is the next free byte. Nothing wraps
  // here, so the caller must leave room before the ring's end.
  size_t Text(size_t pos, const std::string& text) {
    std::memcpy(&ring[pos], text.data(), text.size());
    ring[pos + text.size()] = 0;
    return pos + text.size() + 1;
  }
  Lines List(int32_t writePos) const {
    Lines lines;
    // With a null last argument the dates come out in the form of DefaultDateText, which the
    // heading test relies on.
    link_trace::AppendListing(lines, ring.data(), ring.size(), writePos, nullptr);
    return lines;
  }
};

// Only the heading lines (those that start with a label).
Lines Headings(const Lines& lines) {
  Lines out;
  // The first letter is enough to tell headings apart: the other lines begin with the D of
  // DataLen, an offset digit or a rule character.
  for (const std::string& l : lines)
    if (!l.empty() && (l[0] == 'S' || l[0] == 'R')) out.push_back(l);
  return out;
}

// C5 is the low byte of the sum of the bytes before it: 02 + 30 + 31 + 30 + 32. The literal is
// split after the STX because the hex escape would otherwise take in the digits that follow.
const std::string kFrame =
    "\x02"
    "0102C5\x03";

TEST(TraceListingTest, HeadingsCarryOffsetTickAndDiff) {
  HandRing r;
  // A tick record with this frame takes 21 bytes: 5 for marker and tick, 15 of text and the zero
  // byte. The records therefore lie at 10, 31 and 52, and their frames at 22, 43 and 68, the last
  // one 4 bytes further in because of the longer date stamp.
  size_t at = r.Tick(10, 5000, "S0011  ", kFrame);
  at = r.Tick(at, 5042, "R0011  ", kFrame);
  at = r.Date(at, 46000.5, "S0012  ", kFrame);
  const Lines lines = r.List(int32_t(at));
  const Lines want = {"S0011   [000022] [tick:00005000]",
                      "DataLen =     8 Byte",
                      "00000000   02 30 31 30 32 43 35 03                          .0102C5.        ",
                      std::string(30, '-'),
                      "R0011   [000043] [tick:00005042] [diff:00000042]",
                      "DataLen =     8 Byte",
                      "00000000   02 30 31 30 32 43 35 03                          .0102C5.        ",
                      std::string(30, '='),
                      "S0012   [000068] [" + link_trace::DefaultDateText(46000.5) + "]",
                      "DataLen =     8 Byte",
                      "00000000   02 30 31 30 32 43 35 03                          .0102C5.        ",
                      std::string(30, '-')};
  EXPECT_EQ(lines, want);
  // Days count from 1899-12-30, and the fraction .5 is noon.
  EXPECT_EQ(link_trace::DefaultDateText(46000.5), "2025-12-09 12:00:00");
}

TEST(TraceListingTest, WhatIsShownAndWhatIsSkipped) {
  const struct {
    const char* name;
    void (*lay)(HandRing&, int32_t&);
    Lines want;
  } cases[] = {
      {"FreshRingListsNothing", [](HandRing&, int32_t& w) { w = 10; }, {}},
      {"ReplyWithoutSentShowsDiffZero",
       [](HandRing& r, int32_t& w) { w = int32_t(r.Tick(10, 700, "R0003  ", kFrame)); },
       {"R0003   [000022] [tick:00000700] [diff:00000000]"}},
      {"RecordWithoutStxIsSkipped",
       [](HandRing& r, int32_t& w) {
         // Marker and label are in order here, but no STX follows the label. The record takes 17
         // bytes, so the next one starts at 27 and its frame at 39.
         size_t at = r.Tick(10, 1, "S0001  ", "junk");
         w = int32_t(r.Tick(at, 2, "S0002  ", kFrame));
       },
       {"S0002   [000039] [tick:00000002]"}},
      {"TextWithoutMarkerHasNoStamp",
       [](HandRing& r, int32_t& w) { w = int32_t(r.Text(10, "S0009  " + kFrame)); },
       {"S0009   [000017]"}},
      {"WritePositionBelow10ListsFrom10",
       [](HandRing& r, int32_t& w) {
         r.Tick(10, 1, "S0001  ", kFrame);
         w = 0;
       },
       {"S0001   [000022] [tick:00000001]"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HandRing r;
    // Records begin at offset 10, so a write position of 10 stands for a ring with nothing written
    // yet.
    int32_t w = 10;
    c.lay(r, w);
    EXPECT_EQ(Headings(r.List(w)), c.want);
  }
}

// After a wrap the records behind the write position are older: listed first,
// the remains of a half-overwritten record skipped.
TEST(TraceListingTest, WrappedRingListsOlderRecordsFirst) {
  HandRing r;
  // Record 1 fills 10 to 30, record 2 fills 31 to 245 and record 3 starts at 246. The newest
  // record ends at 64, so the write position 65 falls among the A's of record 2. What is left of
  // it has neither label nor STX, and its zero byte at 245 lets the listing find record 3.
  const std::string big(200, 'A');
  size_t at = r.Tick(10, 1, "S0001  ", kFrame);
  at = r.Tick(at, 2, "S0002  ", "\x02" + big + "\x03");
  const size_t older = r.Tick(at, 3, "S0003  ", kFrame);
  // The newest record overwrote record 1 and the start of record 2.
  const size_t newest = r.Tick(10, 9, "S0009  ", "\x02" + std::string(40, 'B') + "\x03");
  ASSERT_GT(newest, 22u);
  ASSERT_LT(newest, at);
  (void)older;
  const Lines heads = Headings(r.List(int32_t(newest)));
  ASSERT_EQ(heads.size(), 2u);
  EXPECT_EQ(heads[0].substr(0, 7), "S0003  ");
  EXPECT_EQ(heads[1].substr(0, 7), "S0009  ");
}

// A record whose text runs to the ring's last byte without a terminator ends
// the listing's part; nothing is read past the ring.
TEST(TraceListingTest, TextRunningOffTheEndEndsThePart) {
  HandRing r;
  const size_t start = kLinkTraceBytes - 30;
  r.ring[start] = 't';
  // Twenty-five S bytes fill the ring to its last byte with no zero behind them. S is also a
  // letter Headings picks out, so a line made from them would show up in the comparison.
  std::memset(&r.ring[start + 5], 'S', kLinkTraceBytes - start - 5);
  const size_t at = r.Tick(10, 4, "S0004  ", kFrame);
  // With the write position at start, the unterminated text is the older part and comes first. The
  // listing must still go on to the part that begins at 10.
  EXPECT_EQ(Headings(r.List(int32_t(start))), Lines{"S0004   [000022] [tick:00000004]"});
  (void)at;
}

// The link's own records: a clean frame 11, a rejected reply to 12, then 13
// and 14 over the in-memory controller.
TEST(TraceListingTest, RejectedReplyScenarioOfTheRealLink) {
  model_test::LinkTestHost host;
  TTvPLC plc;
  plc.SetHost(host.Host());
  host.Attach(plc);
  host.SetInterval(LinkTimer::Clock, 1000);
  host.SetEnabled(LinkTimer::Clock, true);
  ASSERT_TRUE(plc.OpenSerial());
  // Starting from 10 gives the first frame the number 11, as the labels below expect.
  plc.SeqNo = 10;
  host.EchoWrongToTheSecondRequest();
  const std::string body = "02";
  EXPECT_TRUE(plc.SendAndWait(body.data(), 2, false, false));
  EXPECT_TRUE(plc.SendAndWait(body.data(), 2, false, false));
  EXPECT_TRUE(plc.SendAndWait(body.data(), 2, false, false));
  ASSERT_EQ(plc.SeqNo, 14);
  Lines lines;
  link_trace::AppendListing(lines, plc.TraceRing.data(), plc.TraceRing.size(), plc.TracePos, nullptr);
  Lines labels, rules;
  for (const std::string& l : Headings(lines)) labels.push_back(l.substr(0, 7));
  for (const std::string& l : lines)
    if (l == std::string(30, '-') || l == std::string(30, '=')) rules.push_back(l.substr(0, 1));
  EXPECT_EQ(labels, (Lines{"S0011  ", "R0011  ", "S0012-E", "R0012-E", "S0013  ", "R0013  "}));
  // Dashes close a sent frame and equals signs close a reply, so the rules must alternate even
  // across the rejected exchange.
  EXPECT_EQ(rules, (Lines{"-", "=", "-", "=", "-", "="}));
  for (const std::string& l : Headings(lines)) {
    EXPECT_NE(l.find(" [tick:"), std::string::npos) << l;
    // Comparing the two conditions checks both directions: a reply must carry a diff, and a sent
    // frame must not.
    EXPECT_EQ(l[0] == 'R', l.find(" [diff:") != std::string::npos) << l;
  }
}

}  // namespace
