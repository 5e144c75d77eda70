/*
 * Checks how a monitor status page is turned into bytes and back, in a current and an older record
 * format. A build function writes the page into a payload with a check value, the matching read
 * function parses it into a StoredStatusPage, and PlaceStoredItems then puts the items on a page.
 * Reading looks at the structure of the bytes; references and grid cells are judged when the items
 * are placed. The current format carries value texts, the older one does not.
 */
#include "tables/core/StatusPageRecords.h"

#include <gtest/gtest.h>

#include <vector>

#include "monitor/core/TTvStatusPage.h"
#include "tvutil/OperandRef.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Main: X0 at (0, 1) in format 0 and R100 at (3, 2) in format 2, with values.
void FillMain(TTvStatusPage& page) {
  page.AddItem("X0", 0, 1)->ValueText = "ON";
  TTvStatusItem* r = page.AddItem("R100", 3, 2);
  r->Format = 2;
  r->ValueText = "-5";
}

TEST(StatusPageRecord, LayoutOfEveryField) {
  TTvStatusPage page;
  FillMain(page);
  RecordPayload p;
  ASSERT_TRUE(BuildStatusPageRecord("Main", true, page, p));
  // All numbers are 16-bit, low byte first. The name comes with its length, then version,
  // ViewComment and item count. Each item is column, row, format, reference and value text. Every
  // text length includes the closing zero, so "Main" counts 5.
  const Bytes want = {5, 0, 'M', 'a', 'i', 'n', 0,   0,   0,   1, 0,   2,   0,   0,   0, 1,
                      0, 0, 0,   3,   0,   'X', '0', 0,   3,   0, 'O', 'N', 0,   3,   0, 2,
                      0, 2, 0,   5,   0,   'R', '1', '0', '0', 0, 3,   0,   '-', '5', 0};
  EXPECT_EQ(p.Bytes, want);
  EXPECT_EQ(p.Check, 0);
}

TEST(StatusPageRecord, RoundTripKeepsOrderCellsFormatsAndValues) {
  TTvStatusPage page;
  FillMain(page);
  page.AddItem("DD10", 9, 23)->Format = 5;
  RecordPayload p;
  ASSERT_TRUE(BuildStatusPageRecord("Main", false, page, p));

  StoredStatusPage stored;
  ASSERT_TRUE(ReadStatusPageRecord(p.Bytes.data(), p.Bytes.size(), stored));
  EXPECT_EQ(stored.Name, "Main");
  EXPECT_EQ(stored.Version, 0);
  EXPECT_EQ(stored.ViewComment, 0);
  TTvStatusPage back;
  // The last argument says whether the stored value texts are placed too.
  PlaceStoredItems(back, stored, true);
  ASSERT_EQ(back.Count(), page.Count());
  for (int i = 0; i < page.Count(); ++i) {
    const TTvStatusItem& a = *page.Item(i);
    const TTvStatusItem& b = *back.Item(i);
    EXPECT_EQ(b.RefText, a.RefText);
    EXPECT_EQ(b.Col, a.Col);
    EXPECT_EQ(b.Row, a.Row);
    EXPECT_EQ(b.Format, a.Format);
    EXPECT_EQ(b.ValueText, a.ValueText);
    EXPECT_EQ(b.RefType, a.RefType);
    EXPECT_EQ(b.RefNumber, a.RefNumber);
  }
}

TEST(StatusPageRecord, AnotherVersionGivesNoItems) {
  TTvStatusPage page;
  FillMain(page);
  RecordPayload p;
  ASSERT_TRUE(BuildStatusPageRecord("Main", false, page, p));
  p.Bytes[7] = 1;  // the version word behind the name
  StoredStatusPage stored;
  // Another version is not a failure: the read succeeds and simply gives no items.
  ASSERT_TRUE(ReadStatusPageRecord(p.Bytes.data(), p.Bytes.size(), stored));
  EXPECT_EQ(stored.Version, 1);
  EXPECT_TRUE(stored.Items.empty());
}

TEST(StatusPageRecord, EveryCutPayloadIsRefused) {
  TTvStatusPage page;
  FillMain(page);
  RecordPayload p, old;
  ASSERT_TRUE(BuildStatusPageRecord("Main", false, page, p));
  ASSERT_TRUE(BuildStatusPageRecordOld("Main", false, page, old));
  // Every length short of the full one is tried, so a cut inside any field must be noticed, even
  // one that loses just the last zero.
  for (size_t n = 0; n < p.Bytes.size(); ++n) {
    StoredStatusPage stored;
    stored.Name = "kept";
    EXPECT_FALSE(ReadStatusPageRecord(p.Bytes.data(), n, stored)) << n;
    // A refused read leaves the caller's structure as it was.
    EXPECT_EQ(stored.Name, "kept");
  }
  for (size_t n = 0; n < old.Bytes.size(); ++n) {
    StoredStatusPage stored;
    EXPECT_FALSE(ReadStatusPageRecordOld(old.Bytes.data(), n, stored)) << n;
  }
}

