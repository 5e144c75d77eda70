/*
 * Checks the two byte layouts in which a table is stored: the full record with all its fields and
 * the older, shorter one that knows six kinds. The build functions fill a payload with bytes and a
 * check value; the read functions take a buffer and its size, add the table to a list and return a
 * status with a pointer to it. Layouts are compared with bytes written out by hand, round trips
 * use a second list because names must be free there, and payloads cut short must leave the list
 * empty.
 */
#include "tables/core/TableRecords.h"

#include <gtest/gtest.h>

#include <vector>

#include "tables/core/TTableInfs.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

TTableInf* Fill(TTableInfs& list, uint32_t type, const char* name, const char* ref) {
  TTableInf* t = list.NewTable(tfNoDialog, type, name, ref);
  t->Comment = "c";
  t->Flags = uint16_t(tfSourceValid | tfOnline | 0x01);
  // SetFixedSize also changes MaxSize, so it has to come before the assignment below, which would
  // otherwise be overwritten.
  t->SetFixedSize(3);
  t->MaxSize = 7;  // stored as it is, whatever SetRef would give
  StoreRecordWords(t->Data, {0x4241, 0x0043});
  // The length is passed explicitly because the literal contains zero bytes. The first four are a
  // byte count of 1, low byte first.
  t->Source.WriteBuffer("\x01\x00\x00\x00\x09", 5);
  return t;
}

TEST(TableRecord, LayoutOfEveryField) {
  TTableInfs list;
  RecordPayload p;
  ASSERT_TRUE(BuildTableRecord(*Fill(list, ttMotionM, "T", "R1"), p));
  // Each text has a two-byte length that includes its closing zero, so "T" is stored as 2, 0, 'T',
  // 0.
  Bytes want = {2, 0, 'T', 0, 2, 0, 'c', 0, 3, 0, 'R', '1', 0};
  Append(want, {0x00, 0x01, 0x00, 0x20});                          // type
  Append(want, {0x01, 0x90, 3, 0, 7, 0});                          // flags, fixed size, max size
  // The outer size of 8 covers the stream's own four-byte count and the four bytes of its two
  // words.
  Append(want, {8, 0, 0, 0, 4, 0, 0, 0, 0x41, 0x42, 0x43, 0x00});  // Data with its size
  Append(want, {5, 0, 0, 0, 1, 0, 0, 0, 9});                       // Source with its size
  EXPECT_EQ(p.Bytes, want);
  EXPECT_EQ(p.Check, 0);
}

TEST(TableRecord, RoundTripKeepsTheStoredFieldsAndTheFirstOfAName) {
  TTableInfs from, to;
  // An allocated area gives the reader a chance to work out a size from R5010; the stored MaxSize
  // of 7 has to win.
  to.RORSize = 50;
  const TTableInf* src = Fill(from, ttULink, "General", "R5010");
  RecordPayload p;
  ASSERT_TRUE(BuildTableRecord(*src, p));

  const TableRecordRead first = ReadTableRecord(to, p.Bytes.data(), p.Bytes.size());
  ASSERT_EQ(first.Status, StoredRead::Added);
  const TTableInf& t = *first.Table;
  EXPECT_EQ(t.Owner, &to);
  EXPECT_EQ(t.Name, "General");
  EXPECT_EQ(t.Comment, "c");
  EXPECT_EQ(t.Ref, "R5010");
  EXPECT_EQ(t.Type, uint32_t(ttULink));
  EXPECT_EQ(t.Flags, src->Flags);
  EXPECT_EQ(t.FixedSize, 3);
  EXPECT_EQ(t.MaxSize, 7);
  EXPECT_EQ(StreamBytes(t.Data), StreamBytes(src->Data));
  EXPECT_EQ(StreamBytes(t.Source), StreamBytes(src->Source));
  // Reading back leaves the stream at its start, ready for the next user.
  EXPECT_EQ(first.Table->Data.GetPosition(), 0);
  EXPECT_EQ(t.DataLen, 2) << "not stored: the content is Data's words until an editor opens it";

  const TableRecordRead again = ReadTableRecord(to, p.Bytes.data(), p.Bytes.size());
  EXPECT_EQ(again.Status, StoredRead::NameTaken);
  EXPECT_EQ(again.Table, nullptr);
  EXPECT_EQ(to.Count(), 1);
}

