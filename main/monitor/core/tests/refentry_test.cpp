// Entry into a status page's reference cells: the pieces of an entry, the
// references of a piece, the cells entry fills, and the commands and writes
// of the state and value cells.
#include "monitor/core/RefEntry.h"

#include <gtest/gtest.h>

#include "monitor/core/ItemCommands.h"
#include "tvutil/OperandRef.h"

namespace {

using Refs = std::vector<AnsiString>;

// Commas alone separate pieces. A space stays in its piece, so " Y1" keeps its leading one.
TEST(RefEntry, SplitDropsEmptyPiecesAndKeepsSpaces) {
  EXPECT_EQ(SplitRefTokens("X0,R8,D0-D4"), (Refs{"X0", "R8", "D0-D4"}));
  EXPECT_EQ(SplitRefTokens(",,X0,,Y1,"), (Refs{"X0", "Y1"}));
  EXPECT_EQ(SplitRefTokens("X0, Y1"), (Refs{"X0", " Y1"}));
  EXPECT_EQ(SplitRefTokens(""), Refs{});
  EXPECT_EQ(SplitRefTokens(",,,"), Refs{});
}

// Letter is the last character of the piece whatever it is, even for a refused piece, and 0 for an
// empty one. A closing H or b is taken off before the references are formed, and the typed case is
// kept, so r0b gives r0.
TEST(RefEntry, TokensGiveTheirReferencesAndLetter) {
  struct Case {
    const char* token;
    bool ok;
    char letter;
    Refs refs;
  };
  // The step of a range follows the width: 16 for WX, 32 for DWY and 2 for DD. WX0-WX40 thus ends
  // at WX32, since WX48 would pass the end. Both ends must be of one type, though the second may
  // be a bare number, as in D0-4. Numbers that name no element are left out, so R4167 is followed
  // by R5000.
  const Case cases[] = {
      {"X0", true, '0', {"X0"}},
      {"R100H", true, 'H', {"R100"}},
      {"r0b", true, 'b', {"r0"}},
      {"R0U", true, 'U', {"R0U"}},  // no format letter: the page skips it
      {"D0-4", true, '4', {"D0", "D1", "D2", "D3", "D4"}},
      {"D0-D4", true, '4', {"D0", "D1", "D2", "D3", "D4"}},
      {"R10-R5", true, '5', {"R10", "R9", "R8", "R7", "R6", "R5"}},
      {"R10~R8", true, '8', {"R10", "R9", "R8"}},
      {"WX0-WX40", true, '0', {"WX0", "WX16", "WX32"}},
      {"DWY0-DWY64", true, '4', {"DWY0", "DWY32", "DWY64"}},
      {"DD0-DD5", true, '5', {"DD0", "DD2", "DD4"}},
      {"DD0-DD5H", true, 'H', {"DD0", "DD2", "DD4"}},
      {"M1910-M1913", true, '3', {"M1910", "M1911", "M1912", "M1913"}},
      {"T3-T1", true, '1', {"T3", "T2", "T1"}},
      {"C199-C201", true, '1', {"C199", "C200", "C201"}},
      {"R4166-R5001", true, '1', {"R4166", "R4167", "R5000", "R5001"}},
      {"-X0", true, '0', {"X0"}},
      {"X0-", true, '-', {"X0"}},
      {"X0-Y5", false, '5', {}},
      {"T0-C5", false, '5', {}},
      {"5-9", false, '9', {}},
      {"X0-X", false, 'X', {}},
      {"WX0-WX", false, 'X', {}},
      {"D", false, 'D', {}},
      {"--", false, '-', {}},
      {"", false, 0, {}},
  };
  for (const Case& c : cases) {
    const RefToken t = ExpandRefToken(c.token);
    EXPECT_EQ(t.Ok, c.ok) << c.token;
    EXPECT_EQ(t.Letter, c.letter) << c.token;
    EXPECT_EQ(t.Refs, c.refs) << c.token;
  }
}

// Entry runs down rows 1 to 23 of a reference column, then goes 3 columns on to row 1 of the next
// group. Four groups of 23 rows make the 92 cells.
TEST(RefEntry, CellsRunDownTheGroupsAndWrapAfterNinetyTwo) {
  EXPECT_EQ(NextEntryCell({0, 1}).Row, 2);
  const EntryCell afterLast = NextEntryCell({9, 23});
  EXPECT_EQ(afterLast.Col, 0);
  EXPECT_EQ(afterLast.Row, 1);
  const EntryCell groupEnd = NextEntryCell({3, 23});
  EXPECT_EQ(groupEnd.Col, 6);
  EXPECT_EQ(groupEnd.Row, 1);
  EntryCell cell{0, 1};
  for (int i = 0; i < 92; ++i) {
    cell = NextEntryCell(cell);
    // The start must not come round again before the last step, or some cells would be skipped.
    if (i < 91) {
      EXPECT_FALSE(cell.Col == 0 && cell.Row == 1) << i;
    }
  }
  EXPECT_EQ(cell.Col, 0);
  EXPECT_EQ(cell.Row, 1);
}

// B, H, A and U give formats 1 to 4 in either case, and other characters give 0, the same as D.
TEST(RefEntry, FormatLettersAndOldControllersWithoutD) {
  const std::pair<char, int> letters[] = {{'A', 3}, {'a', 3}, {'B', 1}, {'b', 1}, {'H', 2}, {'h', 2},
                                          {'U', 4}, {'u', 4}, {'D', 0}, {'0', 0}, {'X', 0}};
  for (auto [letter, format] : letters) EXPECT_EQ(FormatFromLetter(letter), format) << letter;
  // The refusal ends exactly at 0x300 and concerns D alone: DD0 passes even with version 0.
  EXPECT_TRUE(IsRefusedDRef("D0", 0x2FF));
  EXPECT_FALSE(IsRefusedDRef("D0", 0x300));
  EXPECT_FALSE(IsRefusedDRef("R0", 0));
  EXPECT_FALSE(IsRefusedDRef("DD0", 0));
}

// Uses EXPECT_TRUE because ASSERT_TRUE can't stand in a function that returns a value. A text that
// doesn't parse is reported as a failure, and the type, which starts at 0, is still returned.
uint8_t TypeOf(const char* ref) {
  unsigned char type = 0;
  uint32_t number = 0;
  EXPECT_TRUE(StrToType(ref, type, number)) << ref;
  return type;
}

// The same letter means different things by type: D forces X0 with '1' but sets format 0 on DD0.
// D, E, T and F become the force characters '1' to '4' for bits, timers and counters, C200
// included. Letter case matters here: a small d does nothing on X0 and a small a nothing on R0,
// while b and u still set a format.
TEST(ItemCommands, ForcesForBitsTimersCountersFormatsForRegisters) {
  struct Case {
    const char* ref;
    char letter;
    KeyCommand::Kind what;
    char force;
    int format;
  };
  const Case cases[] = {
      {"X0", 'D', KeyCommand::Force, '1', 0}, {"X0", 'E', KeyCommand::Force, '2', 0},
      {"Y0", 'T', KeyCommand::Force, '3', 0}, {"M100", 'F', KeyCommand::Force, '4', 0},
      {"T0", 'D', KeyCommand::Force, '1', 0}, {"T0", 'T', KeyCommand::Force, '3', 0},
      {"C0", 'E', KeyCommand::Force, '2', 0}, {"C200", 'F', KeyCommand::Force, '4', 0},
      {"X0", 'd', KeyCommand::None, 0, 0},    {"X0", 'H', KeyCommand::None, 0, 0},
      {"X0", 'A', KeyCommand::None, 0, 0},    {"R0", 'A', KeyCommand::Format, 0, 3},
      {"R0", 'a', KeyCommand::None, 0, 0},    {"R0", 'b', KeyCommand::Format, 0, 1},
      {"D0", 'H', KeyCommand::Format, 0, 2},  {"WX0", 'u', KeyCommand::Format, 0, 4},
      {"DD0", 'D', KeyCommand::Format, 0, 0}, {"DWX0", 'B', KeyCommand::Format, 0, 1},
      {"R0", 'E', KeyCommand::None, 0, 0},    {"R0", 'T', KeyCommand::None, 0, 0},
  };
  for (const Case& c : cases) {
    const KeyCommand k = KeyCommandFor(TypeOf(c.ref), c.letter);
    EXPECT_EQ(k.What, c.what) << c.ref << ' ' << c.letter;
    EXPECT_EQ(k.ForceChar, c.force) << c.ref << ' ' << c.letter;
    // NewFormat has a meaning for a format command alone, so the other cases leave it unchecked.
    if (k.What == KeyCommand::Format) {
      EXPECT_EQ(k.NewFormat, c.format) << c.ref << ' ' << c.letter;
    }
  }
}

// Type and format together decide how the text is read. Format 5 takes a decimal fraction and
// writes its single-precision bits, so 1.5 becomes 0x3FC00000, while format 0 refuses the same
// text. For a bit, 0 gives force character '4' and another number gives '3'. A word keeps the low
// 16 bits, so 70000 is written to D5 as 4464, but C200 takes all of it as a double word.
TEST(ItemCommands, ValuesGiveTheWriteOfTheItemsKind) {
  struct Case {
    const char* ref;
    int format;
    const char* text;
    ValueWrite::Kind what;
    char force;
    uint32_t value;
  };
  const Case cases[] = {
      {"DD0", 5, "1.5", ValueWrite::DWord, 0, 0x3FC00000},
      {"DD0", 5, "-2", ValueWrite::DWord, 0, 0xC0000000},
      {"DD0", 0, "1.5", ValueWrite::None, 0, 0},
      {"DD0", 0, "100000", ValueWrite::DWord, 0, 100000},
      {"X0", 0, "0", ValueWrite::Bit, '4', 0},
      {"X0", 0, "7", ValueWrite::Bit, '3', 0},
      {"M5", 1, "1", ValueWrite::Bit, '3', 0},
      {"R0", 0, "-1", ValueWrite::Word, 0, 0xFFFF},
      {"R0", 2, "1AH", ValueWrite::Word, 0, 0x001A},
      {"D5", 0, "70000", ValueWrite::Word, 0, 70000 & 0xFFFF},
      {"T0", 0, "12", ValueWrite::Word, 0, 12},
      {"C0", 0, "12", ValueWrite::Word, 0, 12},
      {"C200", 0, "70000", ValueWrite::DWord, 0, 70000},
      {"DWX0", 0, "-1", ValueWrite::DWord, 0, 0xFFFFFFFF},
      {"WY0", 1, "101B", ValueWrite::Word, 0, 5},
      {"R0", 0, "X0", ValueWrite::None, 0, 0},
      {"R0", 0, "", ValueWrite::None, 0, 0},
      {"R0", 0, "1.5", ValueWrite::None, 0, 0},
      {"R0", 0, "12Q", ValueWrite::None, 0, 0},
  };
  for (const Case& c : cases) {
    const ValueWrite w = ValueToWrite(TypeOf(c.ref), c.format, c.text);
    EXPECT_EQ(w.What, c.what) << c.ref << ' ' << c.text;
    EXPECT_EQ(w.ForceChar, c.force) << c.ref << ' ' << c.text;
    // A bit write carries its answer in ForceChar and a refused text has none, so Value is
    // compared for words and double words.
    if (w.What == ValueWrite::Word || w.What == ValueWrite::DWord) {
      EXPECT_EQ(w.Value, c.value) << c.ref << ' ' << c.text;
    }
  }
}

}  // namespace
