/*
 * Checks the entries of a register table: numbering them from a start register, turning them into
 * words, storing and loading them, and reading typed values. A double-word entry takes two
 * registers and two words, low word first, which the numbering, the word count and the stored data
 * all have to agree on. Source keeps each entry whole, while Data holds bare words, so what a load
 * returns depends on tfSourceValid.
 */
#include "tables/core/URegItems.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/TableType.h"
#include "tables/core/RecordFields.h"
#include "tables/core/TTableInf.h"
#include "tables/core/TTableInfs.h"
#include "tables/core/TableSource.h"

namespace {

using Words = std::vector<uint16_t>;

// Leaves RefText for RenumberURegItems to fill, and sets the value unchecked, so a word entry can
// be given more than 16 bits.
TvURegItem Item(uint8_t kind, uint32_t value, uint8_t format = 0, const char* description = "") {
  TvURegItem item;
  item.Kind = kind;
  item.Value = value;
  item.Format = format;
  item.Description = description;
  return item;
}

// The double word at DR101 takes registers 101 and 102, which moves the next entry to R103 and
// makes four words of three entries.
TEST(URegItems, RenumberingFromTheStart) {
  URegItems items = {Item(kURegWord, 1), Item(kURegDWord, 2), Item(kURegWord, 3)};
  ASSERT_TRUE(RenumberURegItems("R100", items));
  EXPECT_EQ(items[0].RefText, "R100");
  EXPECT_EQ(items[1].RefText, "DR101");
  EXPECT_EQ(items[2].RefText, "R103");
  EXPECT_EQ(URegWordCount(items), 4);
  ASSERT_TRUE(RenumberURegItems("D4094", items));
  EXPECT_EQ(items[1].RefText, "DD4095");
  // A marker that a failed renumbering must leave alone: neither start text below names a numbered
  // register.
  items[0].RefText = "kept";
  EXPECT_FALSE(RenumberURegItems("nothing", items));
  EXPECT_FALSE(RenumberURegItems("100", items));
  EXPECT_EQ(items[0].RefText, "kept");
}

TEST(URegItems, WordsAndSourceRoundTrip) {
  TTableInfs list;
  TTableInf t(&list);
  t.Type = ttUReg;
  t.Flags = tfSourceValid;
  // 65538 is 0x00010002 and splits into the words 2 and 1. 70000 is too wide for a word, whose low
  // 16 bits are 70000 - 65536 = 4464.
  const URegItems items = {Item(kURegDWord, 65538, 2, "speed"), Item(kURegWord, 70000, 0, "说明")};
  EXPECT_EQ(URegWords(items), (Words{2, 1, 4464}));
  StoreURegItems(t, items);
  EXPECT_EQ(RecordWords(t.Data), (Words{2, 1, 4464}));
  // Counts words, not entries.
  EXPECT_EQ(t.DataLen, 3);
  EXPECT_EQ(SourceWords(t), (Words{2, 1, 4464}));  // the comparison with the PLC reads the same
  URegItems back;
  ASSERT_TRUE(LoadURegItems(t, back));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].Kind, kURegDWord);
  EXPECT_EQ(back[0].Value, 65538u);
  EXPECT_EQ(back[0].Format, 2);
  EXPECT_EQ(back[0].Description, "speed");
  // Source returns the value as entered, although only 4464 went into Data.
  EXPECT_EQ(back[1].Value, 70000u);
  EXPECT_EQ(back[1].Description, "说明");

  // From Data alone every word is a word entry.
  t.Flags = 0;
  ASSERT_TRUE(LoadURegItems(t, back));
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[0].Value, 2u);
  EXPECT_EQ(back[1].Value, 1u);
  EXPECT_EQ(back[1].Kind, kURegWord);
}

