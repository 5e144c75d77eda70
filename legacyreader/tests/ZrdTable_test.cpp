/*
 * Checks the table parser from both sides: one text mixing the accepted notations is read back
 * cell by cell, and texts with a wrong count or a wrong value must give nothing.
 */
#include "ZrdTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using wrenutil::ParseZrdTable;

// The separator goes before every item but the first, so n items give exactly n values and no
// trailing separator.
std::string Repeat(const std::string& item, int n, const std::string& sep = " ") {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? sep : "") + item;
  return s;
}

TEST(ZrdTable, ReadsDecimalAndHexInRowMajorOrder) {
  const std::string text =
      "# format table\n"
      "1 2 3 4 5 6\n"
      "0x6,0x5, 0X4 ,0x03\t2 1   # second row\r\n"
      "6 6 6 6 6 6\n"
      "1 1 1 1 1 1\n"
      "2 2 2 2 2 2\n"
      "3 3 3 3 3 0x5";
  const auto t = ParseZrdTable(text);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->At(0, 0), 1);
  EXPECT_EQ(t->At(0, 5), 6);
  // Exchanged indices would show here: (1, 3) holds 3, but (3, 1) holds 1.
  EXPECT_EQ(t->At(1, 0), 6);
  EXPECT_EQ(t->At(1, 3), 3);
  EXPECT_EQ(t->At(1, 5), 1);
  EXPECT_EQ(t->At(5, 5), 5);
}

TEST(ZrdTable, RefusesAnythingButThirtySixValuesFromOneToSix) {
  struct Case {
    const char* name;
    std::string text;
  };
  // Where a value is at fault, 35 ones bring the count to 36, so only that value can cause the
  // refusal.
  const Case cases[] = {
      {"empty", ""},
      {"35 values", Repeat("1", 35)},
      {"37 values", Repeat("1", 37)},
      {"a zero divisor", "0 " + Repeat("1", 35)},
      {"hex zero", Repeat("1", 35) + " 0x00"},
      {"seven, past a 6-byte field", Repeat("1", 35) + " 7"},
      {"a byte past 255", Repeat("1", 35) + " 256"},
      {"negative", Repeat("1", 35) + " -1"},
      {"bare 0x", Repeat("1", 35) + " 0x"},
      {"not a number", Repeat("1", 35) + " a"},
      {"hex digits without 0x", Repeat("1", 35) + " 0A"},
      {"a comment hides a value", Repeat("1", 35) + " #6"},
  };
  for (const Case& c : cases) EXPECT_FALSE(ParseZrdTable(c.text)) << c.name;
  EXPECT_TRUE(ParseZrdTable(Repeat("6", 36, ",")));
}

}  // namespace
