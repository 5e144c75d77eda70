// Timer re-coding of a network's code and the replacement of reference runs in its rows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "quillcore/Quillcore18.h"
#include "support/CodeWords.h"
#include "support/Networks.h"

namespace quillcore {
namespace {

using test::Code;
using test::Compile;
using test::Draw;
using test::Network;
using test::WordAt;

// Register words of the code.
constexpr uint16_t R(int n) {
  // The areas are not in word order: R3839 is 10238, R3840 drops to 256, and 10240, the word after
  // R3839, belongs to R5000. A run across R3840 must therefore be counted in register numbers, not
  // in code words.
  if (n < 3840) return uint16_t(2560 + 2 * n);
  if (n < 3904) return uint16_t(256 + 2 * (n - 3840));
  if (n < 3968) return uint16_t(384 + 2 * (n - 3904));
  if (n < 5000) return uint16_t(512 + 2 * (n - 3968));
  return uint16_t(10240 + 2 * (n - 5000));
}
constexpr uint16_t kMov = 0xFCAC;                          // MOV S, D
constexpr uint16_t kCompareOrgEqual[] = {0xFC7F, 0x0015};  // ORG = Sa, Sb
// Kind 0 gives 0xFD80, kind 1 0xFD81 and kind 2 0xFDBE. Under the fixture's ranges kind 0 is the
// 0.01 s base and kind 1 the 0.1 s base.
constexpr uint16_t Timer(int kind) { return uint16_t(0xFD00 | (kind == 0 ? 0x80 : kind == 1 ? 0x81 : 0xBE)); }
// T5 is 922 and T60 is 1032. The time base stands in the head word, not here, so a new number can
// require a new head word as well.
constexpr uint16_t TimerWord(int n) { return uint16_t(912 + 2 * n); }

// Report lines without their CR LF.
std::vector<std::string> Lines(const char* report) {
  std::vector<std::string> lines;
  std::string all(report);
  // An empty report gives no lines, and a CR LF at the very end adds no empty one. Text after the
  // last CR LF is still kept as a line.
  for (size_t at = 0; at < all.size();) {
    const size_t end = all.find("\r\n", at);
    lines.push_back(all.substr(at, end - at));
    if (end == std::string::npos) break;
    at = end + 2;
  }
  return lines;
}

// The line head of an occurrence: present and replaced texts in seven columns each.
std::string Head(const std::string& from, const std::string& to) {
  std::string h(22, ' ');
  // Each replace swaps as many blanks as the text has characters, which keeps the head at 22
  // columns and the arrow and colon in place. An empty old text leaves its columns blank.
  h.replace(0, from.size(), from);
  h[7] = '-';
  h[8] = '>';
  h.replace(9, to.size(), to);
  h[20] = ':';
  return h;
}

// GBK texts of the replacement messages the tests meet.
const std::string kBeyondRange =
    "\xD0\xC2\xB1\xE0\xBA\xC5+"
    "\xB8\xFC\xD0\xC2\xB3\xA4\xB6\xC8\xB3\xAC\xB9\xFD\xB7\xB6\xCE\xA7";  // 新编号+更新长度超过范围
const std::string kOldInvalid = "\xBE\xC9\xB1\xE0\xBA\xC5\xB2\xBB\xBA\xCF\xB7\xA8";  // 旧编号不合法
const std::string kOldConstant =
    "\xBE\xC9\xB1\xE0\xBA\xC5\xB2\xBB\xBF\xC9\xCE\xAA\xB3\xA3\xCA\xFD";  // 旧编号不可为常数
const std::string kBitToWord =
    "\xBD\xD3\xB5\xE3\xCE\xDE\xB7\xA8\xD7\xAA\xB3\xC9\xD7\xD6\xD7\xE9";  // 接点无法转成字组
const std::string kWordToBit =
    "\xD7\xD6\xD7\xE9\xCE\xDE\xB7\xA8\xD7\xAA\xB3\xC9\xBD\xD3\xB5\xE3";  // 字组无法转成接点
const std::string kInputContact =
    "\xCA\xE4\xC8\xEB\xBD\xD3\xB5\xE3\xB2\xBB\xBF\xC9\xD0\xB4\xC8\xEB";  // 输入接点不可写入
const std::string kInputRegister =
    "\xCA\xE4\xC8\xEB\xBB\xBA\xB4\xE6\xC6\xF7\xB2\xBB\xBF\xC9\xD0\xB4\xC8\xEB";  // 输入缓存器不可写入
// Expected when a coil would get an input contact; a box destination that would get an input word
// group is reported with kInputContact instead.
const std::string kCoilFromInput =
    "\xCF\xDF\xC8\xA6\xCA\xE4\xB3\xF6\xCE\xDE\xB7\xA8\xCA\xB9\xD3\xC3\xCA\xE4\xC8\xEB\xBD\xD3\xB5\xE3\xB1\xE0"
    "\xBA\xC5"
    "\xCC\xE6\xBB\xBB\xD0\xCD\xCC\xAC\xB4\xE6\xD4\xDA";  // 线圈输出无法使用输入接点编号替换型态存在

class Replace : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the image is built, and again after the load so that each test starts from these
    // parameters whatever the load did to them.
    SetLadSysPara(0, 0x04, 0x400, 0);
    // An image whose header gives the timer ranges: T0-T49 0.01 s, T50-T199 0.1 s.
    std::vector<uint8_t> image(65536);
    // The image holds no network, just the end word; the tests need it for its timer ranges.
    const uint16_t end = 0xFFFF;
    ASSERT_TRUE(MovCodeToLadBuf(&end, 1, image.data(), int32_t(image.size())));
    // The length is in words: 32768 words are the 65536 bytes of the image. False is the expected
    // result here, unlike for MovCodeToLadBuf.
    ASSERT_FALSE(SetPLCCode(reinterpret_cast<const uint16_t*>(image.data()), 32768));
    SetLadSysPara(0, 0x04, 0x400, 0);
  }
};

