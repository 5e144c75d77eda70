/*
 * Checks how ticked boxes become an option mask and how typed limits become numbers. Rows are
 * looked up by caption, so the tests don't depend on the table's order.
 */
#include "editor/core/dialogs/CheckOptionTable.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace {

size_t RowOf(std::string_view caption) {
  for (size_t i = 0; i < kCheckOptionCount; ++i)
    if (caption == kCheckOptionRows[i].caption) return i;
  // A missing caption fails the test, yet 0 keeps the caller's index in range.
  ADD_FAILURE() << caption;
  return 0;
}

TEST(CheckOptions, EachBoxSetsItsOwnBit) {
  std::array<bool, kCheckOptionCount> checked{};
  EXPECT_EQ(CheckOptionsOf(checked), 0u);
  checked[RowOf("开路接点")] = true;
  EXPECT_EQ(CheckOptionsOf(checked), 0x20000u);
  checked.fill(true);
  // Bits 21 to 23 and 26 to 31 belong to no box.
  EXPECT_EQ(CheckOptionsOf(checked), 0x031FFFFFu);
  checked.fill(false);
  checked[RowOf("STEP指令")] = true;
  checked[RowOf("LBL与CALL,JMP,RTS,RTI")] = true;
  // These two boxes are bits 24 and 25, above the gap.
  EXPECT_EQ(CheckOptionsOf(checked), 0x03000000u);
}

// Unreadable text and numbers just outside the range (-1, 51) get the same 25.
TEST(CheckOptions, LimitsOutsideZeroToFiftyBecomeTwentyFive) {
  struct Case {
    const char* text;
    int want;
  };
  const Case cases[] = {
      {"abc", 25}, {"51", 25}, {"0", 0},      {"50", 50}, {"1", 1},    {"-1", 25},          {" 7 ", 7},
      {"", 25},    {"  ", 25}, {"12abc", 25}, {"+3", 3},  {"3.0", 25}, {"99999999999", 25},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckLimitOf(c.text), c.want) << '"' << c.text << '"';
}

}  // namespace