TEST(TableRecord, EveryCutPayloadIsRefusedWithNothingAdded) {
  TTableInfs from;
  RecordPayload p;
  ASSERT_TRUE(BuildTableRecord(*Fill(from, ttASCII, "Text", "D0"), p));
  for (size_t n = 0; n < p.Bytes.size(); ++n) {
    // A new list for each length: a table wrongly added in one round could otherwise turn a later
    // result into NameTaken.
    TTableInfs to;
    EXPECT_EQ(ReadTableRecord(to, p.Bytes.data(), n).Status, StoredRead::Malformed) << n;
    EXPECT_EQ(to.Count(), 0);
  }
}

TEST(TableRecord, AStreamSizePastThePayloadIsRefused) {
  TTableInfs from, to;
  RecordPayload p;
  ASSERT_TRUE(BuildTableRecord(*Fill(from, ttASCII, "Text", "D0"), p));
  // Data's size field sits behind the texts ("Text", "c", "D0") and 10 fixed bytes.
  const size_t dataSize = 7 + 4 + 5 + 10;
  // Makes sure that the offset, 7 + 4 + 5 + 10 = 26, still points at the size field before it is
  // damaged.
  ASSERT_EQ(p.Bytes[dataSize], 8);
  // Sets the top byte, which makes the size 0x80000008. Taken as a signed number it is negative
  // and would slip past a simple "larger than what is left" test.
  p.Bytes[dataSize + 3] = 0x80;
  EXPECT_EQ(ReadTableRecord(to, p.Bytes.data(), p.Bytes.size()).Status, StoredRead::Malformed);
  EXPECT_EQ(to.Count(), 0);
}

TEST(OldTableRecord, LayoutAndTextSum) {
  TTableInfs list;
  // Both bytes lie above 0x7F, so the sum depends on their sign: signed it is 101, unsigned it
  // would be 512 more.
  TTableInf* t = Fill(list, ttHSLinkTable, "\xB1\xED", "R100");
  t->Comment = "ab";
  RecordPayload p;
  ASSERT_TRUE(BuildTableRecordOld(*t, p));
  // Texts have no closing zero here, the start register is one 16-bit address (0x4064), and the
  // content is counted in words, not bytes. MaxSize, flags and Source have no place in it.
  const Bytes want = {2,    0,    0xB1, 0xED, 2,    0,   'a', 'b', 1, 0, 1, 0,  // kind, subkind
                      0x64, 0x40, 3,    0,  // R100 at 0x4000 + 100, fixed size
                      2,    0,    0x41, 0x42, 0x43, 0x00};
  EXPECT_EQ(p.Bytes, want);
  // Lengths 2 + 2, bytes 0xB1 and 0xED as -79 and -19, then 'a' + 'b'.
  EXPECT_EQ(p.Check, uint16_t(2 - 79 - 19 + 2 + 'a' + 'b'));
}

TEST(OldTableRecord, OnlyTheSixOlderKindsHaveOne) {
  for (uint32_t type : {ttASCII, ttLinkTable, ttHSLinkTable, ttMotionP, ttMotionC, ttMotionM})
    EXPECT_TRUE(HasOldTableRecord(type)) << type;
  TTableInfs list;
  RecordPayload p;
  for (uint32_t type : {uint32_t(ttULink), uint32_t(ttUReg), uint32_t(ttMBus), 0u}) {
    EXPECT_FALSE(HasOldTableRecord(type)) << type;
    EXPECT_FALSE(BuildTableRecordOld(*Fill(list, type, "X", "R0"), p)) << type;
  }
}