TEST_F(Replace, RunsOfReferences) {
  struct Case {
    const char* name;
    std::vector<uint16_t> code;
    const char* from;
    const char* to;
    // Counts consecutive numbers from the old text on, not occurrences. With X0, X10 and 3, X0 to
    // X2 become X10 to X12 and X3 stays.
    int length;
    // Counts the operands rewritten, which may differ from length: T5 to T60 with length 1 changes
    // a contact and a value register, so 2.
    int replaced;
    std::vector<uint16_t> after;
  };
  // Each operand keeps its offset in the run, wherever it stands in the code: from R3838 to R100,
  // R3841 is offset 3 and becomes R103. An operand whose new number leaves the area is skipped
  // alone: X0 and X1 become X254 and X255, X2 stays. An index is part of the match, so R101 with
  // another index than V is left. A head word follows its operand: T5 to T20 turns 0xFD81 into
  // 0xFD80.
  const Case cases[] = {
      {"three contacts of four",
       {0x4000, 0x8001, 0x8002, 0x8003, 0xC100},
       "X0",
       "X10",
       3,
       3,
       {0x400A, 0x800B, 0x800C, 0x8003, 0xC100}},
      {"register numbers across an area boundary",
       {kCompareOrgEqual[0], kCompareOrgEqual[1], R(3841), R(3838), kMov, R(3839), R(3840)},
       "R3838",
       "R100",
       4,
       4,
       {kCompareOrgEqual[0], kCompareOrgEqual[1], R(103), R(100), kMov, R(101), R(102)}},
      {"a timer takes the time base of its new number",
       {0x4000, Timer(1), 100, TimerWord(5)},
       "T5",
       "T20",
       1,
       1,
       {0x4000, Timer(0), 100, TimerWord(20)}},
      {"a timer's contact and value register follow it",
       {0x4205, kMov, TimerWord(5), R(0)},
       "T5",
       "T60",
       1,
       2,
       {0x423C, kMov, TimerWord(60), R(0)}},
      {"an indexed register keeps its index",
       {0x4000, kMov, uint16_t(0x8000 | R(100)), uint16_t(0xC000 | R(101))},
       "R100V",
       "R200V",
       2,
       1,
       {0x4000, kMov, uint16_t(0x8000 | R(200)), uint16_t(0xC000 | R(101))}},
      {"the run leaves its area",
       {0x4000, 0x8001, 0x8002, 0xC100},
       "X0",
       "X254",
       3,
       2,
       {0x40FE, 0x80FF, 0x8002, 0xC100}},
      {"a SET of a bit", {0x4000, 0xFC82, 256}, "Y0", "M10", 1, 1, {0x4000, 0xFC82, 2074}},
      {"a SET of a register becomes the 32-bit form for C200",
       {0x4000, 0xFD82, R(100)},
       "R100",
       "C200",
       1,
       1,
       {0x4000, 0xFD83, 1824}},
      {"a SET of a register keeps it: a bit cannot replace it",
       {0x4000, 0xFD83, 1824},
       "C200",
       "Y1",
       1,
       0,
       {0x4000, 0xFD83, 1824}},
  };
  for (const Case& c : cases) {
    Network n = Draw(c.code);
    const Network before = n;
    char report[2048] = "junk";
    // Runs first and on the same rows, so that a write by the check would show before the
    // replacement changes them.
    CheckReplaceRef(n.rows, n.rowCount, c.from, c.to, c.length, report);
    EXPECT_EQ(std::memcmp(n.rows, before.rows, sizeof n.rows), 0) << c.name << ": the check writes no rows";
    EXPECT_EQ(NetReplaceRef(n.rows, n.rowCount, c.from, c.to, c.length), c.replaced) << c.name;
    // Compared as compiled, so that the head words carry the compiler's default bits.
    EXPECT_EQ(Compile(n), Compile(Draw(c.after))) << c.name;
  }
}

