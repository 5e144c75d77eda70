// Texts, counters, interrupts, checks, retentive outputs and capture inputs
// of the point definitions, on plain blocks.
#include <gtest/gtest.h>

#include <array>

#include "platform/Gbk.h"
#include "platform/StringList.h"
#include "platform/StringTable.h"
#include "support/TestBlocks.h"
#include "tviocfg/IoPoints.h"

namespace {

// GetXDefPoint hides that the definition bytes lie in two runs: the checks below find X3 at 211
// but X10 at 158, so a plain offset from 208 is wrong from X8 on. The result is dereferenced
// unchecked, so n must be an input that has a byte, 0 to 15.
void SetX(Block& b, int n, unsigned char value) { *GetXDefPoint(b.data(), n) = value; }

std::string Utf8(const std::optional<AnsiString>& s) { return s ? GbkToUtf8(*s) : "<none>"; }

std::vector<std::string> Utf8(const std::vector<AnsiString>& items) {
  std::vector<std::string> out;
  for (const AnsiString& s : items) out.push_back(GbkToUtf8(s));
  return out;
}

TEST(DefinitionTexts, OneRowPerByteClass) {
  struct Case {
    unsigned char b;
    int n;
    const char* want;
  };
  // A set top bit means interrupt: the number comes from n and the edge from the low two bits,
  // where 3 has no text. Otherwise bits 3 to 5 hold the counter and the rest the role, so 0x15 is
  // 2*8+5, HSC2 UP, and 0x79 is 0x40+7*8+1, HSC7 PLS. 0 and 0xFF both read as undefined.
  const Case cases[] = {
      {0x00, 3, "未定义"},         {0xFF, 3, "未定义"},   {0x80, 5, "INT5,正缘"}, {0x81, 5, "INT5,负缘"},
      {0x82, 12, "INT12,正,负缘"}, {0x83, 5, "<none>"},   {0x07, 0, "<none>"},    {0x08, 0, "<none>"},
      {0x11, 2, "HSC2,A相"},       {0x12, 2, "HSC2,B相"}, {0x13, 2, "HSC2,MSK"},  {0x14, 2, "HSC2,CLR"},
      {0x15, 2, "HSC2,UP"},        {0x16, 2, "HSC2,DN"},  {0x51, 2, "HSC2,PLS"},  {0x52, 2, "HSC2,DIR"},
      {0x79, 0, "HSC7,PLS"},       {0x47, 0, "<none>"},   {0x40, 0, "<none>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8(XDefText(c.b, c.n)), c.want) << int(c.b);

  // Every role code of the table gives its text with the counter.
  const std::pair<unsigned char, const char*> roles[] = {
      {0x41, "HSC%d,PLS"}, {0x42, "HSC%d,DIR"}, {1, "HSC%d,A相"}, {2, "HSC%d,B相"},
      {3, "HSC%d,MSK"},    {4, "HSC%d,CLR"},    {5, "HSC%d,UP"},  {6, "HSC%d,DN"}};
  // The input number stays 0 throughout, so the counter in the text can come only from the byte: n
  // = 2 with code 0x41 gives 0x51, HSC2 PLS.
  for (const auto& [code, format] : roles)
    for (int n = 0; n < 8; ++n)
      EXPECT_EQ(Utf8(XDefText((unsigned char)(n * 8 + code), 0)), Format(format, n)) << int(code) << n;
}

TEST(DefinitionTexts, OutputsByPairUse) {
  struct Case {
    unsigned char b;
    int n;
    const char* want;
  };
  // One byte serves two outputs, and n / 2 picks the pulse output: byte 1 with n = 4 is the even
  // half of PSO2, UP, and n = 5 is DN. Code 4 uses the even output alone, so its partner reads as
  // undefined. Output 8 has no text even with a valid code.
  const Case cases[] = {
      {0xFF, 0, "未定义"}, {0xFF, 1, "未定义"}, {0, 2, "PSO1,PLS"}, {0, 3, "PSO1,DIR"},  {1, 4, "PSO2,UP"},
      {1, 5, "PSO2,DN"},   {3, 6, "PSO3,A"},    {3, 7, "PSO3,B"},   {4, 0, "PSO0,PLS"},  {4, 1, "未定义"},
      {2, 0, "<none>"},    {2, 1, "<none>"},    {5, 0, "<none>"},   {0x80, 1, "<none>"}, {0, 8, "<none>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8(YDefText(c.b, c.n)), c.want) << int(c.b) << " " << c.n;
}

TEST(DefinitionTexts, BufferFunctionsClearTheTextWhenThereIsNone) {
  Block b = FreeBlock();
  b[36] = 4;  // PSO0: PLS on Y0 only
  SetX(b, 9, 0x83);
  // The buffer starts filled so that a function which merely returned false without clearing it
  // would be caught.
  char buf[kDefTextSize] = "left over";
  EXPECT_TRUE(GetYDefListStr(b.data(), buf, 0));
  EXPECT_EQ(GbkToUtf8(buf), "PSO0,PLS");
  EXPECT_TRUE(GetYDefListStr(b.data(), buf, 1));
  EXPECT_EQ(GbkToUtf8(buf), "未定义");
  EXPECT_FALSE(GetXDefListStr(b.data(), buf, 9));
  EXPECT_STREQ(buf, "");
  // X15 is the last input with a byte. Its success puts text back into the buffer, so the empty
  // string after X16 shows a fresh clear.
  EXPECT_TRUE(GetXDefListStr(b.data(), buf, 15));
  EXPECT_FALSE(GetXDefListStr(b.data(), buf, 16));
  EXPECT_STREQ(buf, "");
  EXPECT_FALSE(GetYDefListStr(b.data(), buf, 8));
}

TEST(CounterKinds, TheFirstByteOfTheCounterDecides) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, unsigned char>> inputs;
    // count limits how many inputs are scanned from X0; n is the counter searched for.
    int count, n;
    unsigned char want;
  };
  // The scan stops at the first byte that belongs to counter n and has a role. Roles 1 to 4 give
  // kind 1, 5 and 6 give 2, and the 0x40 roles give 3. CLR is role 4, so 0x14 on X1 decides for
  // A/B before the UP on X2 is seen. A count of 17 exceeds the 16 bytes and returns 255 instead of
  // a kind.
  const Case cases[] = {
      {"none", {}, 16, 2, 0},
      {"A/B", {{0, 0x11}, {1, 0x12}}, 16, 2, 1},
      {"U/D", {{2, 0x2D}, {3, 0x2E}}, 16, 5, 2},
      {"P/R", {{4, 0x51}, {5, 0x52}}, 16, 2, 3},
      {"U/D with CLR first reads as A/B", {{1, 0x14}, {2, 0x15}, {3, 0x16}}, 16, 2, 1},
      {"other counters and interrupts skipped", {{0, 0x19}, {1, 0x80}, {2, 0x15}}, 16, 2, 2},
      {"a byte without role skipped", {{0, 0x17}, {1, 0x10}, {9, 0x52}}, 16, 2, 3},
      {"inputs beyond count not read", {{9, 0x52}}, 8, 2, 0},
      {"count past the bytes", {}, 17, 2, 255},
  };
  for (const Case& c : cases) {
    Block b = FreeBlock();
    for (const auto& [input, value] : c.inputs) SetX(b, input, value);
    EXPECT_EQ(GetHSCTMode(b.data(), c.count, c.n), c.want) << c.what;
  }
}

TEST(CounterInputs, FindSetAndClear) {
  Block b = FreeBlock();
  SetX(b, 3, 0x15);  // HSC2 UP
  // A second input with the same byte tells "first match" from "all matches" in the searches and
  // the clear below.
  SetX(b, 6, 0x15);
  EXPECT_EQ(GetXDefHSCT(b.data(), 16, 2, 0, ckUD), 3);
  // The count is exclusive: 3 covers X0 to X2, so the UP on X3 is out of reach.
  EXPECT_EQ(GetXDefHSCT(b.data(), 3, 2, 0, ckUD), -1);
  EXPECT_EQ(GetXDefHSCT(b.data(), 16, 2, 1, ckUD), -1);
  // SetHSCStr turns the same search into an input name, with an empty string where the search
  // finds nothing.
  EXPECT_EQ(SetHSCStr(b.data(), 16, 2, ckUD, 0), "X3");
  EXPECT_EQ(SetHSCStr(b.data(), 16, 2, ckUD, 1), "");
  // A kind outside the table names no input, though its value equals a free byte.
  b[208] = 0;
  EXPECT_EQ(GetXDefHSCT(b.data(), 16, 0, 0, ckNone), -1);
  // The fill value 0x77 occurs nowhere else in the block, so a wrongly matched X0 would show at
  // once.
  EXPECT_FALSE(ClearXDefHSCT(b.data(), 16, 0, 0, ckNone, 0x77));
  EXPECT_EQ(b[208], 0);

  // Role 1 of the U/D kind is DN, code 6, so the byte for HSC2 is 2*8+6 = 0x16.
  EXPECT_TRUE(SetXDefHSCT(b.data(), 16, "X10", 2, 1, ckUD));
  EXPECT_EQ(b[158], 0x16);
  // The snapshot proves that a refused set, for an input beyond the count or a name that is no
  // input, changes no byte at all.
  const Block before = b;
  EXPECT_FALSE(SetXDefHSCT(b.data(), 8, "X10", 2, 1, ckUD));
  EXPECT_FALSE(SetXDefHSCT(b.data(), 16, "Y1", 2, 1, ckUD));
  EXPECT_EQ(b, before);

  EXPECT_TRUE(ClearXDefHSCT(b.data(), 16, 2, 0, ckUD, 0xFF));
  EXPECT_EQ(b[211], 0xFF);
  EXPECT_EQ(b[214], 0x15);  // only the first one

  SetX(b, 12, 0x17);  // HSC2 without a role
  SetX(b, 13, 0x82);  // interrupt
  SetX(b, 14, 0x1D);  // HSC3
  // Unlike ClearXDefHSCT, this goes by the counter number alone: it frees UP on X6, DN on X10 and
  // even the byte without a role on X12, and leaves the interrupt and HSC3.
  ClearHSCTDefBytes(b.data(), 16, 2, 0xFF);
  for (int i : {6, 10, 12}) EXPECT_EQ(*GetXDefPoint(b.data(), i), 0xFF) << i;
  EXPECT_EQ(*GetXDefPoint(b.data(), 13), 0x82);
  EXPECT_EQ(*GetXDefPoint(b.data(), 14), 0x1D);
}

TEST(CounterBoxes, ItemListsByGenerationKindAndRole) {
  Block b = FreeBlock();
  struct Case {
    const char* what;
    unsigned char generation;
    bool hardware;
    int n;
    unsigned char kind;
    int role;
    std::vector<std::string> want;
    bool enabled;
  };
  // Each expected list opens with an empty entry, ahead of the inputs.
  std::vector<std::string> even{""}, odd{""}, all8{""};
  for (int i = 0; i < 16; i += 2) even.push_back("X" + std::to_string(i));
  for (int i = 1; i < 16; i += 2) odd.push_back("X" + std::to_string(i));
  for (int i = 0; i < 8; ++i) all8.push_back("X" + std::to_string(i));
  // Software A/B offers even inputs for A and odd ones for B, with the B box disabled. Hardware
  // counters have fixed inputs, and the generation matters: the first U/D input of HSC2 is X8
  // alone for 19, while 20 adds X4 and X5.
  const Case cases[] = {
      {"19 software A", 19, false, 5, ckAB, 0, even, true},
      {"19 software B", 19, false, 5, ckAB, 1, odd, false},
      {"20 hardware U/D first", 20, true, 2, ckUD, 0, {"", "X8", "X4", "X5"}, true},
      {"4 hardware P/R first", 4, true, 1, ckPR, 0, {"", "X4", "X1"}, true},
      {"5 hardware P/R first", 5, true, 3, ckPR, 0, {"", "X12", "X5"}, true},
      {"20 hardware A/B first", 20, true, 2, ckAB, 0, {"", "X8"}, true},
      {"20 hardware U/D CLR", 20, true, 2, ckUD, 3, {"", "X11"}, true},
      {"19 hardware U/D first", 19, true, 2, ckUD, 0, {"", "X8"}, true},
      {"3 software MSK", 3, false, 2, ckAB, 2, all8, true},
      {"10 lists nothing", 10, true, 2, ckUD, 0, {""}, true},
      {"10 B still disabled", 10, false, 2, ckAB, 1, {""}, false},
  };
  for (const Case& c : cases) {
    const int count = c.generation == 3 ? 8 : 16;
    const HscBoxContent box = HscBoxItems(c.generation, b.data(), count, c.hardware, c.n, c.kind, c.role);
    EXPECT_EQ(Utf8(box.items), c.want) << c.what;
    EXPECT_EQ(box.enabled, c.enabled) << c.what;
    EXPECT_EQ(box.current, "") << c.what;
  }
  // Set only after the loop, because the cases above expect no current input. 0x2E is 5*8+6.
  SetX(b, 5, 0x2E);  // HSC5 DN
  EXPECT_EQ(HscBoxItems(19, b.data(), 16, false, 5, ckUD, 1).current, "X5");
}

TEST(CounterBoxes, ParameterListsWithoutCaller) {
  TStringList items;
  items.Add("old");
  // The old entry must vanish, since the call replaces the list. GetText ends each entry with a
  // line break, so the leading break is the empty entry.
  GetHSCTParas(16, true, 2, 3, &items);
  EXPECT_EQ(items.GetText(), "\r\nX11\r\n");
  GetHSCTParas(3, false, 2, 3, &items);
  EXPECT_EQ(items.GetText(), "\r\nX0\r\nX1\r\nX2\r\n");
  // Only inputs below the first argument are listed: with 6, the odd ones end at X5.
  GetABParas(6, 1, &items);
  EXPECT_EQ(items.GetText(), "\r\nX1\r\nX3\r\nX5\r\n");
}

TEST(Interrupts, NeverOverACounterInput) {
  Block b = FreeBlock();
  SetX(b, 2, 0x14);  // HSC2 CLR
  SetX(b, 3, 0);
  SetX(b, 4, 0x81);
  const Block before = b;
  // Refused because X2 already serves a counter; X16 is refused because it has no byte.
  EXPECT_FALSE(SetXIntDefByte(b.data(), 2, 1));
  EXPECT_FALSE(SetXIntDefByte(b.data(), 16, 1));
  EXPECT_EQ(b, before);
  // The byte written is 0x80 plus the edge, here 0x82. Both free values, 0 on X3 and 0xFF on X5,
  // and an existing interrupt on X4 may be overwritten.
  EXPECT_TRUE(SetXIntDefByte(b.data(), 3, 2));
  EXPECT_EQ(b[211], 0x82);
  EXPECT_TRUE(SetXIntDefByte(b.data(), 4, 0));
  EXPECT_EQ(b[212], 0x80);
  EXPECT_TRUE(SetXIntDefByte(b.data(), 5, 1));
  EXPECT_EQ(b[213], 0x81);

  EXPECT_EQ(XIntState(b.data(), 3).edge, 2);
  EXPECT_TRUE(XIntState(b.data(), 3).interrupt);
  EXPECT_FALSE(XIntState(b.data(), 2).interrupt);
  EXPECT_FALSE(XIntState(b.data(), 6).interrupt);  // 255 is free, not an interrupt
  EXPECT_FALSE(XIntState(b.data(), 16).hasByte);

  // True means only that the input has a byte, not that anything was cleared.
  EXPECT_TRUE(ClearIntDefByte(b.data(), 2, 0xFF));  // a counter input is left alone
  EXPECT_EQ(b[210], 0x14);
  EXPECT_TRUE(ClearIntDefByte(b.data(), 3, 0xFF));
  EXPECT_EQ(b[211], 0xFF);
  EXPECT_FALSE(ClearIntDefByte(b.data(), -1, 0xFF));
}

TEST(ResourceChecks, FreeInUseOrNoInput) {
  Block b = FreeBlock();
  SetX(b, 3, 0x80);
  SetX(b, 8, 0);
  struct Case {
    const char* text;
    int count;
    InputCheck single, pair;
  };
  // The pair check covers the named input and the next one, so X7 with a count of 8 fails for want
  // of X8. A count of 17 does not make X16 usable, as there is no byte behind it.
  const Case cases[] = {
      {"X15", 16, InputCheck::Free, InputCheck::NoInput},  // X16 does not exist
      {"X2", 16, InputCheck::Free, InputCheck::InUse},     // X3 is an interrupt
      {"X3", 16, InputCheck::InUse, InputCheck::InUse},
      {"X8", 16, InputCheck::Free, InputCheck::Free},  // 0 is free too
      {"X7", 8, InputCheck::Free, InputCheck::NoInput},
      {"X16", 17, InputCheck::NoInput, InputCheck::NoInput},
      {"M3", 16, InputCheck::NoInput, InputCheck::NoInput},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckInput(b.data(), c.count, c.text), c.single) << c.text;
    EXPECT_EQ(CheckInputPair(b.data(), c.count, c.text), c.pair) << c.text;
  }
}

TEST(UsageRows, InputsSeparatorAndOutputs) {
  Block b = FreeBlock();
  SetX(b, 1, 0x80);
  b[36] = 0;
  const auto rows = XYDefRows(b.data(), 2, 3);
  // Stops here on a wrong size, because the loop below indexes want by the row number.
  ASSERT_EQ(rows.size(), 6u);
  const std::pair<const char*, const char*> want[] = {
      {"X0", "未定义"},   {"X1", "INT1,正缘"}, {"----------------------", ""},
      {"Y0", "PSO0,PLS"}, {"Y1", "PSO0,DIR"},  {"Y2", "未定义"}};
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].caption, want[i].first);
    EXPECT_EQ(GbkToUtf8(rows[i].text), want[i].second);
  }
}

