#include "tables/core/TableSource.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/TableType.h"
#include "tables/core/TTableInfs.h"
#include "tables/core/ULinkTable.h"
#include "tvmnode/MemoryNode.h"

namespace {

using Words = std::vector<uint16_t>;
using Bytes = std::vector<uint8_t>;

Bytes Contents(TMemoryStream& s) { return Bytes(s.Memory(), s.Memory() + s.GetSize()); }

// A table of type with the words as its PLC content.
TTableInf* WithData(TTableInfs& list, uint32_t type, const Words& words) {
  TTableInf* t = list.NewTable(tfNoDialog, type, "T" + std::to_string(list.Count()), "R0");
  StoreRecordWords(t->Data, words);
  return t;
}

// Source as the editor of a kind writes it: one record built field by field.
template <class Fill>
void SetSource(TTableInf& t, Fill fill) {
  TMemoryNode node;
  fill(node);
  node.PutData(&t.Source, true);
}

TEST(TableSource, TextSourceIsTheBytesUpToTheFirstZero) {
  TTableInfs list;
  TTableInf* t = WithData(list, ttASCII, {0x4241, 0x0043, 0x4544});
  BuildSourceFromData(*t);
  EXPECT_EQ(Contents(t->Source), (Bytes{6, 0, 0, 0, 4, 0, 'A', 'B', 'C', 0}));
  EXPECT_EQ(SourceWords(*t), (Words{0x4241, 0x0043, 0x4544})) << "the stored words, not the text";
}

TEST(TableSource, GeneralCommunicationSourceHoldsDecimalTexts) {
  TTableInfs list;
  TTableInf* t = WithData(list, ttULink, {0x0701, 0x0A05, 3, 0x41, 200, 7, 99});
  BuildSourceFromData(*t);
  TMemoryNode node;
  ASSERT_GT(node.GetData(&t->Source, true), 0);
  EXPECT_EQ(node.ReadWord(), 0x0701);
  EXPECT_EQ(node.ReadAnsiString(), "10");
  EXPECT_EQ(node.ReadAnsiString(), "5");
  EXPECT_EQ(node.ReadAnsiString(), "65,200,7,");
  // Back to words: everything the source stands for, word 99 beyond the count left out.
  EXPECT_EQ(SourceWords(*t), (Words{0x0701, 0x0A05, 3, 0x41, 200, 7}));
}

// A word above 255 goes into the text as its low byte, the only form the
// message has for it; the editor keeps the word itself from Data.
TEST(TableSource, GeneralCommunicationWordsAboveAByteStayReadable) {
  TTableInfs list;
  TTableInf* t = WithData(list, ttULink, {0, 0x0D0A, 3, 1000, 0x1234, 65});
  BuildSourceFromData(*t);
  t->Flags |= tfSourceValid;
  const ULinkFields fields = LoadULinkFields(*t);
  EXPECT_EQ(fields.message, "232,52,65,");
  const ULinkWords built = BuildULinkWords(fields, StoredULinkMessage(*t));
  EXPECT_TRUE(built.messageValid);
  EXPECT_EQ(built.words, (Words{0, 0x0D0A, 3, 1000, 0x1234, 65}));
  EXPECT_EQ(SourceWords(*t), built.words) << "the words compared with the controller";
}

// The words compared with the controller are those written: Data's head
// words and as many message words as its count says, whatever the message
// text in Source shows of them.
TEST(TableSource, GeneralCommunicationWordsAreTheWrittenDataWords) {
  struct Case {
    const char* name;
    Words data, want;
  };
  const Case cases[] = {
      {"words above a byte", {0, 0x0D0A, 3, 1000, 0x1234, 65}, {0, 0x0D0A, 3, 1000, 0x1234, 65}},
      {"words past the count left out", {1, 0x0102, 1, 0x31, 7, 7}, {1, 0x0102, 1, 0x31}},
      {"no message", {1, 0x0102, 0}, {1, 0x0102, 0}},
      {"a count past the words", {1, 0x0102, 50, 0x31}, {}},
      {"no head", {1, 0x0102}, {}},
  };
  TTableInfs list;
  for (const Case& c : cases) {
    TTableInf* t = WithData(list, ttULink, c.data);
    SetSource(*t, [](TMemoryNode& n) {  // a Source that says otherwise
      n.Stream->WriteBuffer("\0\0", 2);
      n.WriteAnsiString("1");
      n.WriteAnsiString("2");
      n.WriteAnsiString("65,66,");
    });
    t->Flags |= tfSourceValid;
    EXPECT_EQ(SourceWords(*t), c.want) << c.name;
  }
}

TEST(TableSource, OtherKindsKeepTheWords) {
  TTableInfs list;
  for (uint32_t type : {uint32_t(ttLinkTable), uint32_t(ttHSLinkTable), uint32_t(ttMotionP),
                        uint32_t(ttMotionC), uint32_t(ttMotionM), uint32_t(ttMBus)}) {
    TTableInf* t = WithData(list, type, {1, 0xFFFF, 3});
    BuildSourceFromData(*t);
    EXPECT_EQ(Contents(t->Source), Contents(t->Data)) << type;
    EXPECT_EQ(SourceWords(*t), (Words{1, 0xFFFF, 3})) << type;
  }
}

TEST(TableSource, RegisterEntriesGiveOneOrTwoWords) {
  TTableInfs list;
  TTableInf* t = WithData(list, ttUReg, {});
  SetSource(*t, [](TMemoryNode& n) {
    const uint8_t entries[] = {3, 0};
    n.Stream->WriteBuffer(entries, 2);
    const uint8_t word[] = {0x40, 0, 0x34, 0x12, 0xCD, 0xAB};   // one word: the low 16 bits
    const uint8_t dword[] = {0x41, 0, 0x78, 0x56, 0x34, 0x12};  // two words: low, then high
    n.WriteAnsiString("R0");
    n.Stream->WriteBuffer(word, 6);
    n.WriteAnsiString("R1");
    n.Stream->WriteBuffer(dword, 6);
    n.WriteAnsiString("");
    n.Stream->WriteBuffer(word, 6);
  });
  EXPECT_EQ(SourceWords(*t), (Words{0x1234, 0x5678, 0x1234, 0x1234}));
}

TEST(TableSource, SourcesWithoutTheirKindsFormGiveNoWords) {
  TTableInfs list;
  TTableInf* cut = WithData(list, ttUReg, {});
  SetSource(*cut, [](TMemoryNode& n) {
    const uint8_t entries[] = {2, 0};
    n.Stream->WriteBuffer(entries, 2);
    n.WriteAnsiString("R0");
  });
  EXPECT_TRUE(SourceWords(*cut).empty());

  TTableInf* empty = WithData(list, ttASCII, {});
  EXPECT_TRUE(SourceWords(*empty).empty());          // no Source record at all
  empty->Source.WriteBuffer("\x09\0\0\0\x02\0", 6);  // a count past the stream
  EXPECT_TRUE(SourceWords(*empty).empty());
  TTableInf* unknown = WithData(list, 0, {1});
  BuildSourceFromData(*unknown);
  EXPECT_TRUE(SourceWords(*unknown).empty());
}

}  // namespace