TEST(URegItems, ACutSourceLoadsNothing) {
  TTableInfs list;
  TTableInf t(&list);
  t.Flags = tfSourceValid;
  StoreURegItems(t, {Item(kURegWord, 5, 0, "abc")});
  const std::vector<uint8_t> whole = StreamBytes(t.Source);
  // Cuts the record at each length past its four-byte header, from a single byte up to one byte
  // short of whole.
  for (size_t cut = 5; cut < whole.size(); ++cut) {
    std::vector<uint8_t> bytes(whole.begin(), whole.begin() + long(cut));
    const uint32_t length = uint32_t(cut - 4);
    // Writes the shortened length into the header, low byte first. The record then agrees with its
    // stream, and the load has to notice the missing part while reading the entries.
    for (int i = 0; i < 4; ++i) bytes[size_t(i)] = uint8_t(length >> (8 * i));
    t.Source.SetSize(0);
    t.Source.Write(bytes.data(), int32_t(bytes.size()));
    // Starts with an entry in place to show that a failed load also empties the list.
    URegItems back = {Item(kURegWord, 1)};
    EXPECT_FALSE(LoadURegItems(t, back)) << cut;
    EXPECT_TRUE(back.empty()) << cut;
  }
}

struct ValueCase {
  const char* text;
  uint8_t kind;
  bool ok;
  uint32_t value;
  uint8_t format;
};
// The format tells how the value was typed: 0 decimal, 1 binary, 2 hex, 3 characters. Negative
// numbers are kept sign-extended to 32 bits even for a word, so -32768 is 0xFFFF8000. Characters
// go in with the first one highest: 'AB' is 0x4142.
TEST(URegItems, ValueTextsWithinTheWidth) {
  constexpr uint8_t W = kURegWord, D = kURegDWord;
  const ValueCase cases[] = {
      {"1AH", W, true, 26, 2},
      {"101B", W, true, 5, 1},
      {"'AB'", W, true, 0x4142, 3},
      {"-1", W, true, 0xFFFFFFFF, 0},
      {"1ah", W, true, 26, 2},
      {"12", W, true, 12, 0},
      {"R100", W, false, 0, 0},
      {"", W, false, 0, 0},
      {"1.5", W, false, 0, 0},
      {"zz", W, false, 0, 0},
      // A word: -32768..65535.
      {"-32768", W, true, 0xFFFF8000, 0},
      {"-32769", W, false, 0, 0},
      {"65535", W, true, 65535, 0},
      {"65536", W, false, 0, 0},
      {"70000", W, false, 0, 0},
      {"FFFFH", W, true, 0xFFFF, 2},
      {"10000H", W, false, 0, 0},
      {"1111111111111111B", W, true, 0xFFFF, 1},
      {"10000000000000000B", W, false, 0, 0},
      {"'ABC'", W, false, 0, 0},
      // A double word: -2147483648..4294967295.
      {"70000", D, true, 70000, 0},
      {"-32769", D, true, 0xFFFF7FFF, 0},
      {"-2147483648", D, true, 0x80000000, 0},
      {"-2147483649", D, false, 0, 0},
      {"4294967295", D, true, 0xFFFFFFFF, 0},
      {"4294967296", D, false, 0, 0},
      {"FFFFFFFFH", D, true, 0xFFFFFFFF, 2},
      {"'ABCD'", D, true, 0x41424344, 3},
  };
  for (const ValueCase& c : cases) {
    uint32_t value = 0;
    // Starts at a value none of the rows expects, so a successful parse that left the format unset
    // would show.
    uint8_t format = 9;
    EXPECT_EQ(ParseURegValue(c.text, c.kind, value, format), c.ok) << c.text << " width " << int(c.kind);
    // For a refused text the row's value and format are only fillers.
    if (!c.ok) continue;
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(format, c.format) << c.text;
  }
  // A word entry shows its low 16 bits only, and hex is padded to the entry's width, four digits
  // for a word and eight for a double word.
  EXPECT_EQ(URegValueText(Item(kURegWord, 70000)), "4464");
  EXPECT_EQ(URegValueText(Item(kURegWord, 26, 2)), "001AH");
  EXPECT_EQ(URegValueText(Item(kURegDWord, 65538, 2)), "00010002H");
}

}  // namespace
