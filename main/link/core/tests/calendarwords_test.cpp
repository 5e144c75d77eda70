// The clock registers read back into a shown date and time, and a chosen
// date and time packed into them.
#include "link/core/CalendarWords.h"

#include <gtest/gtest.h>

using namespace calendar_words;

namespace {

// The words run second, minute, hour, day, month, two-digit year, the reverse of ClockTime's
// order: {9, 5, 8, 10, 3, 24} is 2024-03-10 08:05:09.
struct ReadCase {
  const char* name;
  uint16_t words[6];  // R4128-R4133
  ClockTime want;
};
// clang-format off
const ReadCase kReads[] = {
  {"Plain",         {9, 5, 8, 10, 3, 24},   {2024, 3, 10, 8, 5, 9}},
  {"Year69Is2069",  {0, 0, 0, 1, 1, 69},    {2069, 1, 1, 0, 0, 0}},
  {"Year70Is1970",  {0, 0, 0, 1, 1, 70},    {1970, 1, 1, 0, 0, 0}},
  {"Month0",        {0, 0, 0, 5, 0, 24},    {2024, 1, 5, 0, 0, 0}},
  {"Month13",       {0, 0, 0, 5, 13, 24},   {2024, 1, 5, 0, 0, 0}},
  {"Hour24",        {0, 0, 24, 5, 6, 24},   {2024, 6, 5, 0, 0, 0}},
  {"Seconds60",     {60, 60, 23, 31, 12, 99}, {1999, 12, 31, 23, 0, 0}},
  {"Day0And32",     {0, 0, 0, 0, 2, 1},     {2001, 2, 1, 0, 0, 0}},
  {"Day32",         {0, 0, 0, 32, 2, 1},    {2001, 2, 1, 0, 0, 0}},
  {"AprilThe31st",  {0, 0, 0, 31, 4, 24},   {2024, 4, 31, 0, 0, 0}},  // left for the caller to refuse
};
// clang-format on

class Reads : public ::testing::TestWithParam<ReadCase> {};

// A number out of range falls back to the field's lowest value, not to the nearest limit: hour 24
// becomes 0 and day 32 becomes 1. Each field is judged alone, which is why April 31 comes through.
TEST_P(Reads, ClampToAShownDateAndTime) {
  const ReadCase& c = GetParam();
  const ClockTime t = FromRegisters(c.words);
  EXPECT_EQ(t.year, c.want.year);
  EXPECT_EQ(t.month, c.want.month);
  EXPECT_EQ(t.day, c.want.day);
  EXPECT_EQ(t.hour, c.want.hour);
  EXPECT_EQ(t.minute, c.want.minute);
  EXPECT_EQ(t.second, c.want.second);
}

// The case's name becomes part of the test's name, so names must be unique and hold only
// characters that GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Calendar, Reads, ::testing::ValuesIn(kReads),
                         [](const auto& info) { return std::string(info.param.name); });

// The seventh word is the weekday as the caller passes it, 0 for this Sunday and 6 for the
// Saturday below. The year keeps two digits, so 2000 is stored as 0.
TEST(CalendarWords, ASundayMorningPacksIntoSevenWords) {
  const ClockTime t{2024, 3, 10, 8, 5, 9};
  EXPECT_EQ(ToRegisters(t, 0), (std::array<uint16_t, 7>{9, 5, 8, 10, 3, 24, 0}));
  const ClockTime y2k{2000, 1, 1, 0, 0, 0};
  EXPECT_EQ(ToRegisters(y2k, 6), (std::array<uint16_t, 7>{0, 0, 0, 1, 1, 0, 6}));
}

}  // namespace
