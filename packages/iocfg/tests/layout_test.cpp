// Where the point-definition functions find their bytes, and the codes they write.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "support/TestBlocks.h"
#include "tviocfg/IoConfigBlock.h"
#include "tviocfg/IoPoints.h"

namespace {

// Inputs lie in two separate runs, X0-X7 from byte 208 and X8-X15 from byte 156, so a pointer to
// X7 must not be stepped on to reach X8. Two outputs share one byte: Y7 is in 36 + 7 / 2 = 39.
TEST(Locators, PointAtTheirFieldsAndNullOutside) {
  Block b{};
  unsigned char* p = b.data();
  // Laying the struct over the raw block lets the cases check plain offsets and named fields
  // against each other.
  auto& fields = *reinterpret_cast<IoConfigBlock*>(p);
  struct Case {
    const char* what;
    unsigned char* got;
    unsigned char* want;
  };
  const Case cases[] = {
      {"X0", GetXDefPoint(p, 0), p + 208},
      {"X7", GetXDefPoint(p, 7), &fields.XDefLow[7]},
      {"X8", GetXDefPoint(p, 8), p + 156},
      {"X15", GetXDefPoint(p, 15), &fields.XDefHigh[7]},
      {"X16", GetXDefPoint(p, 16), nullptr},
      {"X-1", GetXDefPoint(p, -1), nullptr},
      {"Y0", GetYDefPoint(p, 0), p + 36},
      {"Y1", GetYDefPoint(p, 1), p + 36},
      {"Y7", GetYDefPoint(p, 7), &fields.YDef[3]},
      {"Y8", GetYDefPoint(p, 8), nullptr},
      {"Y-1", GetYDefPoint(p, -1), nullptr},
      {"XFilt0", GetXFiltPoint(p, 0), p + 238},
      {"XFilt4", GetXFiltPoint(p, 4), &fields.XFilt[4]},
      {"XFilt5", GetXFiltPoint(p, 5), nullptr},
      {"XFilt-1", GetXFiltPoint(p, -1), nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

// The offset is added to the number in the text before the range check: X14 with offset 1 gives
// 15, X15 with offset 1 gives 16 and fails, as does X0 with -1. A lower-case x is accepted.
TEST(Locators, XDefIndexTakesOnlyInputsBelowCount) {
  struct Case {
    int count;
    const char* text;
    int offset;
    int want;
  };
  const Case cases[] = {
      {16, "X5", 0, 5}, {16, "X15", 0, 15}, {16, "X15", 1, -1}, {16, "X14", 1, 15},  {8, "X7", 0, 7},
      {8, "X8", 0, -1}, {16, "x3", 0, 3},   {16, "Y3", 0, -1},  {16, "R5", 0, -1},   {16, "5", 0, -1},
      {16, "X", 0, -1}, {16, "", 0, -1},    {16, "X0", -1, -1}, {16, "X999", 0, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(XDefIndex(c.count, c.text, c.offset), c.want) << c.text << c.offset;
  EXPECT_EQ(XDefIndex(16, nullptr, 0), -1);
}

TEST(CounterValues, CounterTimesEightPlusTheRoleCode) {
  EXPECT_EQ(GetHSCTValue(2, 0, 3), 0x51);
  EXPECT_EQ(GetHSCTValue(2, 3, 2), 0x14);
  // The counter number wraps at eight: 9 counts as 1, so the result is 1 * 8 + 1.
  EXPECT_EQ(GetHSCTValue(9, 0, 1), 0x09);
  // clang-format off
  const unsigned char table[3][4] = {{1, 2, 3, 4}, {5, 6, 3, 4}, {0x41, 0x42, 3, 4}};
  // clang-format on
  for (int kind = 1; kind <= 3; ++kind)
    for (int role = 0; role < 4; ++role)
      EXPECT_EQ(GetHSCTValue(5, role, (unsigned char)kind), 40 + table[kind - 1][role]) << kind << role;
  EXPECT_EQ(GetHSCTValue(3, 4, 1), 24);  // a role outside the table gives the counter alone
  EXPECT_EQ(GetHSCTValue(3, 0, 0), 24);
  EXPECT_EQ(GetHSCTValue(3, 0, 4), 24);
}

TEST(HsctCodes, EachCounterOwnsItsFlagBitAndNibble) {
  Block b{};
  // Byte 164 holds a flag bit per counter, and bytes 165 and 166 hold two nibbles each, the even
  // counter in the low one. Bits 4-7 of byte 164 are set so that a write which disturbs them shows
  // up.
  b[164] = 0xF0;
  b[165] = 0x21;
  b[166] = 0x43;
  EXPECT_EQ(GetHSCTCode(b.data(), 0), 0x01);
  EXPECT_EQ(GetHSCTCode(b.data(), 1), 0x02);
  EXPECT_EQ(GetHSCTCode(b.data(), 3), 0x04);
  EXPECT_EQ(GetHSCTCode(b.data(), 4), 0);
  EXPECT_EQ(GetHSCTCode(b.data(), -1), 0);

  // Bit 7 of the code becomes flag bit 1, turning 0xF0 into 0xF2, and the low nibble F goes into
  // the high half of byte 165.
  EXPECT_TRUE(SetHSCTCode(b.data(), 1, 0x8F));
  EXPECT_EQ(b[164], 0xF2);
  EXPECT_EQ(b[165], 0xF1);  // HSCT0's nibble stays
  EXPECT_TRUE(SetHSCTCode(b.data(), 2, 0x05));
  EXPECT_EQ(b[164], 0xF2);
  EXPECT_EQ(b[166], 0x45);
  EXPECT_EQ(GetHSCTCode(b.data(), 1), 0x8F);

  const Block before = b;
  // A counter outside 0-3 still returns true, so the result does not tell whether anything was
  // written.
  EXPECT_TRUE(SetHSCTCode(b.data(), 4, 0x8F));
  EXPECT_EQ(b, before);
}

}  // namespace
