/*
 * Tables of inputs and expected results pin down the memory-count rules: how a typed count is
 * parsed, which address range it stands for, how three timer blocks share T0 to T255, and when a
 * whole set of counts passes. The value -1 links the tests: parsing yields it for an unusable
 * text, and the range, timer and set checks take it as an invalid count. Each test builds its own
 * inputs, so none depends on another.
 */
#include "hardware/core/MemoryCounts.h"

#include <gtest/gtest.h>

namespace {

TEST(MemoryCounts, ParseCount) {
  struct Row {
    // A leading plus and leading zeros are accepted, a space or a trailing letter is not;
    // 99999999999 doesn't fit a 32-bit int and must be refused, not wrapped.
    const char* text;
    int max, want;
  };
  // clang-format off
  const Row rows[] = {
    {"0", 56, 0},     {"56", 56, 56},   {"57", 56, -1},  {"", 56, -1},     {"x", 56, -1},
    {"-1", 56, -1},   {"+5", 56, 5},    {"5x", 56, -1},  {" 5", 56, -1},   {"007", 56, 7},
    {"99999999999", 3840, -1},          {"3840", 3840, 3840},              {"+", 56, -1},
  };
  // clang-format on
  for (const Row& r : rows) EXPECT_EQ(ParseCount(r.text, r.max), r.want) << '"' << r.text << '"';
}

TEST(MemoryCounts, RangeTexts) {
  struct Row {
    // Some blocks are anchored at their end: 600 coils end at M1399 and so start at 1400 - 600 =
    // M800. Others grow from a fixed start: 40 counters run from C200 to C239.
    MemCount which;
    int n;
    const char* want;
  };
  // clang-format off
  const Row rows[] = {
    {kInCoilCnt, 1400, "(M0-M1399)"},   {kInCoilCnt, 1, "(M1399-M1399)"}, {kInCoilCnt, 0, ""},
    {kInCoilCnt, 600, "(M800-M1399)"},  {kStepCoilCnt, 980, "(S20-S999)"}, {kStepCoilCnt, 500, "(S500-S999)"},
    {kCount16Cnt, 140, "(C0-C139)"},    {kCount32Cnt, 56, "(C200-C255)"}, {kCount32Cnt, 40, "(C200-C239)"},
    {kDataRegCnt, 3000, "(R0-R2999)"},  {kReadOnlyCnt, 3072, "(R5000-R8071)"}, {kReadOnlyCnt, 0, ""},
    {kReadOnlyCnt, 3073, ""},           {kCount32Cnt, -1, ""},
  };
  // clang-format on
  for (const Row& r : rows) EXPECT_EQ(CountRangeText(r.which, r.n), r.want) << r.which << " " << r.n;
  EXPECT_EQ(CountHint(kInCoilCnt), "[ 0 .. 1400 ]");
  EXPECT_EQ(CountHint(kReadOnlyCnt), "[ 0 .. 3072 ]");
}

TEST(MemoryCounts, TimerSplit) {
  // The first two blocks take 50 + 150 = 200 timers from T0 up; the third gets the rest, 256 - 200
  // = 56.
  TimerTexts t = TimerRangeTexts(50, 150);
  EXPECT_EQ(t.Timer_01Range, "(T0-T49)");
  EXPECT_EQ(t.Timer_1Range, "(T50-T199)");
  EXPECT_EQ(t.Timer1Count, "56");
  EXPECT_EQ(t.Timer1Range, "(T200-T255)");
  t = TimerRangeTexts(256, 0);
  EXPECT_EQ(t.Timer_01Range, "(T0-T255)");
  EXPECT_EQ(t.Timer_1Range, "");
  EXPECT_EQ(t.Timer1Count, "0");
  EXPECT_EQ(t.Timer1Range, "");
  t = TimerRangeTexts(-1, 200);  // an invalid count counts as none
  EXPECT_EQ(t.Timer_01Range, "");
  EXPECT_EQ(t.Timer_1Range, "(T0-T199)");
  EXPECT_EQ(t.Timer1Count, "56");

  // Both ends of the span 0x500 to 0x535 hide the ranges; the neighbours 0x4FF and 0x536 don't.
  EXPECT_TRUE(HidesTimerRanges(true, 0x500));
  EXPECT_TRUE(HidesTimerRanges(true, 0x535));
  EXPECT_FALSE(HidesTimerRanges(true, 0x536));
  EXPECT_FALSE(HidesTimerRanges(true, 0x4FF));
  EXPECT_FALSE(HidesTimerRanges(false, 0x500));
}

TEST(MemoryCounts, TimerEdits) {
  struct Row {
    int edited, other;
    bool zeroOther, accepted;
  };
  // clang-format off
  const Row rows[] = {
    {200, -1, true, true},   {100, 157, false, false}, {100, 156, false, true},
    {-1, 10, false, false},  {-1, -1, false, false},   {256, -1, true, true},
  };
  // clang-format on
  for (const Row& r : rows) {
    // The two counts may fill 256 but not pass it: 100 + 156 is accepted, 100 + 157 refused. An
    // invalid other count is zeroed when the edited one is valid.
    TimerEdit e = CheckTimerEdit(r.edited, r.other);
    EXPECT_EQ(e.ZeroOther, r.zeroOther) << r.edited << "+" << r.other;
    EXPECT_EQ(e.Accepted, r.accepted) << r.edited << "+" << r.other;
  }
}

TEST(MemoryCounts, OkFindsTheFirstInvalidCountAndTheTimerSum) {
  std::array<int, kMemCountNumber> counts{};
  // The defaults pass as a set, so the failures below come from the counts changed here.
  for (int i = 0; i < kMemCountNumber; ++i) counts[size_t(i)] = kMemCounts[size_t(i)].Default;
  EXPECT_TRUE(CheckMemCounts(counts).Passed());
  counts[kStepCoilCnt] = -1;
  counts[kDataRegCnt] = -1;
  MemAllocCheck c = CheckMemCounts(counts);
  EXPECT_EQ(c.FirstInvalid, kStepCoilCnt);
  EXPECT_FALSE(c.TimerOverflow);
  // 100 + 157 = 257 overflows the timers; the overflow is reported beside the first invalid count
  // and doesn't replace it.
  counts[kTimer_01Cnt] = 100;
  counts[kTimer_1Cnt] = 157;
  c = CheckMemCounts(counts);
  EXPECT_EQ(c.FirstInvalid, kStepCoilCnt);
  EXPECT_TRUE(c.TimerOverflow);
  EXPECT_FALSE(c.Passed());
}

}  // namespace