TEST(OldStatusPageRecord, LayoutWithTypeCodesAndTwelveByteReferences) {
  TTvStatusPage page;
  FillMain(page);
  RecordPayload p;
  ASSERT_TRUE(BuildStatusPageRecordOld("\xB1\xED", true, page, p));
  // The older record has no version word, and its name has a length of 2 without a closing zero.
  // Each item takes 18 bytes: column, row, a format word and a reference filled up with zeros to
  // 12 bytes. The format word has the format in its low byte and the type code in its high byte,
  // so R100 in format 2 gives 0x02, 0x82.
  const Bytes want = {2,    0,    0xB1, 0xED, 1,   0,   2, 0, 0, 0, 1, 0, 0x00, 0x40, 'X',
                      '0',  0,    0,    0,    0,   0,   0, 0, 0, 0, 0, 3, 0,    2,    0,
                      0x02, 0x82, 'R',  '1',  '0', '0', 0, 0, 0, 0, 0, 0, 0,    0};
  EXPECT_EQ(p.Bytes, want);
  // The check adds the length 2 and the name bytes as signed values, 0xB1 being -79 and 0xED -19.
  // The sum of -96 wraps to 0xFFA0.
  EXPECT_EQ(p.Check, uint16_t(2 - 79 - 19));  // the name's counted text only
}

TEST(OldStatusPageRecord, ReferencesFillTwelveBytesAndLongerOnesAreCut) {
  TTvStatusPage page;
  TTvStatusItem* item = page.AddItem("X0", 0, 1);
  item->RefText = "ABCDEFGHIJKLMN";  // longer than any reference, to show the cut
  RecordPayload p;
  ASSERT_TRUE(BuildStatusPageRecordOld("P", false, page, p));
  // 3 bytes for the name with its length, 4 for ViewComment and item count, 18 for the item.
  ASSERT_EQ(p.Bytes.size(), 3u + 4 + 18);
  StoredStatusPage stored;
  ASSERT_TRUE(ReadStatusPageRecordOld(p.Bytes.data(), p.Bytes.size(), stored));
  ASSERT_EQ(stored.Items.size(), 1u);
  // A reference that fills all twelve bytes has no closing zero, so the reader must stop at the
  // field's end.
  EXPECT_EQ(stored.Items[0].RefText, "ABCDEFGHIJKL");
  EXPECT_EQ(stored.Items[0].FormatWord, 0x4000);
}

TEST(OldStatusPageRecord, RoundTripPlacesTheItemsWithoutValues) {
  TTvStatusPage page;
  FillMain(page);
  RecordPayload p;
  ASSERT_TRUE(BuildStatusPageRecordOld("Main", true, page, p));
  StoredStatusPage stored;
  ASSERT_TRUE(ReadStatusPageRecordOld(p.Bytes.data(), p.Bytes.size(), stored));
  EXPECT_EQ(stored.Name, "Main");
  EXPECT_EQ(stored.ViewComment, 1);
  TTvStatusPage back;
  PlaceStoredItems(back, stored, false);
  ASSERT_EQ(back.Count(), 2);
  EXPECT_EQ(back.FindItem(3, 2)->Format, 2);
  // The record holds no value text, so "-5" is lost and the placed item reads "0".
  EXPECT_EQ(back.FindItem(3, 2)->ValueText, "0");
  EXPECT_EQ(back.FindItem(0, 1)->RefText, "X0");
}

// The codes do not map back to a single type: otNoBit shares 0x40 with otX, and 63 shares 0x80
// with otTV. Four of the listed types give 0.
TEST(OldStatusPageRecord, TypeCodesOfTheFormatWord) {
  struct Case {
    uint8_t type, code;
  };
  const Case cases[] = {{otConst, 0x20}, {otX, 0x40},  {otY, 0x41},  {otFO, 0x49},  {otNoBit, 0x40},
                        {otWX, 0x88},    {otWS, 0x8B}, {63, 0x80},   {otTV, 0x80},  {otCV, 0x81},
                        {otD, 0x87},     {otRV, 0x8C}, {otRZ, 0x8D}, {otDWX, 0xC0}, {otDWS, 0xC3},
                        {otC32, 0xC4},   {otDR, 0xC5}, {otDD, 0xC6}, {otF, 0},      {otDF, 0},
                        {otFloat, 0},    {otTW, 0}};
  for (const Case& c : cases) EXPECT_EQ(OldFormatTypeByte(c.type), c.code) << int(c.type);
}

TEST(StoredItems, RefusedReferencesAndCellsOffTheGridAreLeftOut) {
  StoredStatusPage stored;
  // Each entry is column, row, format word, reference and value. Columns 1 and 12 and rows 0 and
  // 24 are refused, while rows 1 and 23 still fit. The refused "nope" must not occupy (9, 23),
  // since R7 goes to the same cell after it.
  stored.Items = {{0, 1, 0x0201, "x1", "7"},   {1, 1, 0, "X2", ""},        {0, 0, 0, "X3", ""},
                  {12, 5, 0, "X4", ""},        {3, 24, 0, "X5", ""},       {6, 5, 0, "123", ""},
                  {9, 23, 0x0003, "nope", ""}, {9, 23, 0x0004, "R7", "12"}};
  TTvStatusPage page;
  PlaceStoredItems(page, stored, true);
  ASSERT_EQ(page.Count(), 2);
  // The reference is normalised on placing, so "x1" becomes "X1".
  EXPECT_EQ(page.Item(0)->RefText, "X1");
  EXPECT_EQ(page.Item(0)->Format, 1);  // the low byte of the format word
  EXPECT_EQ(page.Item(0)->ValueText, "7");
  EXPECT_EQ(page.Item(1)->RefText, "R7");
  EXPECT_EQ(page.Item(1)->Format, 4);
}

}  // namespace
