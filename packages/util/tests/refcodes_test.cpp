/*
 * Checks, through tables of boundary values, how 16-bit reference codes convert to and from an
 * element type with a number, and to and from text. Four code layouts are covered (DRef, RRef,
 * DocRef and RegRef). Each has its decoder run through one shared checking loop and its encoder
 * tried on types it accepts and types it refuses. The later tests cover link modes, the link text
 * forms, the flash register codes, the length limits of data tables, and the packing of status
 * entries into words. No test depends on another, so they can run in any order.
 */
#include "tvutil/RefCodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tvutil/OperandRef.h"

namespace {

// One row of a decoder table. When ok is false the code must be refused, and type and number are
// only fillers that are not compared.
struct DecodeCase {
  unsigned ref;
  bool ok;
  unsigned char type;
  uint32_t number;
};

using DecodeFn = bool (*)(unsigned short, unsigned char&, uint32_t&);

// Taking the decoder as a function pointer lets the same loop serve all four layouts. The number
// starts at 0xEEEE, a value that no table expects, so a decoder that returns true without writing
// the number fails the row.
void CheckDecodes(DecodeFn decode, const char* name, std::initializer_list<DecodeCase> cases) {
  for (const DecodeCase& c : cases) {
    unsigned char type = 0xEE;
    uint32_t number = 0xEEEE;
    EXPECT_EQ(decode((unsigned short)c.ref, type, number), c.ok) << name << " " << c.ref;
    // After a refusal the outputs are not looked at, so these tables promise nothing about what a
    // failed decode leaves in them.
    if (c.ok) {
      EXPECT_EQ(type, c.type) << name << " " << c.ref;
      EXPECT_EQ(number, c.number) << name << " " << c.ref;
    }
  }
}

// Rows sit on the first and last code of an area where they can, because an off-by-one base shows
// up there. The number is the code minus the start of its area: 600 - 512 = 88 for otTC. Some
// areas change type partway without changing base: 800 - 768 = 32 is otCC, while 978 - 768 = 210
// is otC32. Codes from 4096 up are refused.
TEST(DRef, DecodesEveryArea) {
  CheckDecodes(
      DRefToType, "DRef",
      {{0, true, otX, 0},        {255, true, otX, 255},    {256, true, otY, 0},    {600, true, otTC, 88},
       {978, true, otC32, 210},  {800, true, otCC, 32},    {1024, true, otTR, 0},  {1063, true, otTR, 39},
       {1064, true, otS, 0},     {2063, true, otS, 999},   {2064, true, otM, 0},   {3976, true, otM2, 1912},
       {4065, true, otM2, 2001}, {4066, true, otSO, 0},    {4091, true, otSO, 25}, {4092, true, otFO, 0},
       {4094, true, otFO, 2},    {4095, true, otNoBit, 0}, {4096, false, 0, 0},    {65535, false, 0, 0}});
}

// The encoder accepts fewer types than the decoder produces. For an accepted type it adds the base
// of the area, so otC32 210 becomes 768 + 210 = 978.
TEST(DRef, EncodesAndRoundTripsText) {
  unsigned short ref = 0;
  EXPECT_TRUE(TypeToDRef(otC32, 210, ref));
  EXPECT_EQ(ref, 978);
  // The first four types do come out of DRefToType, yet they cannot be turned back into a code.
  // That is why the round trip below has to be conditional.
  for (unsigned char t : {otTR, otSO, otFO, otNoBit, otD, otWX, otConst}) EXPECT_FALSE(TypeToDRef(t, 1, ref));
  // Every DRef that decodes to an encodable element encodes back to itself.
  for (unsigned r = 0; r < 4096; ++r) {
    unsigned char t;
    uint32_t n;
    // ASSERT rather than EXPECT, because t and n have no starting value and must not be used after
    // a failed decode.
    ASSERT_TRUE(DRefToType((unsigned short)r, t, n)) << r;
    unsigned short back;
    // Codes whose type the encoder refuses are passed over, for example 1025, which lies in the
    // otTR area.
    if (TypeToDRef(t, n, back)) {
      EXPECT_EQ(back, r);
    }
  }
  // The junk text proves that code 4095, which decodes to otNoBit, succeeds and really writes an
  // empty string.
  char out[16] = "junk";
  EXPECT_TRUE(DRefToStr(out, 4095));
  EXPECT_STREQ(out, "");
  EXPECT_FALSE(DRefToStr(out, 4096));
  EXPECT_TRUE(DRefToStr(out, 3976));
  EXPECT_STREQ(out, "M1912");
  EXPECT_TRUE(StrToDRef("C210", ref));
  EXPECT_EQ(ref, 978);
  // Neither text has a code here: D is not a DRef area, and X ends at 255. If X256 were let
  // through, it would land on 256, which is the code of otY 0.
  EXPECT_FALSE(StrToDRef("D5", ref));
  EXPECT_FALSE(StrToDRef("X256", ref));
}

// Areas differ in how many codes one element takes. Plain registers take two, and the odd code
// rounds down: 911 gives 3840 + (911 - 256) / 2 = 4167. From 1824 each otC32 takes four: 200 +
// (2047 - 1824) / 4 = 255. The otWS area takes one code for every 8 numbers: (2304 - 2181) * 8 =
// 984. Above 0x8000 the top two bits choose otRZ or otRV and the rest is the register number,
// which must still exist, so 4500 is refused.
TEST(RRef, DecodesEveryArea) {
  CheckDecodes(RRefToType, "RRef",
               {{0, true, otConst, 0},
                {255, true, otConst, 255},
                {256, true, otR3840, 3840},
                {384, true, otR3904, 3904},
                {511, true, otR3904, 3967},
                {911, true, otR3968, 4167},
                {912, true, otTV, 0},
                {1423, true, otTV, 255},
                {1424, true, otCV, 0},
                {1823, true, otCV, 199},
                {1824, true, otC32, 200},
                {2047, true, otC32, 255},
                {2048, true, otWX, 0},
                {2078, true, otWX, 240},
                {2080, true, otWY, 0},
                {2112, true, otTV, 0},
                {2143, true, otTV, 248},
                {2144, true, otCV, 0},
                {2175, true, otC32, 248},
                {2176, false, 0, 0},
                {2180, false, 0, 0},
                {2181, true, otWS, 0},
                {2304, true, otWS, 984},
                {2305, false, 0, 0},
                {2306, true, otWM, 0},
                {2543, true, otWM, 1896},
                {2544, false, 0, 0},
                {2560, true, otR, 0},
                {10239, true, otR, 3839},
                {10240, true, otR5000, 5000},
                {16383, true, otR5000, 8071},
                {16384, true, otD, 0},
                {24575, true, otD, 4095},
                {24576, false, 0, 0},
                {32767, false, 0, 0},
                {0x8000 + 100, true, otRZ, 100},
                {0xC000 + 100, true, otRV, 100},
                {0xC000 + 4500, false, 0, 0},
                {0x8000 + 8071, true, otRZ, 8071}});
}

// Where an element owns several codes, the encoder returns the first one. So otD 4095 gives 16384
// + 2 * 4095 = 24574, although 24575 decodes to the same element, and otC32 255 gives 1824 + 4 *
// 55 = 2044.
TEST(RRef, EncodesAndPrints) {
  struct Case {
    unsigned char type;
    uint32_t number;
    bool ok;
    unsigned ref;
  };
  // otTV 5 and otTC 5 both give 912 + 2 * 5 = 922, and that area decodes as otTV, so otTC does not
  // survive a round trip. otConst and otRV can be decoded but are refused here.
  const Case cases[] = {{otTV, 5, true, 922},       {otTC, 5, true, 922},         {otCV, 5, true, 1434},
                        {otC32, 255, true, 2044},   {otWX, 16, true, 2050},       {otWY, 240, true, 2110},
                        {otWS, 984, true, 2304},    {otWM, 1896, true, 2543},     {otR, 3839, true, 10238},
                        {otR3968, 4167, true, 910}, {otR5000, 8071, true, 16382}, {otD, 4095, true, 24574},
                        {otConst, 5, false, 0},     {otX, 1, false, 0},           {otM, 1, false, 0},
                        {otF, 1, false, 0},         {otRV, 1, false, 0},          {otDD, 1, false, 0}};
  for (const Case& c : cases) {
    unsigned short ref = 0;
    EXPECT_EQ(TypeToRRef(c.type, c.number, ref), c.ok) << int(c.type);
    if (c.ok) {
      EXPECT_EQ(ref, c.ref) << int(c.type);
    }
  }
  char out[16];
  // The suffix comes from the top bits of the code: 0x8000 prints Z after the number and 0xC000
  // prints V.
  EXPECT_TRUE(RRefToStr(out, 0x8000 + 100));
  EXPECT_STREQ(out, "R100Z");
  EXPECT_TRUE(RRefToStr(out, 0xC000 + 100));
  EXPECT_STREQ(out, "R100V");
  EXPECT_TRUE(RRefToStr(out, 1824));
  EXPECT_STREQ(out, "C200");
  unsigned short ref;
  // Z alone names register 4165, whose code is 256 + 2 * 325 = 906. It must also print back as the
  // letter and not as R4165.
  EXPECT_TRUE(StrToRRef("Z", ref));
  EXPECT_EQ(ref, 256 + 2 * (4165 - 3840));
  EXPECT_TRUE(RRefToStr(out, ref));
  EXPECT_STREQ(out, "Z");
}

// The lower part agrees with the DRef rows it shares, such as 600 and 4065, but 1030 and the codes
// from 4066 are refused, although DRef gives them otTR and otSO. Registers are 16384 plus their
// number: 24455 - 16384 = 8071. The gap in the register numbers stays closed, so 16384 + 4168 =
// 20552 fails.
TEST(DocRef, DecodesEncodesAndShares) {
  CheckDecodes(DocRefToType, "DocRef",
               {{0, true, otX, 0},
                {600, true, otTC, 88},
                {1030, false, 0, 0},
                {1064, true, otS, 0},
                {4065, true, otM2, 2001},
                {4066, false, 0, 0},
                {8192, true, otWX, 0},
                {8193, false, 0, 0},
                {8448, true, otWY, 0},
                {9256, true, otWS, 0},
                {10272, true, otWM, 0},
                {12280, false, 0, 0},
                {12288, true, otD, 0},
                {16383, true, otD, 4095},
                {16384, true, otR, 0},
                {24455, true, otR5000, 8071},
                {20552, false, 0, 0},
                {24456, false, 0, 0}});
  unsigned short a, b;
  EXPECT_TRUE(TypeToDocRef(otTC, 7, a));
  EXPECT_TRUE(TypeToDocRef(otTV, 7, b));
  // otTC and otTV with the same number share one code, so a code alone cannot tell which of the
  // two was encoded.
  EXPECT_EQ(a, b);
  EXPECT_TRUE(TypeToDocRef(otC32, 210, a));
  EXPECT_EQ(a, 978);
  EXPECT_TRUE(TypeToDocRef(otR5000, 5000, a));
  // 16384 + 5000 = 21384.
  EXPECT_EQ(a, 21384);
  for (unsigned char t : {otF, otTR, otConst, otDWX, otDR, otDD})
    EXPECT_FALSE(TypeToDocRef(t, 0, a)) << int(t);
  char out[16];
  // Only the round trip of WM16 is fixed here, not the numeric value of its code.
  EXPECT_TRUE(StrToDocRef("WM16", a));
  EXPECT_TRUE(DocRefToStr(out, a));
  EXPECT_STREQ(out, "WM16");
}

// otD is split in two: 0 to 3071 start at 12168, and 3072 onward start at 15808, after the otTV,
// otCV and otC32 runs. Code that assumes one base for otD breaks at 15240. In the otC32 run each
// element takes two codes: 200 + (15807 - 15696) / 2 = 255.
TEST(RegRef, DecodesAndEncodes) {
  CheckDecodes(RegRefToType, "RegRef",
               {{0, true, otX, 0},
                {1050, false, 0, 0},
                {1000, true, otC32, 232},
                {2064, true, otM, 0},
                {4095, false, 0, 0},
                {4096, true, otR, 0},
                {12167, true, otR5000, 8071},
                {12168, true, otD, 0},
                {15239, true, otD, 3071},
                {15240, true, otTV, 0},
                {15496, true, otCV, 0},
                {15695, true, otCV, 199},
                {15696, true, otC32, 200},
                {15807, true, otC32, 255},
                {15808, true, otD, 3072},
                {16831, true, otD, 4095},
                {16832, true, otF, 0},
                {25023, true, otF, 8191},
                {25024, false, 0, 0}});
  // Several types encode to a code that decodes to another type. otWX 16 gives 16, which is in the
  // otX area, otDWY 8 gives 256 + 8 = 264 and otDR 10 gives 4096 + 10 = 4106. These rows therefore
  // check only the encoding direction.
  struct Case {
    unsigned char type;
    uint32_t number;
    unsigned ref;
  };
  const Case cases[] = {{otWX, 16, 16},   {otDWY, 8, 264},       {otDWM, 8, 2072},    {otWS, 8, 1072},
                        {otTW, 8, 520},   {otCW, 8, 776},        {otTV, 3, 15243},    {otCV, 3, 15499},
                        {otDR, 10, 4106}, {otR5000, 5000, 9096}, {otDD, 3071, 15239}, {otD, 3072, 15808},
                        {otDF, 2, 16834}, {otC32, 201, 15698}};
  for (const Case& c : cases) {
    // No row expects 0, so an encoder that returns true without writing ref is noticed.
    unsigned short ref = 0;
    EXPECT_TRUE(TypeToRegRef(c.type, c.number, ref)) << int(c.type);
    EXPECT_EQ(ref, c.ref) << int(c.type);
  }
  unsigned short ref;
  EXPECT_FALSE(TypeToRegRef(otConst, 0, ref));
  EXPECT_FALSE(TypeToRegRef(otTR, 0, ref));
}

TEST(LinkMode, BothWays) {
  // The position in this array is the link mode, so the order of the entries is part of the test.
  const unsigned char types[] = {otX,  otY,  otM,  otS,  otTC, otCC, otWX,
                                 otWY, otWM, otWS, otTV, otCV, otR,  otD};
  for (unsigned char mode = 0; mode < 14; ++mode) {
    EXPECT_EQ(TypeToLinkMode(types[mode]), mode);
    EXPECT_EQ(LinkModeToType(mode), types[mode]);
  }
  // otM2 shares mode 2 with otM, and otR5000 shares mode 12 with otR. Reading the mode back gives
  // otM or otR, so the finer type is lost.
  EXPECT_EQ(TypeToLinkMode(otM2), 2);
  EXPECT_EQ(TypeToLinkMode(otR5000), 12);
  EXPECT_EQ(TypeToLinkMode(otF), kNoLinkMode);
  EXPECT_EQ(TypeToLinkMode(otC32), kNoLinkMode);
  // 14 is the first mode past the table. The same kNoLinkMode value marks failure in both
  // directions.
  EXPECT_EQ(LinkModeToType(14), kNoLinkMode);
  EXPECT_EQ(LinkModeToType(255), kNoLinkMode);
}

// The version argument chooses the form. Below 0x0400 the text is a letter with a decimal number,
// and otD and otDD are refused until 0x0300, with 0x02FF as the last refused value. At 0x0400 it
// is one marker character and four hex digits. Bit numbers are divided by 8 there, capped at the
// last full group: otX 240 gives 30 = 0x1E, and otX 255 gives 30 too, not 31.
TEST(LinkStr, ShortAndV4Forms) {
  struct Case {
    unsigned char type;
    uint32_t number;
    unsigned short os;
    // Some elements need two texts separated by a space. For pairs in the decimal form, the second
    // number is 16 further for otDWX (I0016 I0032) and 1 further for otDR (R0100 R0101).
    const char* want;  // nullptr: refused
  };
  // clang-format off
  const Case cases[] = {
    {otX, 5, 0x0200, "X0005"}, {otM2, 1999, 0x0300, "M1999"}, {otTV, 7, 0x0200, "TR007 TD007"},
    {otC32, 210, 0x0200, "CR210 CD210"}, {otWX, 16, 0x0200, "I0016"}, {otWS, 8, 0x0200, "F0008"},
    {otR5000, 5000, 0x0200, "R5000"}, {otD, 5, 0x0200, nullptr}, {otD, 5, 0x0300, "D0005"},
    {otDWX, 16, 0x0200, "I0016 I0032"}, {otDR, 100, 0x0200, "R0100 R0101"}, {otDD, 10, 0x0300, "D0010 D0011"},
    {otDD, 10, 0x02FF, nullptr}, {otF, 1, 0x0200, nullptr}, {otConst, 1, 0x0200, nullptr},
    {otX, 255, 0x0400, "4001E"}, {otX, 240, 0x0400, "4001E"}, {otX, 16, 0x0400, "40002"},
    {otWY, 8, 0x0400, "50001"}, {otS, 999, 0x0400, "6007B"}, {otWM, 1896, 0x0400, "700ED"},
    {otM2, 2000, 0x0400, "700F9"}, {otTV, 255, 0x0400, ";00FF 8001E"}, {otCC, 10, 0x0400, "<000A 90001"},
    {otC32, 210, 0x0400, "|000A 9001A"}, {otDWX, 224, 0x0400, "t001C"}, {otDWY, 232, 0x0400, "u001C"},
    {otDWM, 1880, 0x0400, "w00EB"}, {otDWS, 968, 0x0400, "v0079"}, {otR, 4000, 0x0400, ">0FA0"},
    {otD, 4095, 0x0400, "=0FFF"}, {otF, 8191, 0x0400, "?1FFF"}, {otDR, 10, 0x0400, "~000A"},
    {otDD, 10, 0x0400, "}000A"}, {otDF, 10, 0x0400, "\x7F" "000A"}, {otTR, 1, 0x0400, nullptr},
    // pairs of numbers near INT32_MAX: the second is counted without overflow,
    // the text is cut at the 16-character buffer
    {otDR, 2147483647, 0x0200, "R2147483647 R21"}, {otDWS, 2147483647, 0x0200, "F2147483647 F21"},
    {otDD, 2147483647, 0x0300, "D2147483647 D21"}, {otDR, 2147483647, 0x0400, "~FFFF"},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Holds 15 characters and the closing zero, which is exactly the length of the cut texts such
    // as R2147483647 R21.
    char out[16] = "junk";
    EXPECT_EQ(TypeToLinkStrVer(out, c.type, c.number, c.os), c.want != nullptr) << int(c.type);
    if (c.want) {
      EXPECT_STREQ(out, c.want) << int(c.type) << " os " << c.os;
    }
  }
  // A writable array is needed because the function changes the text in place. A leading 7 becomes
  // 3, and a text starting with > stays as it was.
  char text[] = "7000A";
  LinkStrV40ChgOnOff(text);
  EXPECT_STREQ(text, "3000A");
  char other[] = ">0001";
  LinkStrV40ChgOnOff(other);
  EXPECT_STREQ(other, ">0001");
}

// The reader is strict about shape: capital letters, five characters in all, and digits only after
// the prefix. X005 and X00005 fail on length, and I0004 is refused while I0016 is accepted. The
// type returned follows the number, so M1912 gives otM2 and R4000 gives otR3968.
TEST(LinkStr, ReadsShortForm) {
  struct Case {
    const char* text;
    bool ok;
    unsigned char type;
    uint32_t number;
  };
  const Case cases[] = {
      {"X0005", true, otX, 5},   {"M1912", true, otM2, 1912}, {"R4000", true, otR3968, 4000},
      {"I0016", true, otWX, 16}, {"F0008", true, otWS, 8},    {"A0008", true, otWM, 8},
      {"TD005", true, otTC, 5},  {"TR005", true, otTV, 5},    {"CD210", true, otC32, 210},
      {"CR005", true, otCV, 5},  {"x0005", false, 0, 0},      {"X005", false, 0, 0},
      {"X00005", false, 0, 0},   {"I0004", false, 0, 0},      {"TX005", false, 0, 0},
      {"X0A05", false, 0, 0},    {"Q0001", false, 0, 0}};
  for (const Case& c : cases) {
    unsigned char type = 0;
    uint32_t number = 0;
    EXPECT_EQ(LinkStrToType(c.text, type, number), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(type, c.type) << c.text;
      EXPECT_EQ(number, c.number) << c.text;
    }
  }
}

TEST(ULinkStr, LongFormBothWays) {
  struct Case {
    unsigned char type;
    uint32_t number;
    const char* text;
    // Equal to type in every row, so these elements survive writing and reading. In the two-part
    // texts, RT0005 T0005 must come back as otTV and not as otTC.
    unsigned char readType;
  };
  const Case cases[] = {{otX, 5, "X0005", otX},
                        {otTV, 5, "RT0005 T0005", otTV},
                        {otCC, 5, "C0005", otCC},
                        {otCV, 5, "RC0005 C0005", otCV},
                        {otC32, 210, "DRC0210 C0210", otC32},
                        {otR, 100, "R00100", otR},
                        {otD, 7, "D00007", otD},
                        {otF, 7, "F00007", otF},
                        {otDWM, 16, "DWM0016", otDWM},
                        {otWS, 8, "WS0008", otWS},
                        {otDR, 2, "DR00002", otDR},
                        {otDD, 2, "DD00002", otDD},
                        {otDF, 2, "DF00002", otDF}};
  for (const Case& c : cases) {
    char out[16];
    // ASSERT stops the test here because out has no starting content and is read straight
    // afterwards.
    ASSERT_TRUE(TypeToULinkStr(out, c.type, c.number)) << int(c.type);
    EXPECT_STREQ(out, c.text);
    unsigned char type;
    uint32_t number;
    ASSERT_TRUE(ULinkStrToType(out, type, number)) << out;
    EXPECT_EQ(type, c.readType) << out;
    EXPECT_EQ(number, c.number) << out;
  }
  unsigned char type;
  uint32_t number;
  // A prefix without digits is accepted and means number 0, while a small letter or a stray letter
  // among the digits is refused.
  EXPECT_TRUE(ULinkStrToType("T", type, number));
  EXPECT_EQ(type, otTC);
  EXPECT_EQ(number, 0u);
  EXPECT_FALSE(ULinkStrToType("x0005", type, number));
  EXPECT_FALSE(ULinkStrToType("X00A5", type, number));
  char out[16];
  EXPECT_FALSE(TypeToULinkStr(out, otTR, 1));
}

// For R the code is the register number itself, and for D it is 10000 plus the number, so D4095
// gives 14095. Registers 3840 to 3999 and 4166 to 4999 have no code, which the rows on both sides
// of each gap check. V and Z stand for 4164 and 4165.
TEST(FlashReg, References) {
  struct Case {
    const char* text;
    bool ok;
    unsigned ref;
  };
  const Case cases[] = {{"R0", true, 0},        {"R3839", true, 3839}, {"R3840", false, 0},
                        {"R3999", false, 0},    {"R4000", true, 4000}, {"V", true, 4164},
                        {"Z", true, 4165},      {"R4166", false, 0},   {"R5000", true, 5000},
                        {"R8071", true, 8071},  {"D0", true, 10000},   {"P9", true, 14089},
                        {"D4095", true, 14095}, {"X1", false, 0},      {"junk", false, 0}};
  for (const Case& c : cases) {
    unsigned short ref = 0;
    EXPECT_EQ(FlashRegStrToRef(c.text, ref), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(ref, c.ref) << c.text;
    }
  }
  const std::pair<unsigned, const char*> prints[] = {{0, "R0"},       {3839, "R3839"}, {4000, "R4000"},
                                                     {4165, "R4165"}, {5000, "R5000"}, {8071, "R8071"},
                                                     {10000, "D0"},   {14095, "D4095"}};
  // Printing does not use the letters: 4165 comes out as R4165, although Z reads as the same code.
  for (const auto& [ref, want] : prints) {
    char out[16];
    EXPECT_TRUE(FlashRegRefToStr(out, (unsigned short)ref)) << ref;
    EXPECT_STREQ(out, want);
  }
  // Each value lies in a gap or just past an area: 8072 follows the last R code, and 14096 follows
  // the last D code.
  for (unsigned bad : {3900u, 4166u, 4999u, 8072u, 9999u, 14096u}) {
    char out[16];
    EXPECT_FALSE(FlashRegRefToStr(out, (unsigned short)bad)) << bad;
  }
}

// The size is the count of registers from the start to the end of its area: D4000 leaves 4096 -
// 4000 = 96. In the area from R5000, ror moves the end when the start lies below 5000 + ror: R5100
// with 200 leaves 5200 - 5100 = 100. With 50 the start is already past 5050, so the full 8072 -
// 5100 = 2972 remains. A negative ror acts like 0.
TEST(DataTables, MaxSizeAndRange) {
  struct MaxCase {
    const char* start;
    int ror;
    int want;
  };
  const MaxCase maxCases[] = {{"R3800", 0, 40},   {"R0", 0, 3840},     {"D4000", 0, 96},
                              {"P9", 0, 7},       {"R5100", 200, 100}, {"R5100", 50, 2972},
                              {"R5100", 0, 2972}, {"R5100", -3, 2972}, {"R5000", 1, 1},
                              {"X0", 0, 0},       {"R3900", 0, 0},     {"bad", 0, 0}};
  for (const MaxCase& c : maxCases)
    EXPECT_EQ(GetTableMaxSize(c.start, c.ror), c.want) << c.start << " " << c.ror;

  // The results are 0 when the table fits, -2 when it does not and -1 when the start text cannot
  // be read. X0 passes with any length tried here, although its maximum size is 0, while R3900
  // fails even with length -5.
  struct RangeCase {
    const char* start;
    int length;
    int ror;
    int want;
  };
  const RangeCase rangeCases[] = {{"R3839", 1, 0, 0},      {"R3839", 2, 0, -2},    {"R3900", 1, 0, -2},
                                  {"R3900", -5, 0, -2},    {"R0", 3840, 0, 0},     {"R0", 3841, 0, -2},
                                  {"D4000", 96, 0, 0},     {"D4000", 97, 0, -2},   {"R5100", 100, 200, 0},
                                  {"R5100", 101, 200, -2}, {"R5100", 2972, 50, 0}, {"R5100", 2973, 0, -2},
                                  {"X0", 99999, 0, 0},     {"bad", 1, 0, -1},      {"", 1, 0, -1}};
  for (const RangeCase& c : rangeCases)
    EXPECT_EQ(CheckTableRange(c.start, c.length, c.ror), c.want) << c.start << " " << c.length;
}

TEST(DiscreteStatus, PackingStopsAfterM2001) {
  unsigned short status[32] = {};
  // Bit 0 is set in every third entry and bit 4 in every odd one. The two patterns differ, so a
  // function reading the wrong half of an entry is caught.
  for (int i = 0; i < 32; ++i) status[i] = (unsigned short)(((i % 3 == 0) ? 0x01 : 0) | ((i % 2) ? 0x10 : 0));
  EXPECT_EQ(RegBinToWord(status, 0), 0x9249);  // entries 0, 3, 6, 9, 12, 15
  // Odd entries carry the 0x10 bit, so the odd bits of the word are set.
  EXPECT_EQ(RegDisToWord(status, 0), 0xAAAA);
  EXPECT_EQ(RegBinToDWord(status), 0x49249249u);
  // Only 4 entries remain before DRef 4066: they land in the top of the word.
  EXPECT_EQ(RegBinToWord(status, 4062), 0x9000);
  EXPECT_EQ(RegBinToWord(status, 4066), 0);
  // First bits far outside the bit elements: all sixteen or none, no overflow.
  EXPECT_EQ(RegBinToWord(status, INT32_MIN), 0x9249);
  EXPECT_EQ(RegDisToWord(status, INT32_MAX), 0);

  unsigned short target[16];
  // Starting from all ones shows which four bits each call replaces and that the others keep their
  // value.
  std::fill(std::begin(target), std::end(target), 0xFFFF);
  WordToRegBin(target, 0x0005, 0);
  EXPECT_EQ(target[0], 0xFFF1);
  EXPECT_EQ(target[1], 0xFFF0);
  EXPECT_EQ(target[2], 0xFFF1);
  // Only bits 4 to 7 change now, so the low digits written by WordToRegBin remain: 0xFFF0 becomes
  // 0xFF10.
  WordToRegDis(target, 0x0002, 0);
  EXPECT_EQ(target[0], 0xFF01);
  EXPECT_EQ(target[1], 0xFF10);
  std::fill(std::begin(target), std::end(target), 0xFFFF);
  WordToRegBin(target, 0, 4064);  // two entries written, the rest untouched
  EXPECT_EQ(target[0], 0xFFF0);
  EXPECT_EQ(target[1], 0xFFF0);
  EXPECT_EQ(target[2], 0xFFFF);
}

}  // namespace
