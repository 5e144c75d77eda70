// Table files: what the export writes byte for byte, what the reader takes
// out of table and project files, and what it keeps of damaged ones.
#include "tables/core/TableFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "model/NamingTable.h"
#include "model/TTvPLC.h"
#include "support/ProjectStoresFixture.h"
#include "tables/core/TTableInfs.h"
#include "tables/core/TableRecords.h"

namespace {

using Bytes = std::vector<uint8_t>;
using frame_test::ProjectStoresHolder;

// Inserts at b's own end, so more must not be b itself: growing the vector would leave the source
// iterators dangling.
void Append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

// Frames a payload by hand as tag, length, payload and check word, low byte first. Record(0x1234,
// {1, 2, 3}) gives 34 12 03 00 01 02 03 00 00. The length keeps 16 bits only, so a payload over
// 65,535 bytes would get a wrapped length.
Bytes Record(uint16_t tag, const Bytes& payload, bool check = true) {
  Bytes r = {uint8_t(tag), uint8_t(tag >> 8), uint8_t(payload.size()), uint8_t(payload.size() >> 8)};
  Append(r, payload);
  if (check) Append(r, {0, 0});
  return r;
}

// Tag 0xFFFF, length 0 and a zero check word.
const Bytes kEnd = {0xFF, 0xFF, 0, 0, 0, 0};

// Marks the first and the last of the 256 bytes, so a header that is shifted or cut short no
// longer compares equal.
TTagFileHeader Header() {
  TTagFileHeader h{};
  h[0] = 'H';
  h[255] = 0x7E;
  return h;
}

// A file of the header and the records, with or without its end record.
Bytes File(const std::vector<Bytes>& records, bool end = true) {
  const TTagFileHeader h = Header();
  Bytes f(h.begin(), h.end());
  for (const Bytes& r : records) Append(f, r);
  if (end) Append(f, kEnd);
  return f;
}

// Gathers the stored fields into one tuple for a single comparison. The streams go in by content,
// and Owner stays out because it differs between the lists being compared.
auto Fields(const TTableInf& t) {
  return std::make_tuple(t.Name, t.Comment, t.Ref, t.Type, t.Flags, t.FixedSize, t.MaxSize,
                         StreamBytes(t.Data), StreamBytes(t.Source));
}

// Keeps the list's own order, so comparing the result checks the order as well as the names.
std::vector<std::string> Names(const TTableInfs& list) {
  std::vector<std::string> n;
  for (int i = 0; i < list.Count(); ++i) n.push_back(list.Items(i)->Name);
  return n;
}

class TableFile : public testing::Test {
 protected:
  // Alpha and Beta with every stored field set.
  void SetUp() override {
    alpha = project.NewTable(tfNoDialog, ttLinkTable, "Alpha", "R100");
    alpha->Comment = "first";
    alpha->Flags = uint16_t(tfSourceValid | tfOnline | 1);
    alpha->SetFixedSize(12);
    StoreRecordWords(alpha->Data, {1, 2, 3, 0xFFFF});
    StoreRecordWords(alpha->Source, {9, 8});
    // Beta gets no Source and no comment, so the tests that use both tables cover empty and filled
    // fields alike.
    beta = project.NewTable(tfNoDialog, ttMotionP, "Beta", "D20");
    beta->Flags = tfFromPLC;
    beta->MaxSize = 5;
    StoreRecordWords(beta->Data, {7});
  }
  // The payload comes from the code under test but the framing from Record, so a framing error in
  // the export shows as a difference. A failed build is reported with EXPECT, since ASSERT can't
  // be used in a function that returns a value.
  Bytes RecordOf(const TTableInf& t) {
    RecordPayload p;
    EXPECT_TRUE(BuildTableRecord(t, p));
    return Record(rtTable, p.Bytes);
  }

