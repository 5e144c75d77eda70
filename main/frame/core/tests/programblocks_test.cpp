// The program-block commands' rules over a unit's networks: a selection
// that is one whole block, and a cursor standing inside a block.
#include "frame/core/ProgramBlocks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One network a character: '.' plain, 'S' start, 'E' end; upper case
// selected, lower case not ('s', 'e', ',' for a plain one).
std::vector<TBlockNetMarks> Marks(const std::string& nets) {
  std::vector<TBlockNetMarks> marks;
  for (char c : nets) {
    const bool selected = c == '.' || c == 'S' || c == 'E';
    marks.push_back({selected, c == 'S' || c == 's', c == 'E' || c == 'e'});
  }
  return marks;
}

TEST(ProgramBlocks, ASelectionIsOneBlockFromItsStartToItsEnd) {
  struct Case {
    const char* nets;
    bool one;
  };
  const Case cases[] = {
      {"S..E", true},     {",S.E,", true}, {"..E", true},  // no start: ends with the end network
      {"S..", false},     {"...", false},  {"", false},    // no end among the selected
      {"S.E.", false},                                     // a network after the end
      {".S.E", false},                                     // a start not first
      {"S.S.E", false},                                    // a second start
      {"S.E,S.E", false},                                  // two blocks
      {"S.e,E", true},                                     // an unselected end counts for nothing
      {"s,S.E", true},                                     // nor does an unselected start
      {"SE", true},
  };
  for (const Case& c : cases) EXPECT_EQ(SelectionIsOneBlock(Marks(c.nets)), c.one) << c.nets;
}

TEST(ProgramBlocks, ACursorIsInsideWhenAStartLiesBeforeItAndAnEndFromItOn) {
  struct Case {
    const char* nets;
    size_t cursor;
    bool inside;
  };
  const Case cases[] = {
      {",s,,e,", 2, true},   {",s,,e,", 4, true},    // the end network itself is inside
      {",s,,e,", 1, false},                          // on the start: nothing before it
      {",s,,e,", 5, false},  {",s,e,s,", 4, false},  // after the end
      {",s,,,", 2, false},                           // no end after
      {",s,s,e", 4, true},                           // the nearest start counts
      {",s,e,,", 4, false},                          // an end before the cursor closes it
      {",s,,s,e", 2, false},                         // a start before the end
      {"", 0, false},        {",,", 9, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CursorInsideBlock(Marks(c.nets), c.cursor), c.inside) << c.nets << " at " << c.cursor;
}

}  // namespace
