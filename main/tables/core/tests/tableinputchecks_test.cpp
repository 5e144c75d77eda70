/*
 * Checks the rules that decide whether text entered for a table is acceptable: a constant within
 * bounds, a reference that a link command can use, and two references of one family. The functions
 * take text and answer yes or no, so the tests are mostly lists of inputs with their expected
 * answers.
 */
#include "tables/core/TableInputChecks.h"

#include <gtest/gtest.h>

namespace {

TEST(TableInputChecks, ConstantsWithinSignedAndUnsignedBounds) {
  EXPECT_TRUE(IsConstantWithin("0", 0, 255));
  EXPECT_TRUE(IsConstantWithin("255", 0, 255));
  EXPECT_FALSE(IsConstantWithin("256", 0, 255));
  EXPECT_TRUE(IsConstantWithin("-5", -10, 10));
  EXPECT_FALSE(IsConstantWithin("-5", 0, 10));
  // The H suffix marks hexadecimal: 0FFH is 255, just on the upper bound.
  EXPECT_TRUE(IsConstantWithin("0FFH", 1, 255));
  EXPECT_FALSE(IsConstantWithin("R0", 0, 255));   // an element, not a constant
  EXPECT_FALSE(IsConstantWithin("1.5", 0, 255));  // not an integer
  EXPECT_FALSE(IsConstantWithin("", 0, 255));

  EXPECT_TRUE(IsConstantWithinUnsigned("4000000000", 1, 4294967295u));
  // In 32 signed bits 4000000000 becomes -294967296, which is below 1.
  EXPECT_FALSE(IsConstantWithin("4000000000", 1, 2147483647));  // negative as a signed value
  EXPECT_FALSE(IsConstantWithinUnsigned("-1", 0, 100));
}

// Registers R0 to R3839 and D pass in all three columns. Bits, timers, counters and WM16 pass only
// in plain, and references past a limit, such as M1912 or R3840, pass in none.
struct LinkCase {
  const char* text;
  bool plain;      // command 0 or 1, not high-speed
  bool otherCmd;   // command 2
  bool highSpeed;  // command 0, high-speed
};

// clang-format off
const LinkCase kLinks[] = {
  {"R0",    true,  true,  true},
  {"R3839", true,  true,  true},
  {"D4095", true,  true,  true},
  {"X7",    true,  false, false},
  {"M1911", true,  false, false},
  {"M1912", false, false, false},
  {"S3",    true,  false, false},
  {"T5",    true,  false, false},
  {"C10",   true,  false, false},
  {"C200",  false, false, false},   // a 32-bit counter has no link form
  {"WM16",  true,  false, false},
  {"R3840", false, false, false},
  {"R5000", false, false, false},
  {"F0",    false, false, false},
  {"12",    false, false, false},
  {"?",     false, false, false},
};
// clang-format on

TEST(TableInputChecks, LinkReferencesByCommandAndSpeed) {
  for (const LinkCase& c : kLinks) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsLinkRef(c.text, 0, false), c.plain);
    EXPECT_EQ(IsLinkRef(c.text, 1, false), c.plain);
    EXPECT_EQ(IsLinkRef(c.text, 2, false), c.otherCmd);
    EXPECT_EQ(IsLinkRef(c.text, 0, true), c.highSpeed);
  }
}

TEST(TableInputChecks, ReferenceFamilies) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  // Single bits form one family and word values another, with T and C among the words. M1912 and
  // M1913 belong to neither, so sharing a letter is not enough.
  const Case cases[] = {
      {"X0", "M10", true},    {"Y0", "S5", true},     {"R0", "D0", true},  {"WX0", "R5000", true},
      {"T5", "C5", true},     {"T5", "R9", true},     {"X0", "R0", false}, {"M1912", "M1913", false},
      {"R3840", "R0", false}, {"R4164", "R0", false}, {"F0", "D0", false}, {"X0", "?", false},
      {"12", "13", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SameRefFamily(c.a, c.b), c.same) << c.a << " " << c.b;
    // The answer must not depend on the order of the two references.
    EXPECT_EQ(SameRefFamily(c.b, c.a), c.same) << c.b << " " << c.a;
  }
}

}  // namespace