  TTableInfs project;
  TTableInf* alpha = nullptr;
  TTableInf* beta = nullptr;
};

TEST_F(TableFile, ExportWritesHeaderRecordsAndEndAndReadsBackTheSame) {
  const TExchangeFileBuild file = BuildTableFile(Header(), {alpha, beta});
  ASSERT_TRUE(file.Ok());
  const TTagFileHeader h = Header();
  // Guards the iterator steps below, which would leave the buffer if the file were shorter than
  // header and end record.
  ASSERT_GT(file.Bytes.size(), 256u + 6u);
  EXPECT_EQ(Bytes(file.Bytes.begin(), file.Bytes.begin() + 256), Bytes(h.begin(), h.end()));
  EXPECT_EQ(Bytes(file.Bytes.end() - 6, file.Bytes.end()), kEnd);
  // Two 0x1015 records, each ending in a zero check word.
  EXPECT_EQ(file.Bytes, File({RecordOf(*alpha), RecordOf(*beta)}));

  TTableInfs read;
  const TExchangeRead r = ReadTableFile(file.Bytes.data(), file.Bytes.size(), read);
  EXPECT_TRUE(r.EndRead);
  EXPECT_FALSE(r.CutShort);
  EXPECT_EQ(r.Records, 2);
  EXPECT_EQ(r.Malformed, 0);
  ASSERT_EQ(Names(read), (std::vector<std::string>{"Alpha", "Beta"}));
  EXPECT_EQ(Fields(*read.Items(0)), Fields(*alpha));
  EXPECT_EQ(Fields(*read.Items(1)), Fields(*beta));
  // The table must belong to the list it was read into, not to the one it was exported from.
  EXPECT_EQ(read.Items(0)->Owner, &read);
}

TEST_F(TableFile, OneTableByteForByteAfterTheHeader) {
  TTableInfs list;
  TTableInf* t = list.NewTable(tfNoDialog, ttUReg, "T", "R0");
  t->Flags = tfSourceValid;
  StoreRecordWords(t->Data, {1, 2});
  const TExchangeFileBuild file = BuildTableFile(Header(), {t});
  ASSERT_TRUE(file.Ok());
  // Spelled out as literals, so a layout change made in writer and reader together still fails
  // here. Text counts include the terminating zero: "T" is stored with 2 and the empty comment
  // with 1. The payload is 12 bytes of text, 10 of numbers, 12 of Data and 4 of Source, 38 in all.
  const Bytes want = {
      0x15, 0x10, 38,  0,                                        // tag, payload length
      2,    0,    'T', 0, 1,    0,    0, 3, 0,    'R',  '0', 0,  // name, comment, reference
      0x40, 0,    0,   0, 0x00, 0x10, 0, 0, 0x00, 0x0F,          // type, flags, fixed size, max size 3840
      8,    0,    0,   0, 4,    0,    0, 0, 1,    0,    2,   0,  // Data with its size
      0,    0,    0,   0,                                        // an empty Source
      0,    0,                                                   // check word
      0xFF, 0xFF, 0,   0, 0,    0,                               // end record
  };
  EXPECT_EQ(Bytes(file.Bytes.begin() + 256, file.Bytes.end()), want);
}

TEST_F(TableFile, ARecordTooLongForItsLengthRefusesTheFile) {
  TTableInf* big = project.NewTable(tfNoDialog, ttUReg, "Big", "D0");
  // 36 bytes of fields and sizes besides the words.
  StoreRecordWords(big->Data, std::vector<uint16_t>(32749, 1));
  EXPECT_TRUE(BuildTableFile(Header(), {big}).Ok()) << "a record of 65,534 bytes";
  // 36 + 2 * 32750 = 65,536, one more than the 16-bit length can hold.
  StoreRecordWords(big->Data, std::vector<uint16_t>(32750, 1));
  const TExchangeFileBuild file = BuildTableFile(Header(), {alpha, big, beta});
  EXPECT_FALSE(file.Ok());
  // Refused is the zero-based place of the offending table in the list. Nothing is kept of the
  // file, not even alpha, which fits and comes first.
  EXPECT_EQ(file.Refused, 1);
  EXPECT_TRUE(file.Bytes.empty());
}

TEST_F(TableFile, OldRecordsMapKindAndSubkindAndOtherTagsArePassedOver) {
  // name "Old", comment "", kind, subkind, start R10, fixed size 0, two words.
  const auto old = [](const char* name, uint16_t kind, uint16_t subKind) {
    // In the old form the text counts leave out a terminator, and the start is a coded word: 0A 40
    // is 0x400A for R10. The count's high byte is fixed at 0, so names must stay under 256
    // characters.
    Bytes p = {uint8_t(strlen(name)), 0};
    Append(p, Bytes(name, name + strlen(name)));
    Append(p, {0, 0, uint8_t(kind), 0, uint8_t(subKind), 0, 0x0A, 0x40, 0, 0, 2, 0, 5, 0, 6, 0});
    return Record(rtTableOld, p);
  };
  const Bytes file = File({
      Record(0x1234, {1, 2, 3}),                   // unknown: payload and check word skipped
      Record(rtImage40A, Bytes(10, 0xAA), false),  // the split image's first piece has no check word
      old("Multi", 3, 1),
      Record(rtImage40B, Bytes(4, 0xBB)),
      old("Seven", 7, 0),
      old("Hs", 1, 1),
  });
  TTableInfs read;
  const TExchangeRead r = ReadTableFile(file.data(), file.size(), read);
  EXPECT_TRUE(r.EndRead);
  EXPECT_EQ(r.Malformed, 0);
  // The names come back in alphabetical order, not in the order of the file.
  ASSERT_EQ(Names(read), (std::vector<std::string>{"Hs", "Multi", "Seven"}));
  const TTableInf& multi = *read.FindTable("Multi");
  EXPECT_EQ(multi.Type, uint32_t(ttMotionM));
  EXPECT_EQ(multi.Ref, "R10");
  EXPECT_EQ(multi.DataLen, 2);
  EXPECT_EQ(RecordWords(multi.Data), (std::vector<uint16_t>{5, 6}));
  // Kind 7 has no counterpart among the new types, yet the table is kept, with type 0.
  EXPECT_EQ(read.FindTable("Seven")->Type, 0u);
  EXPECT_EQ(read.FindTable("Hs")->Type, uint32_t(ttHSLinkTable));
}

TEST_F(TableFile, TheFirstTableOfANameWins) {
  TTableInfs other;
  // Differs from "Alpha" in case only, so the test also shows that names are matched without
  // regard to case.
  TTableInf* second = other.NewTable(tfNoDialog, ttASCII, "ALPHA", "R0");
  const Bytes file = File({RecordOf(*alpha), RecordOf(*second)});
  TTableInfs read;
  ReadTableFile(file.data(), file.size(), read);
  ASSERT_EQ(Names(read), std::vector<std::string>{"Alpha"});
  EXPECT_EQ(read.Items(0)->Type, uint32_t(ttLinkTable));
}

// A project file holds each table of the older kinds twice, the table record
// first; of an OS 0x400 image, its first piece without a check word.
TEST_F(TableFile, AProjectFileGivesEachTableOnceInItsNewForm) {
  ProjectStoresHolder holder;
  frame_test::FullProject(holder);
  ASSERT_EQ(PLC->ProjectMem->OSVersion, 0x400);
  const std::optional<Bytes> file = BuildProjectFile(frame_test::DefaultNaming(), holder.Stores());
  ASSERT_TRUE(file);
  TTableInfs read;
  const TExchangeRead r = ReadTableFile(file->data(), file->size(), read);
  EXPECT_TRUE(r.EndRead);
  EXPECT_EQ(r.Malformed, 0);
  // Must hold before the loop, which pairs the tables of both lists by index.
  ASSERT_EQ(read.Count(), holder.Tables.Count());
  for (int i = 0; i < read.Count(); ++i)
    EXPECT_EQ(Fields(*read.Items(i)), Fields(*holder.Tables.Items(i))) << read.Items(i)->Name;
  const TTableInf* link = read.FindTable("Tab01");
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->Type, uint32_t(ttLinkTable));
  EXPECT_NE(StreamBytes(link->Source).size(), 0u) << "the old form carries no source";
  holder.Clear();
}

