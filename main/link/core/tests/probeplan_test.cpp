/*
 * Pins the order in which a probe plan walks through the port settings. Each table row builds a
 * plan from a series, a port, a station range and flags, checks how many tries it has, then asks
 * At for chosen numbers. A further test shows that a wide search wastes no try on a repeated
 * setting, and the last one fixes the label texts.
 */
#include "link/core/ProbePlan.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ProbePlan, TriesBySeriesAndPort) {
  struct Case {
    const char* name;
    ProbePlan plan;
    int tries;
    std::vector<std::pair<int, ProbeTry>> at;  // try number -> settings
  };
  // A wide plan has 90 tries a station: 15 bauds by 2 bit codes by 3 parity codes, the baud
  // turning fastest. With stations 3 to 4, try 179 is 90 + 89, the second station's last setting.
  const Case kCases[] = {
      {"VksPort0",
       {ProbeSeries::Vks, true, false, 1, 1},
       5,
       {{0, {255, 9600, 2, 2}}, {1, {255, 19200, 2, 2}}, {2, {255, 38400, 2, 2}}, {4, {255, 115200, 2, 2}}}},
      {"VkePort0", {ProbeSeries::Vke, true, false, 1, 1}, 3, {{0, {1, 9600, 2, 2}}, {2, {1, 38400, 2, 2}}}},
      {"VkeOtherPortStations3To4",
       {ProbeSeries::Vke, false, true, 3, 4},
       180,
       {{0, {3, 9600, 2, 2}},
        {2, {3, 19200, 2, 2}},
        {14, {3, 4800, 2, 2}},
        {15, {3, 9600, 3, 2}},
        {30, {3, 9600, 2, 1}},
        {59, {3, 4800, 3, 1}},
        {60, {3, 9600, 2, 0}},
        {89, {3, 4800, 3, 0}},
        {90, {4, 9600, 2, 2}},
        {179, {4, 4800, 3, 0}}}},
      {"VksOtherPortOneStation",
       {ProbeSeries::Vks, false, false, 9, 9},
       90,
       {{0, {255, 9600, 2, 2}}, {89, {255, 4800, 3, 0}}}},
      {"VksOtherPortRange",
       {ProbeSeries::Vks, false, true, 10, 12},
       270,
       {{180, {12, 9600, 2, 2}}, {269, {12, 4800, 3, 0}}}},
      {"RangeEndingBeforeItsStart", {ProbeSeries::Vke, false, true, 5, 4}, 90, {{89, {5, 4800, 3, 0}}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.plan.Tries(), c.tries);
    for (const auto& [i, want] : c.at) EXPECT_EQ(c.plan.At(i), want) << "try " << i;
  }
}

TEST(ProbePlan, EveryWideTryOfAStationIsDifferent) {
  // With 90 tries a station, the pairs come to 90 * 89 / 2 = 4005 comparisons.
  const ProbePlan plan{ProbeSeries::Vke, false, true, 1, 1};
  for (int a = 0; a < 90; ++a)
    for (int b = a + 1; b < 90; ++b) ASSERT_NE(plan.At(a), plan.At(b)) << a << " " << b;
}

TEST(ProbePlan, LabelTexts) {
  EXPECT_STREQ(ProbeBitsText(2), "7-Bit");
  EXPECT_STREQ(ProbeBitsText(3), "8-Bit");
  EXPECT_EQ(ProbeBitsText(1), nullptr);
  EXPECT_STREQ(ProbeParityText(0), "None");
  EXPECT_STREQ(ProbeParityText(2), "Even");
  EXPECT_EQ(ProbeParityText(3), nullptr);
}

}  // namespace