TEST(OldTableRecord, ReadsKindStartSizeAndWords) {
  struct Case {
    uint16_t kind, subKind;
    uint32_t type;
  };
  // The subkind matters only for kinds 1 and 3. An unlisted subkind of 1 falls back to the plain
  // link table, and an unknown kind is still added, with type 0.
  const Case cases[] = {{0, 0, ttASCII},   {1, 0, ttLinkTable}, {1, 1, ttHSLinkTable}, {1, 2, ttLinkTable},
                        {2, 0, ttMotionP}, {3, 0, ttMotionC},   {3, 1, ttMotionM},     {7, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind * 10 + c.subKind);
    // In order: name "A", an empty comment, kind, subkind, address 0x300A, fixed size 0, then a
    // count of 2 and the words, low byte first.
    const Bytes payload = {1,    0,
                           'A',  0,
                           0,    uint8_t(c.kind),
                           0,    uint8_t(c.subKind),
                           0,    0x0A,
                           0x30,  // D10 at 0x3000 + 10
                           0,    0,
                           2,    0,
                           0x11, 0x22,
                           0x33, 0x44};
    TTableInfs list;
    const TableRecordRead r = ReadTableRecordOld(list, payload.data(), payload.size());
    ASSERT_EQ(r.Status, StoredRead::Added);
    EXPECT_EQ(r.Table->Type, c.type);
    EXPECT_EQ(r.Table->Name, "A");
    EXPECT_EQ(r.Table->Ref, "D10");
    // With a fixed size of 0 the room follows from the reference: 4096 - 10 = 4086.
    EXPECT_EQ(r.Table->MaxSize, 4086);
    EXPECT_EQ(r.Table->DataLen, 2);
    EXPECT_EQ(RecordWords(r.Table->Data), (std::vector<uint16_t>{0x2211, 0x4433}));
    EXPECT_EQ(r.Table->Flags, 0);
  }
}

TEST(OldTableRecord, RoundTripAndRefusals) {
  TTableInfs from, to;
  TTableInf* src = Fill(from, ttMotionC, "Servo", "R200");
  RecordPayload p;
  ASSERT_TRUE(BuildTableRecordOld(*src, p));
  const TableRecordRead r = ReadTableRecordOld(to, p.Bytes.data(), p.Bytes.size());
  ASSERT_EQ(r.Status, StoredRead::Added);
  EXPECT_EQ(r.Table->Ref, "R200");
  EXPECT_EQ(r.Table->FixedSize, 3);
  // The 7 set by Fill is not stored in this layout; the fixed size read back decides instead.
  EXPECT_EQ(r.Table->MaxSize, 3);
  EXPECT_EQ(StreamBytes(r.Table->Data), StreamBytes(src->Data));
  EXPECT_EQ(ReadTableRecordOld(to, p.Bytes.data(), p.Bytes.size()).Status, StoredRead::NameTaken);
  for (size_t n = 0; n < p.Bytes.size(); ++n) {
    TTableInfs empty;
    EXPECT_EQ(ReadTableRecordOld(empty, p.Bytes.data(), n).Status, StoredRead::Malformed) << n;
    EXPECT_EQ(empty.Count(), 0);
  }
}

TEST(OldTableRecord, AStartWithoutCommentAddressReadsBackEmpty) {
  TTableInfs from, to;
  // "bad" names no register and so has no address. The record is still built and accepted, and
  // only the reference is lost.
  TTableInf* src = Fill(from, ttASCII, "T", "bad");
  RecordPayload p;
  ASSERT_TRUE(BuildTableRecordOld(*src, p));
  const TableRecordRead r = ReadTableRecordOld(to, p.Bytes.data(), p.Bytes.size());
  ASSERT_EQ(r.Status, StoredRead::Added);
  EXPECT_EQ(r.Table->Ref, "");
}

}  // namespace