TEST_F(Replace, ReportsWhatCannotBeReplaced) {
  struct Case {
    const char* name;
    std::vector<uint16_t> code;
    const char* from;
    const char* to;
    int length;
    // One entry per report line. The check returns their number, and the text must match byte for
    // byte.
    std::vector<std::string> lines;
    int replaced;
  };
  // An old text that is a constant or unreadable refuses the whole pair with a single line, even
  // though the network does not contain it. Otherwise the lines concern single operands: of X0 to
  // X2 moved to X254, just X2 is reported, its head showing X255 with dots, and the other two are
  // still replaced.
  const Case cases[] = {
      {"the new run leaves its area",
       {0x4000, 0x8001, 0x8002, 0xC100},
       "X0",
       "X254",
       3,
       {Head("X2", "X255...") + kBeyondRange},
       2},
      {"a contact by a register", {0x4000, 0xC100}, "X0", "R100", 1, {Head("X0", "R100") + kBitToWord}, 0},
      {"a register by a contact",
       {0x4000, kMov, R(3838), R(0)},
       "R3838",
       "X0",
       1,
       {Head("R3838", "X0") + kWordToBit},
       0},
      {"a coil by an input", {0x4000, 0xC100}, "Y0", "X0", 1, {Head("Y0", "X0") + kCoilFromInput}, 0},
      {"a destination by an input register",
       {0x4000, kMov, R(1), R(0)},
       "R0",
       "R3840",
       1,
       {Head("R0", "R3840") + kInputRegister},
       0},
      {"a destination by an input word group",
       {0x4000, kMov, R(1), R(0)},
       "R0",
       "WX0",
       1,
       {Head("R0", "WX0") + kInputContact},
       0},
      {"an old constant refuses the pair",
       {0x4000, 0xC100},
       "100",
       "X0",
       1,
       {Head("100", "X0") + kOldConstant},
       0},
      {"an unreadable old text of eight characters stays out of the head of the refused pair",
       {0x4000, 0xC100},
       "12345678",
       "X0",
       1,
       {Head("", "X0") + kOldInvalid},
       0},
      {"an empty old text refuses the pair",
       {0x4000, 0xC100},
       "",
       "X1",
       1,
       {Head("", "X1") + kOldInvalid},
       0},
      {"nothing to replace", {0x4000, 0xC100}, "X5", "X6", 1, {}, 0},
  };
  for (const Case& c : cases) {
    Network n = Draw(c.code);
    const Network before = n;
    char report[2048];
    // Filled without a terminator, so the check has to end the text itself, also when it finds
    // nothing and the report must be empty.
    std::memset(report, '#', sizeof report);
    EXPECT_EQ(CheckReplaceRef(n.rows, n.rowCount, c.from, c.to, c.length, report), int32_t(c.lines.size()))
        << c.name;
    EXPECT_EQ(Lines(report), c.lines) << c.name;
    EXPECT_EQ(std::memcmp(n.rows, before.rows, sizeof n.rows), 0) << c.name;
    // What the check refuses, the replacement skips.
    EXPECT_EQ(NetReplaceRef(n.rows, n.rowCount, c.from, c.to, c.length), c.replaced) << c.name;
    // Compared byte by byte here, not as compiled, since a refused replacement may not touch the
    // rows at all.
    if (c.replaced == 0) {
      EXPECT_EQ(std::memcmp(n.rows, before.rows, sizeof n.rows), 0) << c.name;
    }
  }
}

