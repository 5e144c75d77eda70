/*
 * Checks the logic behind the find, replace and go-to dialogs without any widgets. The find tests
 * turn an array of check box states, one per row of the kind table, into a search mask and compare
 * its bits. The replace tests follow an operand text from its type to its replace class, then
 * through the field checks to the refusal that names a field and a message. The last test builds a
 * small program and looks up the network that a typed number leads to.
 */
#include "editor/core/dialogs/FindFields.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "model/TTvPLC.h"
#include "support/EditorPrograms.h"
#include "tvutil/OperandRef.h"

namespace {

using Checked = std::array<bool, kFindKindCount>;

Checked Defaults() {
  Checked c;
  for (size_t i = 0; i < kFindKindCount; ++i) c[i] = kFindKindRows[i].checked;
  return c;
}

// Finds a row by its box name, so the tests do not depend on the order of the table. An unknown
// name fails the test but still returns 0, a valid index, and the test runs on.
size_t RowOf(std::string_view box) {
  for (size_t i = 0; i < kFindKindCount; ++i)
    if (box == kFindKindRows[i].box) return i;
  ADD_FAILURE() << box;
  return 0;
}

TEST(FindMask, DefaultsAndTheReadOperandsBox) {
  Checked c = Defaults();
  EXPECT_EQ(FindMaskOf(c), 0xCF3F);
  // This box works in reverse: checking it clears bit 0x4000, so 0xCF3F becomes 0x8F3F. That is
  // why an empty selection below still has the bit set.
  c[RowOf("CheckBoxFunParaWr")] = true;
  EXPECT_EQ(FindMaskOf(c), 0x8F3F);
  c.fill(false);
  EXPECT_EQ(FindMaskOf(c), 0xC000) << "nothing checked: the bit that always stands and the read operands";
  c[RowOf("CheckBoxNotOut")] = true;
  EXPECT_EQ(FindMaskOf(c), 0xC020);
}

TEST(FindMask, GroupRowsNameTheirMembers) {
  // Contacts: the four bits 0x000F; coils 0x0030; instructions 0x0F00.
  const uint16_t want[] = {0x000F, 0x0030, 0x0F00};
  for (size_t g = 0; g < std::size(kFindGroupRows); ++g) {
    uint16_t bits = 0;
    for (size_t k = 0; k < kFindGroupRows[g].count; ++k)
      bits |= kFindKindRows[kFindGroupRows[g].first + k].mask;
    EXPECT_EQ(bits, want[g]) << kFindGroupRows[g].box;
  }
}

TEST(ReplaceFields, ClassesOfOperandTypes) {
  // Bit operands give 1, registers 16, and timers and counters 17, which is 16 + 1. Constants and
  // the double-word forms parse as operands but give 0, the class that cannot be replaced.
  struct Case {
    const char* ref;
    int cls;
  };
  const Case cases[] = {
      {"X0", 1},    {"Y7", 1},   {"M100", 1},  {"M1950", 1}, {"S3", 1},     {"T5", 17},  {"C5", 17},
      {"C250", 17}, {"WX8", 16}, {"WM16", 16}, {"R0", 16},   {"R5000", 16}, {"D10", 16}, {"F3", 16},
      {"V", 16},    {"Z", 16},   {"100", 0},   {"1.5", 0},   {"DR10", 0},   {"DWX8", 0},
  };
  for (const Case& c : cases) {
    unsigned char type = 0;
    uint32_t number = 0;
    ASSERT_TRUE(StrToType(c.ref, type, number)) << c.ref;
    EXPECT_EQ(ReplaceClassOf(type), c.cls) << c.ref;
  }
  for (unsigned char type : {otTR, otSO, otFO}) EXPECT_EQ(ReplaceClassOf(type), 0) << int(type);
}

TEST(ReplaceFields, ChecksAndRefusals) {
  TReplaceFields f = CheckReplaceFields("X0", "R0", "1");
  EXPECT_TRUE(f.Ok()) << "classes differ, but both can be replaced: the model decides";
  EXPECT_TRUE(f.Length);
  f = CheckReplaceFields("X0", "100", "abc");
  EXPECT_FALSE(f.Ok());
  EXPECT_TRUE(f.Find);
  EXPECT_FALSE(f.Replace);
  EXPECT_FALSE(f.Length);
  EXPECT_TRUE(CheckReplaceFields("X0", "X1", "0").Length) << "0 is green; OK refuses it";

  struct Case {
    const char *find, *replace, *length;
    bool whole;
    int level;
    TReplaceRefusal::Field focus;
    int text;
  };
  // clang-format off
  const Case cases[] = {
    {"X0", "R0", "1",   true,  0, TReplaceRefusal::None,    0},
    {"X0", "R0", "0",   true,  0, TReplaceRefusal::Length,  1120},
    {"X0", "R0", "abc", true,  0, TReplaceRefusal::Length,  1120},
    {"X0", "R0", "-2",  true,  0, TReplaceRefusal::Length,  1120},
    {"K1", "R0", "1",   true,  0, TReplaceRefusal::Find,    1120},
    {"K1", "?",  "0",   true,  0, TReplaceRefusal::Find,    1120},
    {"X0", "",   "1",   true,  0, TReplaceRefusal::Replace, 1120},
    {"X0", "R0", "1",   true,  2, TReplaceRefusal::None,    1128},
    {"X0", "R0", "1",   true,  3, TReplaceRefusal::None,    1127},
    {"X0", "R0", "1",   false, 3, TReplaceRefusal::None,    0},
    {"X0", "R0", "1",   true,  1, TReplaceRefusal::None,    0},
  };
  // clang-format on
  for (const Case& c : cases) {
    // The fields are checked in the order find, replace, length, and the first bad one takes the
    // focus: K1, ? and 0 together report Find. The level counts after that and sets no focus; with
    // whole set, 2 gives 1128 and 3 gives 1127, while without it level 3 passes.
    const TReplaceRefusal r = CheckReplaceOk(c.find, c.replace, c.length, c.whole, c.level);
    EXPECT_EQ(r.Text, c.text) << c.find << " " << c.replace << " " << c.length << " level " << c.level;
    EXPECT_EQ(r.Focus, c.focus) << c.find << " " << c.replace << " " << c.length;
  }
}

TEST(GoTo, LandsOnTheLastNetworkWithCodeAtOrBeforeTheNumber) {
  TTvPLC plc;
  ASSERT_TRUE(
      editor_test::BuildProgram(plc, 0x400, std::vector<editor_test::Words>(3, editor_test::SeriesNet(2))));
  TTvSection& unit = *plc.MainSections.Objects(0);
  // Networks 0-2 have code; 3 on are placeholders.
  ASSERT_GT(unit.Nets.size(), 6u);
  EXPECT_EQ(GoToNetIndex(unit, 5), 2);
  EXPECT_EQ(GoToNetIndex(unit, 1), 1);
  EXPECT_EQ(GoToNetIndex(unit, -4), 0);
  EXPECT_EQ(GoToNetIndex(unit, 100000), 2);
  TTvSection& empty = *plc.SubSections.Objects(0);
  // With no code in the unit there is nothing to land on, and the result falls back to 0.
  EXPECT_EQ(GoToNetIndex(empty, 7), 0);
  // An emptied network between two with code is passed over like a placeholder.
  unit.Nets[1]->Length = 0;
  EXPECT_EQ(GoToNetIndex(unit, 1), 0);
  EXPECT_EQ(GoToNetIndex(unit, 2), 2);
  EXPECT_EQ(GoToNetIndex(unit, 5), 2);
}

}  // namespace
