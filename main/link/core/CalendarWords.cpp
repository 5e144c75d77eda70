/*
 * Converts between raw clock words and a ClockTime, replacing out-of-range fields on reading but
 * writing the fields as given.
 */
#include "link/core/CalendarWords.h"

namespace calendar_words {

namespace {

int Below(uint16_t value, int limit, int otherwise) { return value < limit ? value : otherwise; }

}  // namespace

ClockTime FromRegisters(const uint16_t* words) {
  ClockTime t;
  t.second = Below(words[0], 60, 0);
  t.minute = Below(words[1], 60, 0);
  t.hour = Below(words[2], 24, 0);
  t.day = words[3] == 0 ? 1 : Below(words[3], 32, 1);
  t.month = words[4] == 0 ? 1 : Below(words[4], 13, 1);
  t.year = words[5] < 70 ? 2000 + words[5] : 1900 + words[5];
  return t;
}

std::array<uint16_t, kClockWords> ToRegisters(const ClockTime& t, int dayOfWeek) {
  // Only two year digits are stored, so the years 1970 to 2069 come back unchanged through
  // FromRegisters.
  return {uint16_t(t.second), uint16_t(t.minute),     uint16_t(t.hour),   uint16_t(t.day),
          uint16_t(t.month),  uint16_t(t.year % 100), uint16_t(dayOfWeek)};
}

}  // namespace calendar_words
