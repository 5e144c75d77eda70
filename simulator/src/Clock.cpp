/*
 * Keeps the controller's clock registers in step with the PC's local time plus an offset. While
 * M1952 is set the registers are left alone so that a new time can be entered; the first
 * UpdateClock after it clears turns that entry into the offset, and later calls write the
 * registers again. Both directions go through a plain count of seconds since 1970-01-01.
 */
#include <time.h>

#include "Core.h"
#include "Engine.h"

namespace simvane {
namespace {

constexpr uint32_t kClockRegs = kRegR3840 + 2 * (4128 - 3840);  // R4128 second .. R4135

struct ClockState {
  bool holdBefore = false;  // M1952 at the previous update
  int64_t offset = 0;       // set time minus PC time at setting, in seconds
};
ClockState gClock;

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last; January and February belong to the
  // year before.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  // Day of the March-based year: 1 March gives 0 and 1 January gives 306.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + int64_t(doe) - 719468;
}

struct Civil {
  int64_t year;
  unsigned month, day;
};

Civil CivilFromDays(int64_t z) {
  z += 719468;
  // Division truncates toward zero, so negative day numbers are shifted first to round down to
  // their 400-year era.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  // January and February get back the year that the March-based count took from them.
  return {int64_t(yoe) + era * 400 + (m <= 2), m, d};
}

bool IsLeap(unsigned y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned DaysInMonth(unsigned y, unsigned m) {
  constexpr unsigned kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// The PC's local time as seconds of a civil calendar (no time zone left in it).
int64_t LocalSeconds() {
  const time_t now = time(nullptr);
  tm t{};
  localtime_r(&now, &t);
  return DaysFromCivil(t.tm_year + 1900, unsigned(t.tm_mon + 1), unsigned(t.tm_mday)) * 86400 +
         t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec;
}

uint16_t ClockReg(unsigned i) { return Get16(kClockRegs + 2 * i); }

// The time in R4128-R4134, checked by hand; false when a field or the date is invalid.
bool ReadSetTime(int64_t& seconds) {
  const unsigned sec = ClockReg(0), min = ClockReg(1), hour = ClockReg(2), day = ClockReg(3),
                 month = ClockReg(4), year = ClockReg(5), dow = ClockReg(6);
  if (sec > 59 || min > 59 || hour > 23 || day > 31 || month > 12 || year > 99 || dow > 6) return false;
  // The zero test must come before DaysInMonth, which would otherwise index its table below the
  // start. The weekday is checked for range alone, not against the date.
  if (month == 0 || day == 0 || day > DaysInMonth(2000 + year, month)) return false;
  seconds = DaysFromCivil(2000 + year, month, day) * 86400 + hour * 3600 + min * 60 + sec;
  return true;
}

void WriteClock(int64_t seconds) {
  int64_t days = seconds / 86400;
  int64_t rest = seconds % 86400;
  // Brings times before 1970 into a normal day: -1 becomes day -1 with 86399 seconds left.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  const Civil c = CivilFromDays(days);
  const unsigned hour = unsigned(rest / 3600), min = unsigned(rest / 60 % 60), sec = unsigned(rest % 60);
  // The remainder lies in -6 to 6, so adding 11 (4 + 7) keeps the sum positive; day 0 gives 4 and
  // day -1 gives 3.
  const unsigned weekday = unsigned(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday (4)
  // The order is that of R4128 to R4135; the last packs hour and minute, so 13:45 gives 13 * 256 +
  // 45 = 3373.
  const uint16_t values[8] = {
      uint16_t(sec),     uint16_t(min),           uint16_t(hour),    uint16_t(c.day),
      uint16_t(c.month), uint16_t(c.year - 2000), uint16_t(weekday), uint16_t(hour * 256 + min)};
  for (unsigned i = 0; i < 8; ++i) Set16(kClockRegs + 2 * i, values[i]);
}

}  // namespace

void ResetClockBase() { gClock.offset = 0; }

void UpdateClock() {
  SetBit(kM1954, true);
  const bool hold = GetBit(kM1952);
  if (!hold) {
    // This call leaves the registers unwritten. If the entry is invalid the former offset stays in
    // force, and the next update without hold overwrites the rejected fields.
    if (gClock.holdBefore) {
      int64_t set = 0;
      if (ReadSetTime(set)) {
        // An entry of 10:00:00 at PC time 09:58:30 gives an offset of 90, added at each later
        // write.
        gClock.offset = set - LocalSeconds();
        SetBit(kM1955, false);
      } else {
        SetBit(kM1955, true);
      }
    } else {
      WriteClock(LocalSeconds() + gClock.offset);
    }
  }
  gClock.holdBefore = hold;
}

}  // namespace simvane
