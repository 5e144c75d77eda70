// Operand texts, code words and element addresses of the status and link tables.
#include "model/OperandHelpers.h"

#include <gtest/gtest.h>

#include <string>

#include "tvutil/OperandRef.h"

namespace {

// The areas follow one another: X from 0, Y from 256, TD from 512, CD from 768, S from 1064, M
// from 2064. The printed number is the address less its area's first one, so 4065 gives 4065 -
// 2064 = 2001.
TEST(OperandHelpers, BitAddressesPrintInTheirAreas) {
  struct Case {
    uint16_t addr;
    const char* want;  // null: refused
  };
  const Case cases[] = {
      {0, "X0000"},    {255, "X0255"},  {256, "Y0000"},  {767, "TD255"},  {768, "CD000"},
      {1023, "CD255"}, {1024, nullptr}, {1030, nullptr}, {1063, nullptr}, {1064, "S0000"},
      {2063, "S0999"}, {2064, "M0000"}, {4065, "M2001"}, {4066, nullptr}, {0xFFFF, nullptr},
  };
  for (const Case& c : cases) {
    char text[16] = {};
    EXPECT_EQ(BitAddrToStr(text, c.addr), c.want != nullptr) << c.addr;
    if (c.want != nullptr) {
      EXPECT_STREQ(text, c.want) << c.addr;
    }
  }
}

// Registers start at 4096, behind the bit areas. D is split: D3071 lies at 15239 but D3072 at
// 15808, with TV, CV and C32 between them. Each C32 takes two cells, so number 255 is at 15696 + 2
// x 55 = 15806.
TEST(OperandHelpers, ElementAddressesOfEveryKind) {
  struct Case {
    unsigned char type;
    uint32_t number;
    int want;  // -1: no address
  };
  // The last case needs the range checked on the full number: 0x10000 cut to sixteen bits would
  // pass for F0.
  const Case cases[] = {
      {otX, 7, 7},           {otWX, 16, 16},         {otDWY, 8, 264},     {otTC, 5, 517},
      {otTW, 16, 528},       {otCC, 5, 773},         {otS, 998, 2062},    {otWS, 8, 1072},
      {otM, 0, 2064},        {otM2, 2001, 4065},     {otDWM, 16, 2080},   {otR, 0, 4096},
      {otR3968, 4165, 8261}, {otR5000, 8071, 12167}, {otDR, 5000, 9096},  {otD, 0, 12168},
      {otD, 3071, 15239},    {otD, 3072, 15808},     {otDD, 4095, 16831}, {otF, 0, 16832},
      {otDF, 8191, 25023},   {otTV, 255, 15495},     {otCV, 199, 15695},  {otC32, 200, 15696},
      {otC32, 255, 15806},   {otConst, 1, -1},       {otTR, 1, -1},       {otRV, 5, -1},
      {otF, 0x10000, -1},
  };
  for (const Case& c : cases) {
    // No case wants 0xAAAA, so a call that returns true without storing an address fails below.
    uint16_t addr = 0xAAAA;
    EXPECT_EQ(TypeToElementAddr(addr, c.type, c.number), c.want >= 0) << int(c.type) << " " << c.number;
    if (c.want >= 0) {
      EXPECT_EQ(addr, c.want) << int(c.type) << " " << c.number;
    }
  }
}

// A window starts at a multiple of eight: X13 gives 8. Near the end of an area it starts eight
// lower and reports clipped: X255 rounds down to 248 but starts at 240, S998 goes from 992 to 984,
// while S991 is still unclipped at 984.
TEST(OperandHelpers, BlockWindowsStayInsideTheirArea) {
  struct Case {
    uint16_t addr;
    unsigned char type;
    uint32_t number, start;
    bool clipped;
  };
  const Case cases[] = {
      {13, otX, 13, 8, false},
      {255, otX, 255, 240, true},
      {511, otY, 255, 240, true},
      {700, otTC, 188, 184, false},
      {1064 + 998, otS, 998, 984, true},
      {1064 + 991, otS, 991, 984, false},
      {2064 + 2001, otM2, 2001, 1992, true},
      {2064 + 10, otM, 10, 8, false},
  };
  for (const Case& c : cases) {
    unsigned char type = 0;
    uint32_t number = 0, start = 0;
    // Starts as the opposite of the wanted value, so a flag left unwritten is caught.
    bool clipped = !c.clipped;
    ASSERT_TRUE(BitAddrToBlock(c.addr, type, number, start, clipped)) << c.addr;
    EXPECT_EQ(type, c.type) << c.addr;
    EXPECT_EQ(number, c.number) << c.addr;
    EXPECT_EQ(start, c.start) << c.addr;
    EXPECT_EQ(clipped, c.clipped) << c.addr;
  }
  unsigned char type = 0;
  uint32_t number = 0, start = 0;
  bool clipped = false;
  EXPECT_FALSE(BitAddrToBlock(1062, type, number, start, clipped)) << "1024-1063 hold no bits";
  EXPECT_FALSE(BitAddrToBlock(4066, type, number, start, clipped));
}

TEST(OperandHelpers, OperandWordsPrintConstantsRegistersAndIndexedForms) {
  char text[16] = {};
  ASSERT_TRUE(OperandWordToStr(text, true, false, 0xFFFF));
  EXPECT_STREQ(text, "-1");
  ASSERT_TRUE(OperandWordToStr(text, true, true, 0xFFFF));
  EXPECT_STREQ(text, "65535");
  constexpr uint16_t kR100 = 2760;  // the register word of R100
  ASSERT_TRUE(OperandWordToStr(text, false, false, kR100));
  EXPECT_STREQ(text, "R100");
  // Bits 15 and 14 choose the index, 10 for V and 11 for Z, and the rest is the register word:
  // 0x8AC8 is R100's 0x0AC8 with V.
  ASSERT_TRUE(OperandWordToStr(text, false, false, 0x8000 | kR100));
  EXPECT_STREQ(text, "R100V");
  ASSERT_TRUE(OperandWordToStr(text, false, false, 0xC000 | kR100));
  EXPECT_STREQ(text, "R100Z");
  ASSERT_TRUE(OperandWordToStr(text, false, false, 16584));
  EXPECT_STREQ(text, "D100") << "top bits 01 are no index";
  EXPECT_FALSE(OperandWordToStr(text, false, false, 0xFFFF)) << "no register, not an indexed one";
}

// A word made of bits starts at a multiple of eight and its sixteen bits must fit the area: I0240
// ends at 255, I0248 would end at 263. In the same way A1896 ends at 1911 and A1904 is refused.
TEST(OperandHelpers, DecimalLinkTexts) {
  struct Case {
    const char* text;
    unsigned char type;  // 0: refused
    uint32_t number;
  };
  const Case cases[] = {
      {"X0001", otX, 1},    {"Y0255", otY, 255},      {"Y0256", 0, 0},          {"TD005", otTC, 5},
      {"TR255", otTV, 255}, {"CD010", otCC, 10},      {"CR199", otCV, 199},     {"CR200", otC32, 200},
      {"CR256", 0, 0},      {"M1911", otM, 1911},     {"M1950", otM2, 1950},    {"M2002", 0, 0},
      {"S0999", otS, 999},  {"S1000", 0, 0},          {"I0240", otWX, 240},     {"I0248", 0, 0},
      {"O0012", 0, 0},      {"A1896", otWM, 1896},    {"A1904", 0, 0},          {"F0984", otWS, 984},
      {"R3839", otR, 3839}, {"R3840", otR3840, 3840}, {"R3904", otR3904, 3904}, {"R4167", otR3968, 4167},
      {"R4168", 0, 0},      {"R5000", otR5000, 5000}, {"D4095", otD, 4095},     {"D4096", 0, 0},
      {"X001", 0, 0},       {"X00001", 0, 0},         {"x0001", 0, 0},          {"X00A1", 0, 0},
      {"Q0001", 0, 0},
  };
  for (const Case& c : cases) {
    unsigned char type = 0;
    uint32_t number = 0;
    // Starts true and is checked before refused cases are skipped, so a refused text must clear it
    // too.
    bool doubleWord = true;
    EXPECT_EQ(LinkStrToTypeV3(c.text, type, number, doubleWord), c.type != 0) << c.text;
    EXPECT_FALSE(doubleWord) << c.text;
    if (c.type == 0) continue;
    EXPECT_EQ(type, c.type) << c.text;
    EXPECT_EQ(number, c.number) << c.text;
  }
}

// One code character, then four hex digits of either case. Codes for words of bits count in
// eights, so 8001E is 30 x 8 = 240; the code | counts from 200, so 0037 is 200 + 55 = 255.
TEST(OperandHelpers, CodedLinkTexts) {
  struct Case {
    const char* text;
    unsigned char type;  // 0: refused
    uint32_t number;
    bool doubleWord;
  };
  // The double-word flag does not follow from the type: p gives otDWX with false, u gives otDWY
  // with true. The last accepted text uses an octal escape because that ends after three digits; a
  // hex escape would swallow the digits behind it.
  const Case cases[] = {
      {"~1388", otR5000, 5000, true}, {">0064", otR, 100, false},  {">1048", 0, 0, false},
      {">1F88", 0, 0, false},         {"8001E", otTW, 240, false}, {"8001F", 0, 0, false},
      {"0001e", otWX, 240, false},    {"4001E", otWX, 240, false}, {"700FA", otWM, 2000, false},
      {"6007B", otWS, 984, false},    {";00FF", otTV, 255, false}, {"<00C8", 0, 0, false},
      {"p001C", otDWX, 224, false},   {"u0001", otDWY, 8, true},   {"w00F8", otDWM, 1984, true},
      {"v0079", otDWS, 968, true},    {"|0037", otC32, 255, true}, {"|0038", 0, 0, false},
      {"=0FFF", otD, 4095, false},    {"}0000", otD, 0, true},     {"?1FFF", otF, 8191, false},
      {"\1770001", otF, 1, true},  // code 0x7F
      {"A0001", 0, 0, false},         {"~13G8", 0, 0, false},      {"~138", 0, 0, false},
  };
  for (const Case& c : cases) {
    unsigned char type = 0;
    uint32_t number = 0;
    bool doubleWord = false;
    EXPECT_EQ(LinkStrToTypeV4(c.text, type, number, doubleWord), c.type != 0) << c.text;
    if (c.type == 0) continue;
    EXPECT_EQ(type, c.type) << c.text;
    EXPECT_EQ(number, c.number) << c.text;
    EXPECT_EQ(doubleWord, c.doubleWord) << c.text;
  }
  unsigned char type = 0;
  uint32_t number = 0;
  bool doubleWord = false;
  // The version picks the parser: decimal texts are still read at 0x3F0 and refused at 0x400.
  EXPECT_TRUE(LinkStrToTypeByOS("X0001", type, number, doubleWord, 0x3F0));
  EXPECT_FALSE(LinkStrToTypeByOS("X0001", type, number, doubleWord, 0x400));
  EXPECT_TRUE(LinkStrToTypeByOS("~1388", type, number, doubleWord, 0x400));
}

TEST(OperandHelpers, NextReferenceGoesTheOtherWay) {
  char local[16] = {}, package[16] = {};
  // The flag has opposite senses in the two functions, so false here pairs with true there. Only
  // their agreement is checked, not which neighbour of M10 comes out.
  ASSERT_TRUE(GetNextRefLocal("M10", local, false));
  ASSERT_TRUE(GetNextRef("M10", package, true));
  EXPECT_STREQ(local, package);
  ASSERT_TRUE(GetNextRefLocal("M10", local, true));
  ASSERT_TRUE(GetNextRef("M10", package, false));
  EXPECT_STREQ(local, package);
}

}  // namespace
