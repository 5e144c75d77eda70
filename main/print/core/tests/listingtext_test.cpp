// Line splitting of stored texts and the element ranges of the comment listing.
#include "print/core/ListingText.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<AnsiString>;

// CR LF counts as one break. A break at the very end closes the last line without opening another,
// while an empty line in the middle is kept, so a lone line feed gives one empty line and an empty
// text gives none.
TEST(ListingText, SplitsAtEveryKindOfLineBreak) {
  struct Case {
    AnsiString text;
    Lines lines;
  };
  const Case cases[] = {
      {"", {}},
      {"one", {"one"}},
      {"one\r\n", {"one"}},
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"\n", {""}},
      {"a\n\r", {"a", ""}},  // LF CR is two breaks
  };
  for (const Case& c : cases) EXPECT_EQ(SplitTextLines(c.text), c.lines) << c.text;
}

// Both ends of a range are inclusive. The reg flag is set for the R, D and F ranges and clear for
// X, M, S and C.
TEST(ListingText, ElementRangesCoverTheListedTypesOnly) {
  struct Case {
    int type;
    char letter;
    uint32_t first, last;
    bool reg;
  };
  const Case cases[] = {
      {32, 'X', 0, 255, false},    {35, 'M', 0, 1911, false},   {36, 'M', 1912, 2001, false},
      {37, 'S', 0, 999, false},    {65, 'C', 0, 255, false},    {66, 'R', 0, 3839, true},
      {69, 'R', 3968, 4167, true}, {70, 'R', 5000, 8071, true}, {71, 'D', 0, 4095, true},
      {72, 'F', 0, 8191, true},
  };
  for (const Case& c : cases) {
    const ElementRange* r = ElementRangeOf(c.type);
    ASSERT_NE(r, nullptr) << c.type;
    EXPECT_EQ(r->letter, c.letter);
    EXPECT_EQ(r->first, c.first);
    EXPECT_EQ(r->last, c.last);
    EXPECT_EQ(r->reg, c.reg);
  }
  // Types next to the listed ones, such as 38 and 73, must give a null pointer, so callers have to
  // test the result before using it.
  for (int type : {0, 34, 38, 63, 73, -1}) EXPECT_EQ(ElementRangeOf(type), nullptr) << type;
}

}  // namespace
