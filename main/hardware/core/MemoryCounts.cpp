/*
 * Turns the memory allocation's counts into numbers, range texts and verdicts. ParseCount marks a
 * bad text with -1, and the range texts and checks rely on that mark. The three timer ranges lie
 * one after another, so they are worked out together from two counts.
 */
#include "hardware/core/MemoryCounts.h"

#include <charconv>

int ParseCount(const AnsiString& text, int max) {
  const char* first = text.data();
  const char* last = first + text.size();
  // std::from_chars accepts no plus sign, so one is skipped: "+5" gives 5. Trailing characters, as
  // in "5 ", fail the end test below.
  if (first != last && *first == '+') ++first;
  int value = 0;
  const auto [end, ec] = std::from_chars(first, last, value);
  if (first == last || ec != std::errc() || end != last) return -1;
  return value >= 0 && value <= max ? value : -1;
}

AnsiString CountHint(MemCount which) { return Format("[ 0 .. %d ]", kMemCounts[which].Max); }

AnsiString CountRangeText(MemCount which, int n) {
  if (n <= 0 || n > kMemCounts[which].Max) return {};
  switch (which) {
    case kInCoilCnt:
      return Format("(M%d-M1399)", 1400 - n);
    case kStepCoilCnt:
      return Format("(S%d-S999)", 1000 - n);
    case kTimer_01Cnt:
      return Format("(T0-T%d)", n - 1);
    case kTimer_1Cnt:
      return TimerRangeTexts(0, n).Timer_1Range;
    case kCount16Cnt:
      return Format("(C0-C%d)", n - 1);
    case kCount32Cnt:
      return Format("(C200-C%d)", n + 199);
    case kDataRegCnt:
      return Format("(R0-R%d)", n - 1);
    case kReadOnlyCnt:
      return Format("(R5000-R%d)", n + 4999);
    case kMemCountNumber:
      break;
  }
  return {};
}

TimerTexts TimerRangeTexts(int timer01, int timer1) {
  const int a = timer01 < 0 ? 0 : timer01;
  const int b = timer1 < 0 ? 0 : timer1;
  TimerTexts t;
  if (a > 0) t.Timer_01Range = Format("(T0-T%d)", a - 1);
  // With 50 and 150 the ranges are T0-T49, T50-T199 and T200-T255, and the third count is 56.
  if (b > 0) t.Timer_1Range = Format("(T%d-T%d)", a, a + b - 1);
  t.Timer1Count = Format("%d", kTimerCount - a - b);
  if (a + b < kTimerCount) t.Timer1Range = Format("(T%d-T255)", a + b);
  return t;
}

bool HidesTimerRanges(bool connected, uint16_t cpuType) {
  return connected && cpuType >= 0x500 && cpuType <= 0x535;
}

TimerEdit CheckTimerEdit(int edited, int other) {
  TimerEdit e;
  if (edited < 0) return e;
  e.ZeroOther = other < 0;
  const int rest = e.ZeroOther ? 0 : other;
  e.Accepted = edited + rest <= kTimerCount;
  return e;
}

MemAllocCheck CheckMemCounts(const std::array<int, kMemCountNumber>& counts) {
  MemAllocCheck check;
  for (int i = 0; i < kMemCountNumber; ++i)
    if (counts[size_t(i)] < 0) {
      check.FirstInvalid = i;
      break;
    }
  // A -1 may enter this sum, but then FirstInvalid has already made Passed false.
  check.TimerOverflow = counts[kTimer_01Cnt] + counts[kTimer_1Cnt] > kTimerCount;
  return check;
}