TEST(RetentiveAndCapture, BitsOfTheirBytes) {
  Block b{};
  SetLatchCoilBit(b.data(), 0, true);
  // Output n is bit n % 8 of byte 176 + n / 8, so 255 is the top bit of 207. Output 256 would land
  // in 208, the definition byte of X0, hence the check that it stays zero.
  SetLatchCoilBit(b.data(), 255, true);
  SetLatchCoilBit(b.data(), 256, true);  // no such output
  EXPECT_EQ(b[176], 0x01);
  EXPECT_EQ(b[207], 0x80);
  EXPECT_EQ(b[208], 0x00);
  EXPECT_TRUE(LatchCoilBit(b.data(), 255));
  EXPECT_FALSE(LatchCoilBit(b.data(), 256));
  SetLatchCoilBit(b.data(), 255, false);
  EXPECT_EQ(b[207], 0x00);

  // The capture bits are inverted: a set bit means no capture. With 0x04 in group 2, input bit 2
  // reads false and bit 3 true.
  b[240] = 0x04;
  EXPECT_EQ(XFiltCapture(b.data(), 2, 2), false);
  EXPECT_EQ(XFiltCapture(b.data(), 2, 3), true);
  // A group or bit that does not exist gives nullopt, which callers must keep apart from false.
  EXPECT_EQ(XFiltCapture(b.data(), 5, 0), std::nullopt);
  EXPECT_EQ(XFiltCapture(b.data(), 0, 8), std::nullopt);
  // Turning capture on clears bit 2 and turning it off sets bit 7, so 0x04 becomes 0x80.
  EXPECT_TRUE(SetXFiltDef(b.data(), 2, 2, true));
  EXPECT_TRUE(SetXFiltDef(b.data(), 2, 7, false));
  EXPECT_EQ(b[240], 0x80);
  EXPECT_FALSE(SetXFiltDef(b.data(), 5, 0, false));
  EXPECT_FALSE(SetXFiltDef(b.data(), 0, -1, false));
  EXPECT_EQ(b[243], 0);
}

}  // namespace