TEST_F(TableFile, AFileCutAtAnyByteKeepsTheWholeRecordsBeforeTheCut) {
  const Bytes a = RecordOf(*alpha), b = RecordOf(*beta);
  const Bytes file = File({a, b});
  // Both ends include the check word, so a table whose payload is complete but whose check word is
  // cut doesn't count as whole.
  const size_t aEnd = 256 + a.size(), bEnd = aEnd + b.size();
  for (size_t n = 0; n < file.size(); ++n) {
    // Exactly n bytes on the heap, so a read past them is the sanitizer's report.
    std::vector<uint8_t> cut(file.begin(), file.begin() + long(n));
    TTableInfs read;
    const TExchangeRead r = ReadTableFile(cut.data(), cut.size(), read);
    std::vector<std::string> want;
    if (n >= aEnd) want.push_back("Alpha");
    if (n >= bEnd) want.push_back("Beta");
    EXPECT_EQ(Names(read), want) << "cut at " << n;
    // Tag and length, four bytes, are enough: a cut at bEnd + 3 reports no end, one at bEnd + 4
    // does.
    EXPECT_EQ(r.EndRead, n >= bEnd + 4) << "the end record's check word isn't needed, cut at " << n;
  }
}

TEST_F(TableFile, ARecordWhoseFieldsPassItsPayloadIsLeftOut) {
  RecordPayload p;
  ASSERT_TRUE(BuildTableRecord(*beta, p));
  // Overwrites bytes in a copy without changing its length, so the framing stays right and only
  // the inner count is wrong.
  const auto patched = [&p](size_t at, Bytes with) {
    Bytes b = p.Bytes;
    std::copy(with.begin(), with.end(), b.begin() + long(at));
    return b;
  };
  // Beta's record: name at 0 (count 5), comment at 7, reference at 10, then
  // 10 bytes of numbers, the data size at 26 and the source size at 36.
  struct Case {
    const char* name;
    uint16_t tag;
    Bytes payload;
  };
  // Each count asks for more than is left. Beta's payload is 40 bytes, so a data size of 255 at 26
  // faces 10 remaining bytes, and a source size of 1 at 36 faces none. The huge size would wrap a
  // 32-bit sum of offset and size, so it must be compared with what remains.
  const Case cases[] = {
      {"name count", rtTable, patched(0, {0xFF, 0x00})},
      {"data size", rtTable, patched(26, {0xFF, 0x00, 0x00, 0x00})},
      {"source size", rtTable, patched(36, {0x01, 0x00, 0x00, 0x00})},
      {"huge data size", rtTable, patched(26, {0xFF, 0xFF, 0xFF, 0xFF})},
      {"cut in its numbers", rtTable, Bytes(p.Bytes.begin(), p.Bytes.begin() + 20)},
      {"old word count", rtTableOld, {1, 0, 'O', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 0, 1, 0}},
      {"old name count", rtTableOld, {40, 0, 'O'}},
  };
  for (const Case& c : cases) {
    // The bad record stands between two good ones: reading Beta shows that the reader goes on from
    // the record's own length, not from where its fields broke off.
    const Bytes file = File({RecordOf(*alpha), Record(c.tag, c.payload), RecordOf(*beta)});
    TTableInfs read;
    const TExchangeRead r = ReadTableFile(file.data(), file.size(), read);
    EXPECT_EQ(Names(read), (std::vector<std::string>{"Alpha", "Beta"})) << c.name;
    EXPECT_EQ(r.Malformed, 1) << c.name;
    EXPECT_TRUE(r.EndRead) << c.name;
  }
}

TEST_F(TableFile, AFileWithoutTablesOrWithoutRecordsGivesNone) {
  // In turn: no bytes at all, fewer than a header, a header with only the end record, and a record
  // of another tag with no end record after it.
  for (const Bytes& file :
       {Bytes(), Bytes(100, 0), File({}), File({Record(rtStatusPage, {1, 0, 0})}, false)}) {
    TTableInfs read;
    ReadTableFile(file.data(), file.size(), read);
    EXPECT_EQ(read.Count(), 0);
  }
}

}  // namespace
