/*
 * Checks the ordering of four-part file versions and the names given to viewer and browser
 * versions. The name tables sit on the edges between names, so a shifted limit shows up as the
 * neighbouring name. Early browser versions are first put through AdjustIEVersion and then named,
 * which the last test follows from end to end.
 */
#include "frame/core/HelpVersions.h"

#include <gtest/gtest.h>

namespace {

struct CompareCase {
  TFileVersion a, b;
  int result;
};

TEST(HelpVersions, Compare) {
  const CompareCase kCases[] = {
      {{4, 74, 9273, 0}, {4, 74, 9273, 0}, 0}, {{4, 74, 9273, 1}, {4, 74, 9273, 0}, 1},
      {{4, 73, 9999, 0}, {4, 74, 0, 0}, -1},   {{5, 0, 0, 0}, {4, 65535, 65535, 65535}, 1},
      {{0, 0, 65535, 0}, {0, 0, 1, 0}, 1},  // unsigned 16-bit parts
      {{1, 2, 3, 4}, {1, 2, 4, 0}, -1},
  };
  for (const CompareCase& c : kCases) {
    SCOPED_TRACE(VersionText(c.a) + " vs " + VersionText(c.b));
    EXPECT_EQ(VerCompare(c.a, c.b), c.result);
    // Swapping the sides must flip the sign, and equal versions must give 0 both ways.
    EXPECT_EQ(VerCompare(c.b, c.a), -c.result);
  }
}

struct NameCase {
  TFileVersion v;
  const char* name;
};

TEST(HelpVersions, ViewerNames) {
  // A name holds from its own version up to the next one: 4.74.8857.0 and 4.74.9272.9 are both
  // "1.32", while 4.74.8856.65535 is still "1.31". Only the newest name needs an exact match, as
  // one sub-build above 4.74.9273.0 already reads "> 1.33".
  const NameCase kCases[] = {
      {{4, 74, 9273, 1}, "> 1.33"}, {{5, 0, 0, 0}, "> 1.33"},    {{4, 74, 9273, 0}, "1.33"},
      {{4, 74, 9272, 9}, "1.32"},   {{4, 74, 8857, 0}, "1.32"},  {{4, 74, 8856, 65535}, "1.31"},
      {{4, 74, 8702, 0}, "1.3"},    {{4, 73, 8561, 0}, "1.22"},  {{4, 73, 8474, 0}, "1.21a"},
      {{4, 73, 8412, 0}, "1.21"},   {{4, 73, 8252, 0}, "1.2"},   {{4, 72, 8164, 0}, "1.1b"},
      {{4, 72, 7325, 0}, "1.1a"},   {{4, 72, 7324, 0}, "1.1"},   {{4, 72, 7323, 0}, "1.1"},
      {{4, 72, 7290, 0}, "1.0"},    {{4, 72, 7289, 0}, "< 1.0"}, {{0, 0, 0, 0}, "< 1.0"},
  };
  for (const NameCase& c : kCases) {
    SCOPED_TRACE(VersionText(c.v));
    EXPECT_EQ(HHFriendlyVer(VersionText(c.v), c.v), c.name);
  }
  // Without a version text there is no name, not even the "< 1.0" that the row of zeros gets.
  EXPECT_EQ(HHFriendlyVer("", {}), "");
}

TEST(HelpVersions, BrowserNames) {
  // Some limits lie in the sub-build: 5.50.4134 changes its name between 599 and 600, and 5.0.2721
  // between 1399 and 1400.
  const NameCase kCases[] = {
      {{6, 0, 2600, 1}, "> Internet Explorer 6"},
      {{6, 0, 2600, 0}, "Internet Explorer 6 (Windows XP)"},
      {{6, 0, 2479, 6}, "Internet Explorer 6 Public Preview (Beta) Refresh"},
      {{6, 0, 2479, 5}, "Internet Explorer 6 Public Preview (Beta)"},
      {{5, 50, 4807, 2300}, "Internet Explorer 5.5 Service Pack 2"},
      {{5, 50, 4134, 600}, "Internet Explorer 5.5"},
      {{5, 50, 4134, 599}, "Internet Explorer 5.5 for Windows Me (4.90.3000)"},
      {{5, 0, 2919, 6307}, "Internet Explorer 5.01"},
      {{5, 0, 2723, 2900}, "Internet Explorer 5.0 updated"},
      {{5, 0, 2721, 1400}, "Internet Explorer 5.0 updated"},
      {{5, 0, 2721, 1399}, "Internet Explorer 5.0b"},
      {{5, 0, 518, 0}, "Internet Explorer 5 Developer Preview (Beta 1)"},
      {{4, 72, 3612, 0}, "Internet Explorer 4.01 Service Pack 2 (SP2)"},
      {{4, 70, 1300, 0}, "Internet Explorer 3.02"},
      {{4, 70, 1299, 0}, "Internet Explorer 3.01"},
      {{4, 40, 308, 0}, "Internet Explorer 1.0 (Plus!)"},
      {{4, 40, 307, 0}, "< Internet Explorer 1.0 (Plus!)"},
  };
  for (const NameCase& c : kCases) {
    SCOPED_TRACE(VersionText(c.v));
    EXPECT_EQ(IEFriendlyVer(VersionText(c.v), c.v), c.name);
  }
  EXPECT_EQ(IEFriendlyVer("", {}), "");
}

TEST(HelpVersions, EarlyBrowserBuildInSubBuild) {
  struct AdjustCase {
    TFileVersion read, taken;
  };
  // With a build of 0, the sub-build moves into its place: 4.70.0.1300 becomes 4.70.1300.0.
  const AdjustCase kCases[] = {
      {{4, 70, 0, 1300}, {4, 70, 1300, 0}}, {{4, 40, 0, 520}, {4, 40, 520, 0}},
      {{4, 71, 0, 1712}, {4, 71, 0, 1712}},  // minor above 70
      {{4, 70, 1155, 7}, {4, 70, 1155, 7}},  // a build of its own
      {{5, 0, 0, 2014}, {5, 0, 0, 2014}},    // another major
  };
  for (const AdjustCase& c : kCases) {
    SCOPED_TRACE(VersionText(c.read));
    EXPECT_EQ(VerCompare(AdjustIEVersion(c.read), c.taken), 0) << VersionText(AdjustIEVersion(c.read));
  }
  // Unadjusted, 4.70.0.1300 would sort below 4.70.1299.0 and miss the name "Internet Explorer
  // 3.02".
  const TFileVersion early = AdjustIEVersion({4, 70, 0, 1300});
  EXPECT_EQ(IEFriendlyVer(VersionText(early), early), "Internet Explorer 3.02");
}

}  // namespace
