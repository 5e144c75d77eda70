#pragma once
// The controller's real-time clock in R4128-R4134: seconds, minutes, hours,
// day, month, two-digit year and day of week. Reading clamps what the
// registers hold to a shown date and time; writing packs a date and time
// into the seven words. Pure; the calendar dialog shows and picks.
#include <array>
#include <cstdint>

namespace calendar_words {

inline constexpr int kClockWords = 7;
// The first clock register and the bit switched around a write.
inline constexpr char kFirstRegister[] = "R4128";
inline constexpr char kWriteBit[] = "M1952";

struct ClockTime {
  int year = 2000, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
};

// From the words of R4128-R4133: seconds, minutes above 59 and hours above 23
// become 0; a day of 0 or above 31 and a month of 0 or above 12 become 1; a
// year below 70 is 20xx, from 70 19xx. The day may still not exist in its
// month (31 April): the caller checks the date.
ClockTime FromRegisters(const uint16_t* words);

// The seven words of R4128-R4134; dayOfWeek 0 is Sunday.
std::array<uint16_t, kClockWords> ToRegisters(const ClockTime& t, int dayOfWeek);

}  // namespace calendar_words
