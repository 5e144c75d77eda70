// The texts shown for operands in the node rows, and the hints of operand edit fields.
#include "display/Display.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "operand/OperandText.h"
#include "quillcore/Quillcore18.h"
#include "support/CodeWords.h"
#include "support/CommaLocale.h"
#include "support/Networks.h"

namespace quillcore {
namespace {

using test::Draw;
using test::Network;

// The code word for register n: registers start at 2560 and step by 2, so R(7) is 2574 and R(100)
// is 2760. The indexed register case sets 0x8000 on top of this word and expects "R100V".
constexpr uint16_t R(int n) { return uint16_t(2560 + 2 * n); }
// Packs two 7-bit characters into one word, the first in bits 7 to 13, so Chars('O', 'O') is
// 0x27CF. The label case spells LOOP1 with it: 'L' sits in the low byte of the opening word, then
// come "OO", "P1" and a zero word.
constexpr uint16_t Chars(char a, char b) { return uint16_t((a << 7) | b); }

// The first column of the first box in a row.
int BoxStart(const Network& n, int row) {
  // Both conditions are needed: a cell outside any box may also have bits 0x30 of boxPos clear, so
  // cfBox has to be tested as well.
  for (int c = 0; c < kColumns; ++c)
    if ((n.rows[row].cells[c].flags & cfBox) && (n.rows[row].cells[c].boxPos & 0x30) == 0) return c;
  // This failure does not stop the test, so a column must still be returned. The caller goes on
  // with column 0 and the test is already marked as failed.
  ADD_FAILURE() << "no box in row " << row;
  return 0;
}

// What one query gave back: its result, the text up to its terminator and the raw operand value.
struct Shown {
  bool ok;
  std::string text;
  int32_t attribute;
};

// Asks for one operand through both display calls and expects them to agree on result and text, so
// each test that uses this helper covers both.
Shown Show(const NetNodeRow* rows, int row, int column, int paramIndex) {
  char text[257];
  // The filler makes an untouched buffer differ from an empty text; a refused query is expected to
  // write "" and not merely to leave the buffer alone.
  std::memset(text, '#', sizeof text);
  // Starts at a value other than 0, so that the failed decode test can tell an attribute set to 0
  // from one never written.
  int32_t attribute = -1;
  const bool ok = GetParaStrToDispAR(rows, row, column, uint8_t(paramIndex), text, &attribute);
  char plain[257];
  std::memset(plain, '#', sizeof plain);
  EXPECT_EQ(GetParaStrToDisp(rows, row, column, uint8_t(paramIndex), plain), ok);
  EXPECT_STREQ(plain, text);
  // The length is bounded by the buffer, so a text without a terminator gives a wrong string and
  // not a read past the array.
  return {ok, std::string(text, strnlen(text, sizeof text)), attribute};
}

class Display : public ::testing::Test {
 protected:
  // The parameters stay in force until the next call, and another test in this file sets a
  // different model. Setting them before each test keeps the results independent of test order.
  void SetUp() override { SetLadSysPara(0, 0x04, 0x400, 0); }
};

TEST_F(Display, ContactsAndCoilsShowTheirReferenceForAnyIndex) {
  // 0x400A is contact X10, the number being in the low bits, and 0xC100 is coil Y0. The coil lands
  // in column 10, and the columns between are line, which is why column 5 is expected to refuse.
  const Network n = Draw({0x400A, 0xC100});
  for (int index : {0, 1, 7}) {
    const Shown s = Show(n.rows, 0, 0, index);
    EXPECT_TRUE(s.ok);
    EXPECT_EQ(s.text, "X10");
    EXPECT_EQ(s.attribute, 10);
  }
  EXPECT_EQ(Show(n.rows, 0, 10, 0).text, "Y0");
  EXPECT_FALSE(Show(n.rows, 0, 5, 0).ok) << "a line shows no operand";
  EXPECT_FALSE(Show(n.rows, 0, 22, 0).ok) << "outside the row";
}

TEST_F(Display, ARowOfAFailedDecodeShowsNothing) {
  const uint16_t words[] = {0x0080, 0x00C1, 0xFFFF};  // an AND opening the network (high byte first)
  NetNodeRow rows[kMaxRows] = {};
  int32_t rowCount = 0;
  // Decoding has to fail here; if it succeeded, the row would hold a real drawing and the checks
  // below would mean nothing.
  ASSERT_NE(CodeTranNode(words, 3, rows, &rowCount), 0);
  const Shown s = Show(rows, 0, 0, 0);
  EXPECT_FALSE(s.ok);
  EXPECT_EQ(s.text, "");
  EXPECT_EQ(s.attribute, 0);
}

TEST_F(Display, BoxOperands) {
  struct Case {
    const char* name;
    std::vector<uint16_t> code;
    int index;
    uint8_t hexSlotA;  // set in the box's first column, as the editor marks a hex constant
    const char* text;
    // The raw value, not the shown one. A 16-bit operand is zero-extended, so -2 has the attribute
    // 0xFFFE, while a 32-bit -1 fills the whole field and is -1. The count stored as 3 shows "4"
    // but keeps the attribute 3.
    int32_t attribute;
  };
  // In the code words, 32-bit values have their high word first: 0x0001, 0x0000 is 65536, and
  // 0x3FC0, 0x0000 is 1.5. In the text case 0x4142, 0x4320, 0x4420 spell "ABC D ", and only the
  // last blank is dropped.
  const Case cases[] = {
      {"16-bit constant", {0x4000, 0xFDAC, 0x00FF, R(0)}, 0, 0, "255", 0xFF},
      {"16-bit hex constant keeps its leading zeros",
       {0x4000, 0xFDAC, 0x00FF, R(0)},
       0,
       saAConst,
       "00FFH",
       0xFF},
      {"negative 16-bit constant", {0x4000, 0xFDAC, 0xFFFE, R(0)}, 0, 0, "-2", 0xFFFE},
      {"32-bit hex constant", {0x4000, 0xF7AD, 0x0000, 0xFFFF, R(0)}, 0, saAConst, "0000FFFFH", 0xFFFF},
      {"32-bit constant", {0x4000, 0xF7AD, 0x0001, 0x0000, R(0)}, 0, 0, "65536", 0x10000},
      {"negative 32-bit constant", {0x4000, 0xF7AD, 0xFFFF, 0xFFFF, R(0)}, 0, 0, "-1", -1},
      {"register destination", {0x4000, 0xFDAC, 0x00FF, R(7)}, 1, 0, "R7", R(7)},
      {"32-bit counter value", {0x4000, 0xFCAC, 1824, R(0)}, 0, 0, "C200", 1824},
      {"indexed register", {0x4000, 0xFCAC, uint16_t(0x8000 | R(100)), R(0)}, 0, 0, "R100V", 0x8000 | R(100)},
      {"floating-point constant",
       {0x4000, 0xFF7F, 0x0002, 0x3FC0, 0x0000, 0x7FC0, 0x0000, R(0)},
       0,
       0,
       "1.5",
       0x3FC00000},
      {"NaN shows as infinity of its sign",
       {0x4000, 0xFF7F, 0x0002, 0x3FC0, 0x0000, 0xFFC0, 0x0001, R(0)},
       1,
       0,
       "-INF",
       int32_t(0xFFC00001)},
      // MEAN keeps N first in its code and shows it second.
      {"a count kept less one", {0x4000, 0xFCE2, 3, R(0), R(10)}, 1, 0, "4", 3},
      {"timer preset", {0x4000, 0xFD81, 100, 912 + 10}, 0, 0, "100", 100},
      {"text definition without its trailing blanks",
       {0xF07F, 0x032D, 0x4142, 0x4320, 0x4420},
       0,
       0,
       "ABC D",
       0},
      // A label's attribute is its first four characters, as the raw value of any box operand.
      {"label", {0xEF00 | 'L', Chars('O', 'O'), Chars('P', '1'), 0}, 0, 0, "LOOP1", 0x4C4F4F50},
  };
  for (const Case& c : cases) {
    Network n = Draw(c.code);
    const int first = BoxStart(n, 0);
    // The mark goes into the drawn rows because the same code words serve the decimal and the hex
    // case: 0x00FF shows as "255" without it and as "00FFH" with it. Each case draws its own
    // network, so the mark does not carry over.
    n.rows[0].cells[first].attrs |= c.hexSlotA;
    // The operand must read the same from each of these three columns, though the hex mark is set
    // in the first one only.
    for (int column = first; column < first + 3; ++column) {
      const Shown s = Show(n.rows, 0, column, c.index);
      EXPECT_TRUE(s.ok) << c.name;
      EXPECT_EQ(s.text, c.text) << c.name;
      EXPECT_EQ(s.attribute, c.attribute) << c.name;
    }
  }
}

TEST_F(Display, OnlyOperandsTheBoxHasAnswer) {
  const Network n = Draw({0x4000, 0xFCAC, R(1), R(2)});
  const int first = BoxStart(n, 0);
  // MOV answers to indexes 0 and 1, so 2 is the first index past its operands.
  const Shown past = Show(n.rows, 0, first + 1, 2);
  EXPECT_FALSE(past.ok) << "MOV has two operands";
  EXPECT_EQ(past.text, "");
  EXPECT_FALSE(Show(n.rows, 1, first + 1, 0).ok) << "only the box's first row answers";
}

TEST_F(Display, ReadsTheCallersRowsOnlyUpToTheOperandsRow) {
  const Network n = Draw({0x4000, 0xFCAC, R(1), R(2)});
  // The copy below takes two rows and the buffers are sized for this, so a different row count
  // must end the test here.
  ASSERT_EQ(n.rowCount, 2);
  const int first = BoxStart(n, 0);
  // Exactly the rows the caller holds: an address sanitizer sees any read beyond them.
  auto rows = std::make_unique<NetNodeRow[]>(2);
  std::memcpy(rows.get(), n.rows, 2 * sizeof(NetNodeRow));
  EXPECT_EQ(Show(rows.get(), 0, first + 1, 1).text, "R2");
  // Operand 0 lies in the box's first row, so a caller holding only that row must still get "R1";
  // operand 1 above was asked with both rows present.
  auto one = std::make_unique<NetNodeRow[]>(1);
  std::memcpy(one.get(), n.rows, sizeof(NetNodeRow));
  EXPECT_EQ(Show(one.get(), 0, first + 1, 0).text, "R1");
  EXPECT_FALSE(Show(one.get(), 0, first + 1, 255).ok) << "no operand 255, and no row read for it";
}

TEST(FloatText, FollowsTheUserSeparatorWhateverTheHostLocale) {
  char text[32];
  // Loads the separator that the conversions below use. It has to be called again after a locale
  // change, as the comma locale part does.
  ReloadUserDecimalSeparator();
  // The low word comes first here, the reverse of the order in the code words: 0x0000, 0x3FC0 is
  // 0x3FC00000, which is 1.5.
  FloatValueText(0x0000, 0x3FC0, text, sizeof text);
  EXPECT_STREQ(text, "1.5");
  FloatValueText(0x02F9, 0x5015, text, sizeof text);  // 1.0E10
  EXPECT_STREQ(text, "1E+10");
  FloatValueText(0x0000, 0x7F80, text, sizeof text);
  EXPECT_STREQ(text, "INF");
  // The function reports by its return value: 0 means success, while 2 and 3 tell which of the two
  // texts was wrong.
  test::ExpectInCommaLocale([] {
    // Takes the locale from the environment; the separator is reloaded only after this, so that it
    // is read under the new locale.
    std::setlocale(LC_ALL, "");
    ReloadUserDecimalSeparator();
    char t[32];
    FloatValueText(0x0000, 0x3FC0, t, sizeof t);
    if (std::strcmp(t, "1,5") != 0) return 2;
    FloatValueText(0x0000, 0xC0A0, t, sizeof t);  // -5
    return std::strcmp(t, "-5") == 0 ? 0 : 3;
  });
}

// ---- Hints ----

struct Os {
  uint8_t model;
  // The version as hex digits, so 0x400 is OS 4.00.
  uint16_t os;
  uint8_t flags;
};
constexpr Os kGroupB{0x0A, 0x550, 0};
constexpr Os kGroupR{0x05, 0x520, 0x80};
constexpr Os kNoV3{0x02, 0x200, 0x80};
// This and the next entry lie on either side of OS 4.00: the operand that takes only F words has
// an empty hint here and "F:0~8191" there.
constexpr Os kGroupA300{0x03, 0x300, 0x80};
constexpr Os kGroupA400{0x04, 0x400, 0};

// Fetches one hint and expects the call to succeed even where the hint is empty, as for a line or
// an operand the box does not have. The filler shows up in the comparison if nothing is written.
std::string Hint(bool isFunction, bool special, bool d32, int code, int index, Os os) {
  char out[400];
  std::memset(out, '#', sizeof out);
  EXPECT_TRUE(
      GetPanoHintMsgEx(isFunction, special, d32, code, uint8_t(index), out, os.model, os.os, os.flags));
  return out;
}

// Puts a CR LF between lines but none after the last, the form in which the hints are expected.
std::string Join(std::initializer_list<const char*> lines) {
  std::string s;
  for (const char* l : lines) s += (s.empty() ? "" : "\r\n") + std::string(l);
  return s;
}

// The Chinese text is given as GBK bytes in escapes, so it does not depend on the encoding of the
// source.
const char* const k16Signed = "-32768~32767(16\xCE\xBB\xD5\xFD\xB8\xBA\xCA\xFD)";  // (16位正负数)
const char* const k32Signed = "-2147483648~2147483647(32\xCE\xBB\xD5\xFD\xB8\xBA\xCA\xFD)";  // (32位正负数)

TEST(Hints, Elements) {
  struct Case {
    const char* name;
    int kind;
    Os os;
    std::string hint;
  };
  const Case cases[] = {
      {"contact, group B", 3, kGroupB,
       Join({"X:0~255", "Y:0~255", "M:0~1911", "M:1912~2001", "S:0~999", "T:0~255", "C:0~255"})},
      {"NOT contact, group B", 4, kGroupB,
       Join({"X:0~255", "Y:0~255", "M:0~1911", "M:1912~2001", "S:0~999", "T:0~255", "C:0~255"})},
      {"edge contact", 5, kGroupB,
       Join({"X:0~255", "Y:0~255", "M:0~1911", "M:1912~2001(-SM*)", "S:0~999", "T:0~255", "C:0~255"})},
      {"coil", 7, kGroupB, Join({"Y:0~255", "M:0~1911", "M:1912~2001(-SM*)", "S:0~999"})},
      {"alternative coil", 9, kGroupB, "Y:0~255"},
      {"contact without V3.00 features", 3, kNoV3,
       Join({"X:0~159", "Y:0~159", "M:0~1399", "M:1912~2001", "S:0~999", "T:0~255", "C:0~255"})},
      {"contact, group R", 3, kGroupR,
       Join({"X:0~255", "Y:0~255", "M:0~767", "M:1912~2001", "S:0~271", "T:0~49,50~113,200~219",
             "C:0~63,200~215"})},
      {"line: no operand", 2, kGroupB, ""},
      {"no such element", 99, kGroupB, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Hint(false, false, false, c.kind, 0, c.os), c.hint) << c.name;
}

TEST(Hints, BoxOperands) {
  struct Case {
    const char* name;
    bool d32;
    int code;
    int index;
    Os os;
    std::string hint;
  };
  // Upper bounds leave room for the whole value. A 16-bit WX ends at 240 because 240 + 15 is 255,
  // a 32-bit one at 224 because 224 + 31 is 255, and a 32-bit R stops one register earlier, at
  // 3838. In kind 81 the literal is split before "10", since a hex escape would otherwise swallow
  // those digits.
  const Case cases[] = {
      {"indexable 16-bit source, group B", false, 8, 0, kGroupB,
       Join({"Index:RnV,RnZ(n=0~4167,4000~4167,5000~8071)", "Index:Pn,RPn,DPn,RPmPn,DPmPn(m,n=0~9)",
             "WX:0~240", "WY:0~240", "WM:0~1896", "WS:0~984", "T:0~255", "C:0~199", "R:0~3839", "R:3840~3903",
             "R:3904~3967", "R:4000~4167", "R:5000~8071(ROR)", "R:5000~8071", "D:0~4095", k16Signed})},
      {"indexable 32-bit source, group B", true, 8, 0, kGroupB,
       Join({"Index:RnV,RnZ(n=0~4166,4000~4166,5000~8070)", "Index:Pn,RPn,DPn,RPmPn,DPmPn(m,n=0~9)",
             "WX:0~224", "WY:0~224", "WM:0~1880", "WS:0~968", "T:0~254", "C:0~198,200~255", "R:0~3838",
             "R:3840~3902", "R:3904~3966", "R:4000~4166", "R:5000~8070(ROR)", "R:5000~8070", "D:0~4094",
             k32Signed})},
      {"indexable 16-bit source, group R", false, 8, 0, kGroupR,
       Join({"Index:RnV,RnZ(n=0~511,4000~4167,5000~5255)", "WX:0~240", "WY:0~240", "WM:0~752", "WS:0~256",
             "T:0~49,50~113,200~219", "C:0~63", "R:0~511", "R:3840~3903", "R:3904~3967", "R:4000~4167",
             "R:5000~5255(ROR)", "R:5000~5255", k16Signed})},
      {"indexable 16-bit source, group A below OS 4.00", false, 8, 0, kGroupA300,
       Join({"Index:RnV,RnZ(n=0~4167,5000~8071)", "WX:0~240", "WY:0~240", "WM:0~1896", "WS:0~984", "T:0~255",
             "C:0~199", "R:0~3839", "R:3840~3903", "R:3904~3967", "R:3968~4167", "R:5000~8071(ROR)",
             "R:5000~8071", "D:0~3071", k16Signed})},
      {"kind 18", false, 100, 2, kGroupB,
       Join({"R:0~3839", "R:5000~8071(ROR)", "R:5000~8071", "D:0~4095", "2~2048"})},
      {"kind 18 without V3.00 features loses its word ranges", false, 100, 2, kNoV3, "2~256"},
      {"kind 81: one clause a line", false, 90, 0, kGroupB,
       "50~990 mS\r\n(\xD0\xE8\xCE\xAA"
       "10\xB5\xC4\xB1\xB6\xCA\xFD)"},
      {"kind 134: a ';' without a blank stays", false, 73, 6, kGroupB, "(Yn+Zn<255;Yh+Zh<255)"},
      {"only F words: none in group A below OS 4.00", false, 160, 1, kGroupA300, ""},
      {"only F words in group A from OS 4.00", false, 160, 1, kGroupA400, "F:0~8191"},
      {"no such operand", false, 8, 5, kGroupB, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Hint(true, false, c.d32, c.code, c.index, c.os), c.hint) << c.name;
}

TEST(Hints, KindsWithoutHint) {
  // BuildOperandHint takes no model or version, so they are set here, with the values of kGroupB.
  SetLadSysPara(0, 0x0A, 0x550, 0);
  HintText hint;
  BuildOperandHint(36, false, false, false, hint);
  EXPECT_STREQ(hint.text, "");
  BuildOperandHint(0xFFFF, false, false, false, hint);
  EXPECT_STREQ(hint.text, "");
}

TEST(Hints, EveryHintFitsItsBuffer) {
  // The last two entries are further model and version pairs beyond the named groups, to widen the
  // search for the longest hint.
  const Os groups[] = {kGroupB, kGroupR, kNoV3, kGroupA300, kGroupA400, {0x05, 0x500, 0}, {0x13, 0, 0}};
  size_t longest = 0;
  for (const Os& os : groups)
    for (int special = 0; special < 2; ++special)
      for (int code = 0; code < (special ? 13 : 221); ++code)
        for (int d32 = 0; d32 < 2; ++d32)
          for (int index = 0; index < 16; ++index)
            longest = std::max(longest, Hint(true, special, d32, code, index, os).size());
  // A hint that reached the buffer's end would have been cut.
  EXPECT_LT(longest, size_t(kHintBytes - 1));
}

}  // namespace
}  // namespace quillcore
