/*
 * Follows the content of a text table from the check of an edited text to the stored records and
 * back. CheckTextTable turns a text into a state, preview lines and words; StoreTextTable writes
 * the words to Data and the text to Source; TextTableEditText reads Source while tfSourceValid is
 * set and Source is whole, and the words in Data otherwise. The size limit and the caret readout
 * are checked on their own.
 */
#include "tables/core/TextTableContent.h"

#include <gtest/gtest.h>

#include <vector>

#include "tables/core/RecordFields.h"
#include "tables/core/TTableInfs.h"
#include "tvmnode/MemoryNode.h"

namespace {

using Words = std::vector<uint16_t>;
using Bytes = std::vector<uint8_t>;

constexpr uint16_t kOS = 0x400;

class TextTableContent : public testing::Test {
 protected:
  // Must be declared before table, which is made by this list and refers into it. gtest builds a
  // new fixture for each test, so flags and streams don't carry over.
  TTableInfs list;
  TTableInf& table = *list.NewTable(tfNoDialog, ttASCII, "Msg", "R100");
};

TEST(TextTableCheck, StateLinesAndWordsByFormat) {
  const TextTableCheck ascii = CheckTextTable(pfASCII, "'AB'", kOS);
  EXPECT_EQ(ascii.state, TextTableState::Valid);
  EXPECT_EQ(ascii.lines, std::vector<AnsiString>{"AB"});
  EXPECT_EQ(ascii.words, (Words{0x4127, 0x2742, 0x452C, 0x444E}));

  // The position code 12S is what the ASCII format refuses; the same text passes as QVD below.
  const TextTableCheck bad = CheckTextTable(pfASCII, "'AB',12S,", kOS);
  EXPECT_EQ(bad.state, TextTableState::Invalid);
  EXPECT_EQ(bad.lines, std::vector<AnsiString>{"AB"});
  EXPECT_TRUE(bad.words.empty());
  EXPECT_EQ(CheckTextTable(pfQVD, "'AB',12S,", kOS).state, TextTableState::Valid);

  // Without a format there is nothing to preview, and the text is packed as it is, line break
  // included and with no terminator.
  const TextTableCheck raw = CheckTextTable(pfNone, "x y\r\n", kOS);
  EXPECT_EQ(raw.state, TextTableState::Raw);
  EXPECT_TRUE(raw.lines.empty());
  EXPECT_EQ(raw.words, (Words{0x2078, 0x0D79, 0x000A}));
}

TEST(TextTableCheck, MoreThanATableHoldsIsInvalidNeverCut) {
  // 8,188 literal characters and ",END" pack into exactly 4,096 words.
  const AnsiString fits = "'" + AnsiString(8186, 'A') + "'";
  const TextTableCheck full = CheckTextTable(pfASCII, fits, kOS);
  EXPECT_EQ(full.state, TextTableState::Valid);
  EXPECT_EQ(full.words.size(), kTextTableMaxWords);

  // One character more makes 8,193 bytes with quotes and terminator, which would need 4,097 words.
  const TextTableCheck over = CheckTextTable(pfASCII, "'" + AnsiString(8187, 'A') + "'", kOS);
  EXPECT_EQ(over.state, TextTableState::Invalid);
  EXPECT_TRUE(over.words.empty());
  // 8,187 characters fill 102 lines of 80 and leave 27 for the last.
  EXPECT_EQ(over.lines.size(), 103u) << "the preview stays";

  EXPECT_EQ(CheckTextTable(pfNone, AnsiString(8192, 'x'), kOS).words.size(), kTextTableMaxWords);
  const TextTableCheck rawOver = CheckTextTable(pfNone, AnsiString(8193, 'x'), kOS);
  EXPECT_EQ(rawOver.state, TextTableState::Invalid);
  EXPECT_TRUE(rawOver.words.empty());
}

TEST_F(TextTableContent, StoredRecordsReadBackAsTheEditText) {
  const AnsiString text = "'\xB1\xED',\r\n\"5R1\"";
  // These words have nothing to do with the text, which shows that the store writes what it is
  // handed and does no encoding.
  StoreTextTable(table, text, {0x1234, 0x0056});
  EXPECT_EQ(StreamBytes(table.Data), (Bytes{4, 0, 0, 0, 0x34, 0x12, 0x56, 0}));
  // The record length covers the two-byte count, the text and its closing zero; the count covers
  // the text and the zero. For these 12 characters that is 15 and 13.
  Bytes source{uint8_t(text.size() + 3), 0, 0, 0, uint8_t(text.size() + 1), 0};
  source.insert(source.end(), text.begin(), text.end());
  source.push_back(0);
  EXPECT_EQ(StreamBytes(table.Source), source);

  table.Flags |= tfSourceValid;
  EXPECT_EQ(TextTableEditText(table), text);
  StoreTextTable(table, "'bad", {});
  EXPECT_EQ(StreamBytes(table.Data), (Bytes{0, 0, 0, 0})) << "an invalid text stores no words";
}

TEST_F(TextTableContent, WithoutAValidSourceTheWordsAreTheText) {
  // The zero word ends the text when it is read from Data, so the 0x5858 behind it must not show
  // up as XX.
  StoreRecordWords(table.Data, {0x4127, 0x2742, 0x452C, 0x444E, 0x0000, 0x5858});
  StoreTextTable(table, "ignored", {0x4127, 0x2742, 0x452C, 0x444E, 0x0000, 0x5858});
  EXPECT_EQ(TextTableEditText(table), "'AB',END") << "tfSourceValid clear";

  // A valid Source that doesn't read whole falls back to the words too.
  table.Flags |= tfSourceValid;
  // The record announces 8 bytes and its string 9, but only three bytes follow the length.
  const Bytes shortSource{8, 0, 0, 0, 9, 0, 'x'};
  table.Source.SetSize(0);
  table.Source.WriteBuffer(shortSource.data(), int32_t(shortSource.size()));
  EXPECT_EQ(TextTableEditText(table), "'AB',END");

  // A Data count past the stream's end reads what is there.
  const Bytes longCount{0xFF, 0xFF, 0, 0, 'A', 'B', 'C'};
  table.Data.SetSize(0);
  table.Data.WriteBuffer(longCount.data(), int32_t(longCount.size()));
  EXPECT_EQ(TextTableEditText(table), "ABC");
  // Only the length field is left, still claiming 0xFFFF bytes, and the text comes out empty.
  table.Data.SetSize(4);
  EXPECT_EQ(TextTableEditText(table), "");
}

TEST_F(TextTableContent, OkRefusesWhatRunsPastTheTable) {
  table.SetFixedSize(10);
  EXPECT_TRUE(TextTableFits(table, 20, 10));
  EXPECT_FALSE(TextTableFits(table, 22, 11));
  table.SetFixedSize(0);
  // With no fixed size the limit is the room from the table's start at R100 up to R3840.
  EXPECT_EQ(table.MaxSize, 3840 - 100);
  // The closing zero counts too: 0xFFFE characters make 0xFFFF, the largest 16-bit count, and one
  // more would not fit.
  EXPECT_TRUE(TextTableFits(table, 0xFFFE, 0));
  EXPECT_FALSE(TextTableFits(table, 0xFFFF, 0)) << "a node string counts in 16 bits";
}

TEST(TextTableCaret, ByteAndNeighbour) {
  EXPECT_EQ(TextCaretAt("", 0).pos, 0);
  const AnsiString text = "AB\r\nC";
  struct Row {
    size_t offset;
    uint16_t pos;
    uint8_t ch, next;
  };
  // Offsets count bytes, so CR and LF each take a position. At the end of the text, and for the
  // neighbour of the last character, the byte reads as 0.
  for (const Row& r : {Row{0, 0, 'A', 'B'}, Row{1, 1, 'B', '\r'}, Row{4, 4, 'C', 0}, Row{5, 5, 0, 0}}) {
    const TextCaret c = TextCaretAt(text, r.offset);
    EXPECT_EQ(c.pos, r.pos);
    EXPECT_EQ(c.ch, r.ch) << r.offset;
    EXPECT_EQ(c.next, r.next) << r.offset;
  }
}

}  // namespace