TEST_F(Replace, CounterChangesItsWidthWithItsNumber) {
  // C5 (16-bit, preset 100) -> C200 (32-bit): the box becomes a 32-bit counter.
  Network n = Draw({0x4000, 0x6001, 0xF940, 100, 1424 + 10});
  // The result is 1 although the head word changes too: the counter's number is the one operand
  // counted.
  EXPECT_EQ(NetReplaceRef(n.rows, n.rowCount, "C5", "C200", 1), 1);
  const std::vector<uint16_t> wide = Compile(n);
  // The way back starts from compiled code, so the 32-bit form must also survive compiling and
  // drawing. It is allowed because the preset of 100 fits 16 bits.
  Network back = Draw(wide);
  EXPECT_EQ(NetReplaceRef(back.rows, back.rowCount, "C200", "C5", 1), 1);
  EXPECT_EQ(Compile(back), Compile(Draw({0x4000, 0x6001, 0xF940, 100, 1424 + 10})));
  // A 32-bit constant preset with a high word cannot go to C0-C199.
  Network big = Draw({0x4000, 0x6001, 0xFB4F, 0x0001, 0x0002, 1024 + 4 * 200});
  char report[512];
  EXPECT_EQ(CheckReplaceRef(big.rows, big.rowCount, "C200", "C5", 1, report), 1);
  // Looks for this fragment alone; the rest of the message is not checked.
  EXPECT_NE(std::string(report).find("C0~C199(FUN)"), std::string::npos) << report;
}

std::vector<uint16_t> Recode(const std::vector<uint16_t>& words, int32_t start, int32_t count,
                             bool* changed) {
  // GetChgTMRCode rewrites the code in place, so it gets a copy and the caller's words stay usable
  // for the next case.
  std::vector<uint16_t> code = Code(words);
  *changed = GetChgTMRCode(code.data(), int32_t(code.size()), start, count);
  std::vector<uint16_t> out;
  for (size_t i = 0; i < code.size(); ++i) out.push_back(WordAt(code, i));
  return out;
}

TEST(TimerRecoding, EachTimerTakesTheBaseOfItsRange) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  // Every timer takes four words: contact, head word, preset, number. The head words therefore
  // stand at 1, 5 and 9, for T5, T60 and T200.
  const std::vector<uint16_t> net = {0x4000, Timer(2),      10,     TimerWord(5), 0x4001, Timer(2),
                                     10,     TimerWord(60), 0x4002, Timer(0),     10,     TimerWord(200),
                                     0xFFFF};
  struct Case {
    // Timers below start take kind 0, the next count timers kind 1 and the rest kind 2. With 50
    // and 150, T5 gets 0, T60 gets 1 and T200 gets 2.
    int32_t start, count;
    bool changed;
    std::vector<int> kinds;  // of the three timers
  };
  // Start plus count may reach 256 but not pass it: 256/0 and 0/256 are accepted, 256/1 and
  // 100/200 are refused and leave the kinds 2, 2, 0 as they were.
  const Case cases[] = {
      {50, 150, true, {0, 1, 2}},   {0, 256, true, {1, 1, 1}},
      {6, 0, true, {0, 2, 2}},      {256, 0, true, {0, 0, 0}},
      {0, 0, true, {2, 2, 2}},      {256, 1, false, {2, 2, 0}},  // refused without looking at the code
      {100, 200, false, {2, 2, 0}},
  };
  for (const Case& c : cases) {
    bool changed = false;
    const std::vector<uint16_t> out = Recode(net, c.start, c.count, &changed);
    EXPECT_EQ(changed, c.changed) << c.start << "/" << c.count;
    EXPECT_EQ(out[1], Timer(c.kinds[0])) << c.start << "/" << c.count;
    EXPECT_EQ(out[5], Timer(c.kinds[1])) << c.start << "/" << c.count;
    EXPECT_EQ(out[9], Timer(c.kinds[2])) << c.start << "/" << c.count;
  }
  // Starts as true so that the false checked below has to come from the call. False thus stands
  // for nothing to change as well as for a refused range.
  bool changed = true;
  const std::vector<uint16_t> same = Recode({0x4000, Timer(2), 10, TimerWord(5), 0xFFFF}, 0, 0, &changed);
  EXPECT_FALSE(changed) << "every timer already has the base of its range";
  EXPECT_EQ(same[1], Timer(2));
  // The start plus the count is computed without overflow.
  EXPECT_FALSE(GetChgTMRCode(Code(net).data(), int32_t(net.size()), 10, INT32_MAX));
}

}  // namespace
}  // namespace quillcore
