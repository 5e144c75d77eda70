#pragma once
// The eight counts of the memory allocation (the order of MemAllocInf): how
// many internal coils, step coils, 16- and 32-bit counters and data registers
// are retentive, how many of the 256 timers count 0.01 s and 0.1 s (the rest
// count 1 s), and how many read-only registers follow R5000. Each count has
// a range and gives a range of elements, shown as text beside it.
#include <array>
#include <cstdint>

#include "platform/AnsiString.h"

enum MemCount {
  kInCoilCnt,
  kStepCoilCnt,
  kTimer_01Cnt,
  kTimer_1Cnt,
  kCount16Cnt,
  kCount32Cnt,
  kDataRegCnt,
  kReadOnlyCnt,
  kMemCountNumber
};

struct MemCountRow {
  const char* Name;     // the control names: "Edit" + Name, "Label" + Name, "Label" + Name + "R"
  const char* Caption;  // the edit's label (UTF-8)
  int Max;              // valid counts: 0..Max
  int WarningCaption;   // string id of the count's caption in the warning
  int Default;          // the value of the defaults button
};

inline constexpr int kTimerCount = 256;

// clang-format off
inline constexpr std::array<MemCountRow, kMemCountNumber> kMemCounts = {{
  {"InCoilCnt",   "内部线圈 保持型 数量 [ 0 .. 1400 ]",   1400, 4080, 600},
  {"StepCoilCnt", "步进线圈 保持型 数量 [ 0 .. 980 ]",     980, 4081, 500},
  {"Timer_01Cnt", "定时器 0.01秒 数量 [ 0 .. 256 ]",       256, 4082, 50},
  {"Timer_1Cnt",  "定时器 0.1秒 数量 [ 0 .. 256 ]",        256, 4083, 150},
  {"Count16Cnt",  "16位计数器 保持型 数量 [ 0 .. 200 ]",   200, 4084, 140},
  {"Count32Cnt",  "32位计数器 保持型 数量 [ 0 .. 56 ]",     56, 4085, 40},
  {"DataRegCnt",  "资料缓存器 保持型 数量 [ 0 .. 3840 ]", 3840, 4086, 3000},
  {"ReadOnlyCnt", "只读缓存器 数量 [ 0 .. 3072 ]",        3072, 4087, 0},
}};
// clang-format on

inline constexpr int kMsgValueOutOfRange = 4055;
inline constexpr int kMsgTimerSum = 4089;
inline constexpr int kCaptionTimerSum = 4088;

// The count a text gives: a decimal integer within 0..max; -1 for an empty
// text, one that is no number, or a number outside the range.
int ParseCount(const AnsiString& text, int max);

// The hint of a count's edit: "[ 0 .. max ]".
AnsiString CountHint(MemCount which);

// The element range of a count other than the two timer counts, such as
// "(M800-M1399)" for 600 retentive coils; empty for 0 or an invalid count.
AnsiString CountRangeText(MemCount which, int n);

// The texts of the timer split: the 0.01 s and 0.1 s ranges, the 1 s count
// and its range. Invalid counts (-1) count as 0.
struct TimerTexts {
  AnsiString Timer_01Range, Timer_1Range, Timer1Count, Timer1Range;
};
TimerTexts TimerRangeTexts(int timer01, int timer1);
// Connected to a controller of CPU type 0x500..0x535, the timer ranges stay empty.
bool HidesTimerRanges(bool connected, uint16_t cpuType);

// A change of one timer count, the other as it stands: whether the other is
// first set to 0 (it is invalid and the edited one valid) and whether the
// edited count is accepted (valid and the two together at most 256).
struct TimerEdit {
  bool ZeroOther = false;
  bool Accepted = false;
};
TimerEdit CheckTimerEdit(int edited, int other);

// What OK finds, in the order it reports: the first invalid count (-1 when
// none), then whether the two timer counts together exceed 256.
struct MemAllocCheck {
  int FirstInvalid = -1;
  bool TimerOverflow = false;
  bool Passed() const { return FirstInvalid < 0 && !TimerOverflow; }
};
// counts: the getters' values (-1 for an invalid count).
MemAllocCheck CheckMemCounts(const std::array<int, kMemCountNumber>& counts);
