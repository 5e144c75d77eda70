// The About box's simulator lines from the library's version number.
#include "frame/core/AboutLines.h"

#include <gtest/gtest.h>

// The expected texts split the number at a million: 12000007 gives 12, shown as v1.2, and build 7,
// without leading zeros.
TEST(AboutLines, VersionAndBuildOfTheNumber) {
  const struct {
    int32_t version;
    bool oemHides, shown;
    const char *line, *build;
  } cases[] = {
      {1020345, false, true, "Simulator  v0.1", "Build:20345"},
      {12000007, false, true, "Simulator  v1.2", "Build:7"},
      {0, false, false, "", ""},  // no library
      {12000007, true, false, "", ""},
  };
  // The version printed on failure doesn't tell the two 12000007 rows apart; they differ in
  // oemHides.
  for (const auto& c : cases) {
    const SimulatorLines lines = SimulatorLinesOf(c.version, c.oemHides);
    EXPECT_EQ(lines.shown, c.shown) << c.version;
    EXPECT_EQ(lines.version, c.line) << c.version;
    EXPECT_EQ(lines.build, c.build) << c.version;
  }
}
