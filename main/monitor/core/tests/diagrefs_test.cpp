// Diagnosis page references: their texts, the pieces typed for them, and
// the request bodies that read and write the words.
#include "monitor/core/DiagRefs.h"

#include <gtest/gtest.h>

#include <array>

#include "monitor/core/TTvSysCdMoniPage.h"

namespace {

// Digits alone are a hexadecimal address and a trailing R selects dkAddrR, while a leading R is
// taken for R4042, whose number is decimal 4042. Printing drops leading zeros, so 0012 becomes 12.
TEST(DiagRefs, TextsParseIntoKindAndAddressAndPrintBack) {
  struct Case {
    const char* text;
    bool ok;
    uint8_t kind = 0;
    uint16_t number = 0;
    const char* printed = "";
  };
  const Case cases[] = {
      {"R4042", true, dkR4042, 4042, "R4042"},
      {"r4042", true, dkR4042, 4042, "R4042"},
      {"1a2b", true, dkAddr, 0x1A2B, "1A2B"},
      {"1A2BR", true, dkAddrR, 0x1A2B, "1A2BR"},
      {"0", true, dkAddr, 0, "0"},
      {"ffffr", true, dkAddrR, 0xFFFF, "FFFFR"},
      {"0012", true, dkAddr, 0x12, "12"},
      {"R4041", false},
      {"R", false},
      {"RR", false},
      {"12R4", false},
      {"R404A", false},
      {"1A2B3", false},  // more than four hexadecimal digits
      {"", false},
      {"G1", false},
      {"1 2", false},
      {"R4042R", false},
      {"123456789012", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<TDiagRef> r = ParseDiagRef(c.text);
    ASSERT_EQ(r.has_value(), c.ok);
    // A refused text has no reference to read, and its case leaves the other fields at their
    // defaults.
    if (!c.ok) continue;
    EXPECT_EQ(r->Kind, c.kind);
    EXPECT_EQ(r->Number, c.number);
    EXPECT_EQ(FormatDiagRef(r->Kind, r->Number), c.printed);
  }
  // Kind 0 prints in decimal, as 12 would be C in hexadecimal. A kind that isn't known, such as
  // 66, prints a question mark.
  EXPECT_EQ(FormatDiagRef(0, 12), "12");
  EXPECT_EQ(FormatDiagRef(66, 12), "?");
}

// A range steps by 2 from its first part towards the second, up or down, and stops before passing
// it: 1006~1001 ends at 1002 because 1000 would lie beyond. A lone R stands for R4042, which forms
// a range with nothing but itself.
TEST(DiagRefs, PiecesGiveTheReferencesToPlace) {
  struct Case {
    const char* token;
    bool ok;
    std::vector<AnsiString> refs;
  };
  const Case cases[] = {
      {"R", true, {"R4042"}},
      {"r4042", true, {"R4042"}},
      {"1000-1006", true, {"1000", "1002", "1004", "1006"}},
      {"1006~1001", true, {"1006", "1004", "1002"}},
      {"10R-16R", true, {"10R", "12R", "14R", "16R"}},
      {"10R-14", true, {"10R", "12R", "14R"}},  // the first part's kind
      {"R4042-R4042", true, {"R4042"}},
      {"R4042-10", false, {}},
      {"R4041", false, {}},
      {"12R4", false, {}},
      {"10-G", false, {}},
      {"--", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    const TDiagToken t = ExpandDiagToken(c.token);
    EXPECT_EQ(t.Ok, c.ok);
    EXPECT_EQ(t.Refs, c.refs);
  }
  // A range longer than a page places a page's worth.
  const TDiagToken whole = ExpandDiagToken("0-FFFF");
  // Counting from address 0 in steps of 2, the last of kDiagPlaces references lies at 2 *
  // (kDiagPlaces - 1). The assertion comes first because back() needs a filled vector.
  ASSERT_EQ(whole.Refs.size(), kDiagPlaces);
  EXPECT_EQ(whole.Refs.back(), FormatDiagRef(dkAddr, 2 * (kDiagPlaces - 1)));
}

// A body is a two-digit command, the four-digit address and the four-digit word, which is 0000 for
// a read. The commands are 01 and 03 for dkAddr, 05 and 07 for dkAddrR. Below 1024 the address
// gets its top bit set, so 1234 becomes 9234. R4042 has no body and gives an empty text.
TEST(DiagRefs, RequestBodiesMarkOldControllersAndSendTheHighByteFirst) {
  EXPECT_EQ(DiagReadBody(dkAddr, 0x1234, 1023), "0192340000");
  EXPECT_EQ(DiagReadBody(dkAddr, 0x1234, 1024), "0112340000");
  EXPECT_EQ(DiagReadBody(dkAddrR, 0x1234, 1024), "0512340000");
  EXPECT_EQ(DiagWriteBody(dkAddr, 0x1234, 0xABCD, 1024), "031234ABCD");
  EXPECT_EQ(DiagWriteBody(dkAddrR, 0x0012, 0x0001, 0x500), "0700120001");
  EXPECT_EQ(DiagWriteBody(dkAddr, 0x0012, 0x0001, 0x300), "0380120001");
  EXPECT_EQ(DiagReadBody(dkR4042, 4042, 1024), "");
  EXPECT_EQ(DiagWriteBody(dkR4042, 4042, 1, 1024), "");
}

// The result tells whether a byte of the image changed, not whether the whole word found room.
TEST(DiagRefs, AWordReachesTheImageLowByteFirstAndNeverPastIt) {
  std::array<uint8_t, 0x10000> image{};
  EXPECT_TRUE(StoreDiagWord(image.data(), image.size(), 0x1234, 0xABCD));
  EXPECT_EQ(image[0x1234], 0xCD);
  EXPECT_EQ(image[0x1235], 0xAB);
  EXPECT_FALSE(StoreDiagWord(image.data(), image.size(), 0x1234, 0xABCD)) << "the same word changes nothing";
  EXPECT_TRUE(StoreDiagWord(image.data(), image.size(), 0x1234, 0xAB00)) << "one byte differs";
  // The high byte would belong at 0x10000, one past the end, so it is dropped and doesn't wrap
  // round to address 0.
  EXPECT_TRUE(StoreDiagWord(image.data(), image.size(), 0xFFFF, 0x1122));
  EXPECT_EQ(image[0xFFFF], 0x22);
  EXPECT_EQ(image[0], 0) << "the high byte had no place";
}

TEST(DiagRefs, TheReplyWordFollowsTheErrorDigit) {
  // The literal is split after \x02 because a hexadecimal escape takes in all the hexadecimal
  // digits that follow it. The word is read from the four digits after 01010, so a reply that ends
  // after AB or has an X there gives no value.
  EXPECT_EQ(DiagReplyWord("\x02"
                          "01010ABCD00\x03"),
            0xABCD);
  EXPECT_EQ(DiagReplyWord("\x02"
                          "01010AB"),
            std::nullopt);
  EXPECT_EQ(DiagReplyWord("\x02"
                          "01010XBCD00\x03"),
            std::nullopt);
}

TEST(DiagRefs, APageTakesDiagnosisReferencesInTheirSpelling) {
  TTvSysCdMoniPage page;
  TTvSysCdMoniItem* item = page.AddItem("1a2br", 3, 2);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->RefText, "1A2BR");
  EXPECT_EQ(item->RefType, dkAddrR);
  EXPECT_EQ(item->RefNumber, 0x1A2B);
  // The cell is filled at this point, so the refused text must leave the same item in place.
  EXPECT_EQ(page.AddItem("X0", 3, 2), nullptr) << "an element is no diagnosis reference";
  EXPECT_EQ(page.FindItem(3, 2), item);
  ASSERT_NE(page.AddItem("r4042", 3, 2), nullptr);
  EXPECT_EQ(page.Count(), 1) << "the cell's item replaced";
  // Placing r4042 destroyed the first item, so the cell is looked up anew and the old pointer
  // isn't used again.
  EXPECT_EQ(page.FindItem(3, 2)->RefNumber, 4042);
}

}  // namespace
