// The element dialog's kinds and the live check of operand texts with the real
// code engine.
#include "editor/core/ElementKinds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const TLadderParams kOS4 = {4, 0x400, 0};

TEST(ElementKinds, TheButtonStepsThroughTheEightAndWraps) {
  // The 3 at the end is the expected successor of 19, which shows the wrap. The loop stops one
  // short because it compares each entry with the next.
  const int order[] = {3, 4, 5, 6, 7, 8, 18, 19, 3};
  for (size_t i = 0; i + 1 < std::size(order); ++i)
    EXPECT_EQ(NextElementKind(order[i]), order[i + 1]) << order[i];
  // Kinds outside the eight start again at 3, among them 9 and 10, which lie between the two
  // groups.
  for (int outside : {0, 2, 9, 10, 15, 200}) EXPECT_EQ(NextElementKind(outside), 3) << outside;
  EXPECT_EQ(ElementImageOf(9), -1) << "the latched coil has no picture";
  EXPECT_EQ(ElementImageOf(19), 10);
}

TEST(ElementKinds, LettersSelectKinds) {
  const std::string letters = "ABUDOQER";
  const int kinds[] = {3, 4, 5, 6, 7, 8, 18, 19};
  for (size_t i = 0; i < letters.size(); ++i) EXPECT_EQ(ElementKindOfKey(letters[i]), kinds[i]) << letters[i];
  // The lower-case a is refused although A selects kind 3, so callers must pass capitals.
  for (char other : std::string("XYMSTCP0a")) EXPECT_EQ(ElementKindOfKey(other), -1) << other;
}

// The same operand can pass for one kind and fail for another: X0 is accepted on 3 and refused on
// 7, T5 likewise accepted on 3 and refused on 8.
TEST(ElementKinds, TextsAreCheckedAgainstTheKind) {
  struct Case {
    const char* text;
    int kind;
    bool ok;
    const char* canonical;
  };
  const Case cases[] = {
      {"X0", 3, true, "X0"},     {"X5", 4, true, "X5"}, {"M100", 5, true, "M100"}, {"T5", 3, true, "T5"},
      {"C200", 6, true, "C200"}, {"Y0", 7, true, "Y0"}, {"S3", 18, true, "S3"},    {"X0", 7, false, ""},
      {"X5", 19, false, ""},     {"T5", 8, false, ""},  {"TR0", 3, false, ""},     {"TR0", 7, false, ""},
      {"R100", 3, false, ""},    {"", 3, false, ""},    {"Q7", 3, false, ""},      {"Y0", 9, false, ""},
      {"Y0", 0, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " on kind " + std::to_string(c.kind));
    char canonical[32] = {};
    EXPECT_EQ(CheckElementText(c.text, c.kind, kOS4, canonical), c.ok);
    // The canonical text is compared for accepted operands; the empty strings in the refused rows
    // are fillers.
    if (c.ok) {
      EXPECT_STREQ(canonical, c.canonical);
    }
  }
}

}  // namespace
