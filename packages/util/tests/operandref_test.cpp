/*
 * Checks the functions that read, print, step and expand operand texts such as X12, DWM8 or 0AH.
 * StrToType turns a text into a type code and a number, TypeToStr goes the other way, and
 * CheckTypeRange picks the type that fits a number. GetNextRef and RefStrRangeToStr then move from
 * one valid reference to others. One letter can cover several types that are told apart by number
 * alone, so many table rows sit on both sides of such a border.
 */
#include "tvutil/OperandRef.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/StringList.h"

namespace {

// The type and number count only when ok is true; the zeros in failing rows are fillers, not
// expected outputs.
struct ReadCase {
  const char* text;
  bool ok;
  unsigned char type;
  uint32_t number;
};

// clang-format off
const ReadCase kReads[] = {
  {"x12", true, otX, 12}, {"X012", true, otX, 12}, {"X12", true, otX, 12},
  {" X12", false, 0, 0}, {"X 12", false, 0, 0}, {"X12 ", false, 0, 0},
  {"X", false, 0, 0}, {"D", false, 0, 0}, {"WX", false, 0, 0}, {"X256", false, 0, 0},
  {"M1911", true, otM, 1911}, {"M1912", true, otM2, 1912}, {"M2001", true, otM2, 2001}, {"M2002", false, 0, 0},
  {"C199", true, otCV, 199}, {"C200", true, otC32, 200}, {"C255", true, otC32, 255}, {"C256", false, 0, 0},
  {"CD5", true, otCV, 5}, {"CDR7", true, otCV, 7}, {"CRD7", false, 0, 0},
  {"R3839", true, otR, 3839}, {"R3840", true, otR3840, 3840}, {"R3904", true, otR3904, 3904},
  {"R4167", true, otR3968, 4167}, {"R4168", false, 0, 0}, {"R4999", false, 0, 0},
  {"R5000", true, otR5000, 5000}, {"R8071", true, otR5000, 8071}, {"R8072", false, 0, 0},
  {"V", true, otR3968, 4164}, {"z", true, otR3968, 4165}, {"VV", false, 0, 0},
  {"P9", true, otD, 4089}, {"p0", true, otD, 4080}, {"P10", false, 0, 0}, {"PX", false, 0, 0},
  {"D4095", true, otD, 4095}, {"D4096", false, 0, 0}, {"F8191", true, otF, 8191},
  {"TR5", true, otTV, 5}, {"TD5", true, otTV, 5}, {"T5", true, otTV, 5}, {"TDR5", true, otTV, 5},
  {"R100V", false, 0, 0}, {"R100Z", false, 0, 0},
  {"WX8", true, otWX, 8}, {"WX4", false, 0, 0}, {"wm1896", true, otWM, 1896}, {"WS984", true, otWS, 984},
  {"DWS968", true, otDWS, 968}, {"DWS976", false, 0, 0}, {"DWX224", true, otDWX, 224}, {"DWQ8", false, 0, 0},
  {"DR3838", true, otDR, 3838}, {"DR3839", false, 0, 0}, {"DR4500", false, 0, 0}, {"DR8070", true, otDR, 8070},
  {"DD4094", true, otDD, 4094}, {"DD4095", false, 0, 0}, {"DF8190", true, otDF, 8190}, {"DF8191", false, 0, 0},
  {"FFH", true, otConst, 255}, {"ffh", true, otConst, 255}, {"0AH", true, otConst, 10},
  {"D10H", true, otConst, 0xD10}, {"CAFEH", true, otConst, 0xCAFE}, {"EH", true, otConst, 14},
  {"123456789ABH", true, otConst, 0x456789AB}, {"FFHX", false, 0, 0}, {"H", false, 0, 0},
  {"101B", true, otConst, 5}, {"17O", true, otConst, 15}, {"1B2", false, 0, 0}, {"12B", false, 0, 0},
  {"18O", false, 0, 0}, {"B", false, 0, 0},
  {"-FFH", false, 0, 0}, {"-1FH", false, 0, 0}, {"-101B", false, 0, 0}, {"-X1", false, 0, 0}, {"-", false, 0, 0},
  {"4294967295", true, otConst, 4294967295u}, {"4294967296", false, 0, 0},
  {"-2147483648", true, otConst, 0x80000000u}, {"-2147483649", false, 0, 0}, {"-1", true, otConst, 0xFFFFFFFFu},
  {"12A", false, 0, 0}, {"E5", false, 0, 0},
  {"'A''B'", true, otConst, 0x412742}, {"'AB'", true, otConst, 0x4142}, {"''", true, otConst, 0},
  {"\"ab\"", true, otConst, 0x6162}, {"'ABCDE'", true, otConst, 0x42434445}, {"'AB'C", false, 0, 0},
  {"'AB", false, 0, 0}, {"'A\"", false, 0, 0},
  {"1.5", true, otFloat, 1}, {".5", true, otFloat, 0}, {"1E5", true, otFloat, 1}, {"1e-5", true, otFloat, 1},
  {"-2.5", true, otFloat, 2}, {"2,5", true, otFloat, 2}, {"1E+5", true, otFloat, 1},
  {"1.", false, 0, 0}, {"1E", false, 0, 0}, {"1E-", false, 0, 0}, {"12A.5", false, 0, 0},
  {"1.2.3", false, 0, 0}, {"1E5E5", false, 0, 0}, {"1E5.5", false, 0, 0},
  {"3.4E38", true, otFloat, 3}, {"3.5E38", false, 0, 0}, {"1E39", false, 0, 0}, {"1E-39", false, 0, 0},
  {"0.0E-50", true, otFloat, 0}, {"Q1", false, 0, 0}, {"#", false, 0, 0},
};
// clang-format on

TEST(StrToType, ReadsTable) {
  // Numbers decide the type: M1911 is otM, M1912 is otM2 and M2002 is refused. V and Z are other
  // names for R4164 and R4165, and P0 to P9 for D4080 to D4089. Word references start at multiples
  // of 8 and must fit as a whole: DWS968 takes 32 bits up to S999, while DWS976 would run past it.
  // Likewise DR3839 is refused because its second register, 3840, belongs to another type.
  for (const ReadCase& c : kReads) {
    unsigned char type = 0xEE;
    uint32_t number = 0xEEEE;
    // A final H wins over an operand letter if the rest is hex, so D10H is 0xD10 and not a D
    // reference. Hex that is too long keeps its low 32 bits (123456789ABH gives 0x456789AB), but a
    // decimal outside the 32-bit range is refused. Signs go with decimals and floats only: -1 is
    // 0xFFFFFFFF, -FFH fails.
    const bool ok = StrToType(c.text, type, number);
    EXPECT_EQ(ok, c.ok) << c.text;
    if (ok && c.ok) {
      EXPECT_EQ(type, c.type) << c.text;
      // Quoted text packs its bytes with the first one highest, and a doubled quote counts once:
      // 'A''B' is 0x412742. Of five characters the last four remain. For a float the number is
      // just the digits before the point or exponent, without the sign: -2.5 gives 2 and 1E5 gives
      // 1. The float itself must still fit single precision, so 3.5E38 and 1E-39 fail, while
      // 0.0E-50 is plain zero.
      EXPECT_EQ(number, c.number) << c.text;
    }
  }
}

TEST(StrToType, EmptyTextLeavesOutputsUntouched) {
  unsigned char type = 77;
  uint32_t number = 1234;
  EXPECT_FALSE(StrToType("", type, number));
  // Null is treated like empty text, and neither call may write to the outputs.
  EXPECT_FALSE(StrToType(nullptr, type, number));
  EXPECT_EQ(type, 77);
  EXPECT_EQ(number, 1234u);
}

// The text is checked in failing rows too: a type that can't be printed gives "?" along with
// false.
struct PrintCase {
  unsigned char type;
  uint32_t number;
  const char* text;
  bool ok;
};

// Printing loses the exact type, since otTC and otTV both print as T and otCC, otCV and otC32 as
// C. Constants print as signed numbers, so 0xFFFFFFFF becomes -1. Some output can't be read back:
// StrToType refuses R100V and R100Z.
TEST(TypeToStr, PrintsEveryForm) {
  // clang-format off
  const PrintCase cases[] = {
    {otConst, 0xFFFFFFFFu, "-1", true}, {otConst, 65535, "65535", true},
    {otX, 7, "X7", true}, {otY, 7, "Y7", true}, {otTR, 3, "TR3", true}, {otM, 5, "M5", true},
    {otM2, 1950, "M1950", true}, {otS, 9, "S9", true}, {otTC, 4, "T4", true}, {otCC, 4, "C4", true},
    {otSO, 1, "SO1", true}, {otFO, 2, "FO2", true}, {otNoBit, 0, "", true},
    {otWX, 8, "WX8", true}, {otWY, 8, "WY8", true}, {otWM, 8, "WM8", true}, {otWS, 8, "WS8", true},
    {otTV, 1, "T1", true}, {otCV, 1, "C1", true}, {otC32, 210, "C210", true},
    {otR, 100, "R100", true}, {otR3840, 3850, "R3850", true}, {otR3904, 3910, "R3910", true},
    {otR3968, 4164, "V", true}, {otR3968, 4165, "Z", true}, {otR3968, 4166, "R4166", true},
    {otR5000, 5000, "R5000", true},
    {otD, 4079, "D4079", true}, {otD, 4080, "P0", true}, {otD, 4089, "P9", true}, {otD, 4090, "D4090", true},
    {otF, 12, "F12", true}, {otRV, 100, "R100V", true}, {otRZ, 100, "R100Z", true},
    {otDWX, 16, "DWX16", true}, {otDWY, 16, "DWY16", true}, {otDWM, 16, "DWM16", true}, {otDWS, 16, "DWS16", true},
    {otDR, 10, "DR10", true}, {otDD, 10, "DD10", true}, {otDF, 10, "DF10", true},
    {otFloat, 1, "?", false}, {otTW, 8, "?", false}, {1, 0, "?", false}, {255, 0, "?", false},
  };
  // clang-format on
  for (const PrintCase& c : cases) {
    // Starting with other text shows that the otNoBit row really writes an empty string.
    char out[16] = "junk";
    EXPECT_EQ(TypeToStr(out, c.type, c.number), c.ok) << int(c.type);
    EXPECT_STREQ(out, c.text) << int(c.type);
  }
}

// The type is moved to the one of its family that holds the number: 210 as otCC becomes otC32, and
// 4000 as otR becomes otR3968. A type that already accepts the number stays, so 150 remains otC32
// as well as otCV. otTR and otNoBit pass here with numbers as odd as 999999 and 5. otDWM stops at
// 1880 because 1880 + 32 is 1912, the end of the otM numbers.
TEST(CheckTypeRange, RecodesAndRefuses) {
  struct Case {
    unsigned char type;
    uint32_t number;
    bool ok;
    unsigned char want;
  };
  // clang-format off
  const Case cases[] = {
    {otCC, 210, true, otC32}, {otCV, 150, true, otCV}, {otC32, 150, true, otC32},
    {otM2, 10, true, otM}, {otR5000, 100, true, otR}, {otR, 4000, true, otR3968},
    {otTR, 999999, true, otTR}, {otNoBit, 5, true, otNoBit}, {otFloat, 1, false, otFloat},
    {otTW, 8, false, otTW}, {otRV, 4167, true, otRV}, {otRZ, 4500, false, otRZ}, {otRZ, 8071, true, otRZ},
    {otDWM, 1880, true, otDWM}, {otDWM, 1888, false, otDWM}, {otWS, 12, false, otWS},
  };
  // clang-format on
  for (const Case& c : cases) {
    unsigned char t = c.type;
    uint32_t n = c.number;
    EXPECT_EQ(CheckTypeRange(t, n), c.ok) << int(c.type) << " " << c.number;
    if (c.ok) {
      EXPECT_EQ(t, c.want) << int(c.type) << " " << c.number;
    }
    // The number must stay as it was, also when the call refuses it.
    EXPECT_EQ(n, c.number);
  }
}

TEST(StrNormalize, CanonicalSpelling) {
  // Each text is read and printed in its preferred form: tdr5 is read as otTV 5 and comes out as
  // T5, and 'A' is the constant 0x41, printed as 65.
  const std::pair<const char*, const char*> cases[] = {{"r100", "R100"}, {"D4085", "P5"}, {"R4165", "Z"},
                                                       {"0AH", "10"},    {"tdr5", "T5"},  {"'A'", "65"}};
  for (const auto& [in, want] : cases) {
    char out[16] = {};
    EXPECT_TRUE(StrNormalize(out, in)) << in;
    EXPECT_STREQ(out, want) << in;
  }
  char out[16];
  // 1.5 can be read but has no printed form; X256 can't be read at all.
  EXPECT_FALSE(StrNormalize(out, "1.5"));
  EXPECT_FALSE(StrNormalize(out, "X256"));
}

// Stepping crosses type borders within a family (M1911 to M1912) and jumps the unused R numbers
// from 4167 to 5000. Words move by 8, as WS976 to WS984 shows, and wrap to the last start that
// fits: WX0 goes back to WX240 because 240 + 16 is 256. D wraps after 3071, although higher D
// numbers can be read.
TEST(GetNextRef, StepsAndWraps) {
  struct Case {
    const char* ref;
    bool forward;
    const char* want;
  };
  // clang-format off
  const Case cases[] = {
    {"X0", false, "X255"}, {"X255", true, "X0"}, {"S999", true, "S0"}, {"M2001", true, "M0"},
    {"M1911", true, "M1912"}, {"C199", true, "C200"}, {"C0", false, "C255"}, {"T255", true, "T0"},
    {"WM1896", true, "WM0"}, {"WX0", false, "WX240"}, {"WS976", true, "WS984"}, {"DWS968", true, "DWS0"},
    {"DWX0", false, "DWX224"}, {"DWM8", false, "DWM0"},
    {"DR8070", true, "DR0"}, {"DR0", false, "DR8070"}, {"DR4166", true, "DR5000"}, {"DR5000", false, "DR4166"},
    {"R4163", true, "V"}, {"V", true, "Z"}, {"Z", true, "R4166"}, {"R4167", true, "R5000"},
    {"R5000", false, "R4167"}, {"R8071", true, "R0"}, {"R0", false, "R8071"}, {"R3839", true, "R3840"},
    {"D3071", true, "D0"}, {"D0", false, "D3071"}, {"DD3070", true, "DD0"},
  };
  // clang-format on
  for (const Case& c : cases) {
    char out[16] = {};
    EXPECT_TRUE(GetNextRef(c.ref, out, c.forward)) << c.ref;
    EXPECT_STREQ(out, c.want) << c.ref;
  }
  // F and DF references are valid operands but have no neighbour here, and neither do constants,
  // numbers out of range or empty text.
  for (const char* ref : {"F10", "DF10", "100", "1.5", "X999", ""}) {
    char out[16];
    EXPECT_FALSE(GetNextRef(ref, out, true)) << ref;
  }
}

// Hands back whatever the call added even when it fails, because the failing rows check that as
// well.
std::vector<std::string> Expand(const char* text, bool* ok) {
  TStringList list;
  *ok = RefStrRangeToStr(text, &list);
  std::vector<std::string> v;
  for (int i = 0; i < list.Count(); ++i) v.push_back(list[i]);
  return v;
}

TEST(RefStrRangeToStr, ExpandsItemsAndRanges) {
  using V = std::vector<std::string>;
  struct Case {
    const char* text;
    bool ok;
    V want;
  };
  // Single items keep their spelling, so x1 stays lower case. Ranges run in either direction and
  // move by the size of the element: 16 for WX, 32 for DWX, 2 for DR. WX0-WX40 therefore ends at
  // WX32, as 48 is past the end. DR3837-DR3841 skips 3839, whose pair would cross the border at
  // 3840. On an error the items before the bad one remain in the list.
  const Case cases[] = {
      {"x1,M5", true, {"x1", "M5"}},
      {"X0-X3", true, {"X0", "X1", "X2", "X3"}},
      {"Y3~Y1", true, {"Y3", "Y2", "Y1"}},
      {"M1910-M1913", true, {"M1910", "M1911", "M1912", "M1913"}},
      {"C198-C201", true, {"C198", "C199", "C200", "C201"}},
      {"R3839-R3840\nD1", true, {"R3839", "R3840", "D1"}},
      {"WX0-WX40", true, {"WX0", "WX16", "WX32"}},
      {"DWX0-DWX64", true, {"DWX0", "DWX32", "DWX64"}},
      {"DR0-DR5", true, {"DR0", "DR2", "DR4"}},
      // numbers that name no element are left out: the R gap, pairs across an area's end
      {"R4166-R5001", true, {"R4166", "R4167", "R5000", "R5001"}},
      {"R5000~R4167", true, {"R5000", "R4167"}},
      {"DR4164-DR5002", true, {"DR4164", "DR4166", "DR5000", "DR5002"}},
      {"DR3837-DR3841", true, {"DR3837", "DR3841"}},
      {"R4163-V", true, {"R4163", "V"}},
      {"X0-X2,X5", true, {"X0", "X1", "X2", "X5"}},
      {"X1,5,X2", false, {"X1"}},
      {"X1,1.5", false, {"X1"}},
      {"X0-Y2", false, {}},
      {"1-5", false, {}},
      {"X0-", false, {}},
      {"X1,,X2", false, {"X1"}},
      {"X1,X00000000000000000000000000000002", false, {"X1"}},
  };
  for (const Case& c : cases) {
    bool ok;
    EXPECT_EQ(Expand(c.text, &ok), c.want) << c.text;
    EXPECT_EQ(ok, c.ok) << c.text;
  }
}

TEST(RefStrRangeToStr, LimitsAndCheckOnly) {
  // With a null list the text is only checked, and nothing is collected.
  EXPECT_TRUE(RefStrRangeToStr("X0-X255,R0-R8071", nullptr));
  EXPECT_FALSE(RefStrRangeToStr("X0-X256", nullptr));
  // The loop stops at 1025 characters and the cut to 1023 leaves a comma at the end, which becomes
  // a 2, so the last item is X12. Adding another 2 makes it X122, still a valid operand, so the
  // second call can fail only because of the length of 1024.
  std::string longText = "X1";
  while (longText.size() < 1023) longText += ",X1";
  longText.resize(1023);
  if (longText.back() == ',') longText.back() = '2';
  EXPECT_TRUE(RefStrRangeToStr(longText.c_str(), nullptr));
  longText += "2";
  EXPECT_FALSE(RefStrRangeToStr(longText.c_str(), nullptr));
}

TEST(TypeToDType, ChangesNothing) {
  unsigned char t = otD;
  uint32_t n = 7;
  EXPECT_TRUE(TypeToDType(t, n));
  EXPECT_EQ(t, otD);
  EXPECT_EQ(n, 7u);
}

}  // namespace
