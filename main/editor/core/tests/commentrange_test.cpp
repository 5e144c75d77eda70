// The element range of the comment range dialog and what choosing it does to
// the comment flags.
#include "editor/core/CommentRange.h"

#include <gtest/gtest.h>

#include "model/TTvPLC.h"

namespace {

// Index of element 0 of each kind in the comment cells; R100 is kR + 100.
constexpr uint16_t kR = 4096, kD = 12168, kM = 2064;

// One range text and what it should parse to. toText is the end with its kind letter, even where
// the text leaves the letter out: R0-100 gives R100. For a refused text the other fields aren't
// looked at.
struct RangeCase {
  const char* text;
  bool ok;
  uint16_t from, to;
  const char* toText;
};

// clang-format off
const RangeCase kRanges[] = {
  {"R0-R100",      true,  kR,      kR + 100, "R100"},
  {"R0~R100",      true,  kR,      kR + 100, "R100"},
  {"R0-100",       true,  kR,      kR + 100, "R100"},
  {"D10~20\r\nX",  true,  kD + 10, kD + 20,  "D20"},
  {"M5-M5",        true,  kM + 5,  kM + 5,   "M5"},
  {"R0",           false, 0,       0,        ""},
  {"R0-",          false, 0,       0,        ""},
  {"R0-X5",        false, 0,       0,        ""},
  {"abc",          false, 0,       0,        ""},
  {"R0-R99999",    false, 0,       0,        ""},
  {"V0-V5",        false, 0,       0,        ""},  // no comment cells
};
// clang-format on

TEST(CommentRange, TextsThatNameARangeAndTextsThatDont) {
  TTvPLC plc;
  for (const RangeCase& c : kRanges) {
    SCOPED_TRACE(c.text);
    // A fresh range for each text, so no result can come from the case before.
    DocRange r;
    ASSERT_EQ(ParseDocRange(c.text, plc, r), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(r.fromIndex, c.from);
    EXPECT_EQ(r.toIndex, c.to);
    EXPECT_EQ(r.toText, c.toText);
  }
}

// The steps build on each other: each choice changes the flags the previous one left. Bit 0 set
// means the comment is not in the program, as the checks on R4 and R6 show.
TEST(CommentRange, ChoicesSetTheFlagsOfTheirElements) {
  TTvPLC plc;
  DocRange r;
  ApplyDocRange(plc, DocRangeMode::AllInProject, r, false);
  EXPECT_EQ(plc.DocFlagTable[0] & 1, 1);
  EXPECT_EQ(plc.DocFlagTable[kD + 4095] & 1, 1);

  ASSERT_TRUE(ParseDocRange("R3-R5", plc, r));
  // With true the range is put into the program: bit 0 is cleared for R3 to R5, and the neighbours
  // R2 and R6 keep theirs.
  ApplyDocRange(plc, DocRangeMode::Range, r, true);
  EXPECT_EQ(plc.DocFlagTable[kR + 2] & 1, 1);
  for (uint16_t i = kR + 3; i <= kR + 5; ++i) EXPECT_EQ(plc.DocFlagTable[i] & 1, 0) << i;
  EXPECT_EQ(plc.DocFlagTable[kR + 6] & 1, 1);
  EXPECT_TRUE(plc.IsDocInProgram("R4"));
  EXPECT_FALSE(plc.IsDocInProgram("R6"));

  ApplyDocRange(plc, DocRangeMode::AllInProgram, r, false);
  EXPECT_TRUE(plc.IsDocInProgram("R6"));
  EXPECT_TRUE(plc.IsDocInProgram("X0"));
  ASSERT_TRUE(ParseDocRange("X0-X7", plc, r));
  // With false the range is taken out again, and X10 outside it stays in.
  ApplyDocRange(plc, DocRangeMode::Range, r, false);
  EXPECT_FALSE(plc.IsDocInProgram("X7"));
  EXPECT_TRUE(plc.IsDocInProgram("X10"));
}

}  // namespace
