// Reading operand texts into code words and printing them back.
#include "operand/OperandText.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include "operand/OperandAreas.h"
#include "quillcore/Quillcore18.h"

namespace quillcore {
namespace {

// Reads operand texts into 16-bit code words and turns the words back into text, with the settings
// passed in an OperandEnv, here OS word, strict OS check and read-only length, instead of taken
// from shared state. A ParseContext adds how the operand is used, and both together decide which
// word a text yields or which code refuses it. The same numbering of areas runs through the parser
// tables, the printing tests and the area predicates. Floating-point constants also depend on a
// decimal separator held by the library, which has to be reloaded before it is relied on.
OperandEnv Env(uint16_t os = 0x550, bool strict = false, int32_t ror = 0) { return {os, strict, ror}; }

// Short positional form of the parser context for the tables. Make assigns by field name, so the
// order here is independent of the order in ParseContext.
struct Ctx {
  bool tc = false, op32 = false, c32 = false, uns = false;
  ParseContext Make() const {
    ParseContext c;
    c.tcAsRegisters = tc;
    c.operand32 = op32;
    c.constant32 = c32;
    c.unsignedConst = uns;
    return c;
  }
};

// word counts only where result is 0 or 612; in the other rows its 0 is a filler.
struct ParseCase {
  const char* text;
  Ctx ctx;
  OperandEnv env;
  int result;
  uint16_t word;
};

// The context changes the meaning of a text, not just its limits: T5 is 517 under kPlain but 922
// under kRegs, where timers and counters are read as registers. kWide also asks for 32 bits, so a
// reference at the end of its area is refused with 615 because its second word would lie outside.
constexpr Ctx kPlain{};
constexpr Ctx kRegs{true, false, false, false};
constexpr Ctx kWide{true, true, true, false};

// Bit references count by one from a base and registers by two. M2001 is 2064 + 2001 = 4065, R100
// is 2560 + 2 * 100 = 2760, and R4164 is 256 + 2 * 324 = 904, the same word as V. An index sets
// the top bits, 0x8000 for V and 0xC000 for Z. A combined pointer keeps its first number in the
// lowest four bits and the second above it, so RP2P3 becomes 0x7332.
const ParseCase kModeCheckCases[] = {
    {"V", kRegs, Env(), 0, 904},
    {"R4164", kRegs, Env(), 0, 904},
    {"Z", kRegs, Env(), 0, 906},
    {"R100V", kRegs, Env(), 0, 0x8000 | 2760},
    {"R100Z", kRegs, Env(), 0, 0xC000 | 2760},
    {"X5V", kPlain, Env(), 618, 0},
    {"W", kPlain, Env(), 604, 0},
    {"WT8", kPlain, Env(), 611, 0},
    {"WX4", kPlain, Env(), 609, 0},
    {"WM1904", kPlain, Env(), 613, 0},
    {"WM1912", kPlain, Env(), 0, 2545},
    {"WS0", kPlain, Env(), 0, 2181},
    {"WY16", kPlain, Env(), 0, 2082},
    {"WX232", kWide, Env(), 615, 0},
    {"000007", kPlain, Env(), 620, 0},
    {"7", kPlain, Env(), 0, 7},
    {"32767", kPlain, Env(), 0, 32767},
    {"32768", kPlain, Env(), 604, 0},
    {"65535", Ctx{false, false, false, true}, Env(), 0, 65535},
    {"-32768", kPlain, Env(), 0, 0x8000},
    {"-0", kPlain, Env(), 604, 0},
    {"65536", kPlain, Env(), 604, 0},
    {"123456", kPlain, Env(), 620, 0},
    {"H8000", kPlain, Env(), 0, 0x8000},
    {"1234H", kPlain, Env(), 0, 0x1234},
    {"H1234", kPlain, Env(), 0, 0x1234},
    {"HFFFF1", kPlain, Env(), 621, 0},
    {"H1a", kPlain, Env(), 604, 0},
    {"H", kPlain, Env(), 607, 0},
    {"C200", kRegs, Env(), 0, 1824},
    {"C200", kPlain, Env(), 0, 968},
    {"C199", kRegs, Env(), 0, 1424 + 398},
    {"T5", kRegs, Env(), 0, 922},
    {"T5", kPlain, Env(), 0, 517},
    {"T255", kWide, Env(), 615, 0},
    {"C199", kWide, Env(), 615, 0},
    {"X0001", kPlain, Env(), 0, 1},
    {"X00001", kPlain, Env(), 613, 0},
    {"X256", kPlain, Env(), 613, 0},
    {"Y10", kPlain, Env(), 0, 266},
    {"S999", kPlain, Env(), 0, 2063},
    {"M2001", kPlain, Env(), 0, 4065},
    {"M2002", kPlain, Env(), 613, 0},
    {"R3840", kRegs, Env(), 0, 256},
    {"R3904", kRegs, Env(), 0, 384},
    {"R4167", kRegs, Env(), 0, 910},
    {"R4168", kRegs, Env(), 613, 0},
    {"R5000", kRegs, Env(), 0, 10240},
    {"R8071", kWide, Env(), 615, 0},
    {"D4095", kRegs, Env(0x400), 0, 0x4000 + 8190},
    {"D4095", kRegs, Env(0x3F0), 613, 0},
    {"DX", kPlain, Env(), 611, 0},
    {"F8191", kPlain, Env(), 0, 16382},
    {"F8191", kWide, Env(), 615, 0},
    {"F8190", kWide, Env(), 0, 16380},
    {"F1", kPlain, Env(0x300, true), 1024, 0},
    {"P3", kPlain, Env(), 0, 0x7003},
    {"RP2", kPlain, Env(), 0, 0x7202},
    {"RP2P3", kPlain, Env(), 0, 0x7332},
    {"DP4", kPlain, Env(), 0, 0x7404},
    {"DP1P2", kPlain, Env(), 0, 0x7521},
    {"RP2", kPlain, Env(0x520), 1024, 0},
    {"P3", kPlain, Env(0x3F0, true), 1024, 0},
    // The reduced register set of OS 0x500-0x535 with the OS check on.
    {"D0", kRegs, Env(0x520, true), 613, 0},
    {"R600", kRegs, Env(0x520, true), 613, 0},
    {"T150", kRegs, Env(0x520, true), 613, 0},
    {"S300", kPlain, Env(0x520, true), 613, 0},
    {"M800", kPlain, Env(0x520, true), 613, 0},
    {"S271", kPlain, Env(0x520, true), 0, 1064 + 271},
    // V3.00 features: the word is filled and 612 reported.
    {"X160", kPlain, Env(0x200, true), 612, 160},
    {"D0", kRegs, Env(0x200, true), 612, 0x4000},
    {"X160", kPlain, Env(0x200, false), 0, 160},
};

TEST(OperandText, ReadsModeCheckTable) {
  for (const ParseCase& c : kModeCheckCases) {
    const OperandParse p = ParseOperandText(kModeCheck, 1, c.text, c.ctx.Make(), c.env);
    EXPECT_EQ(p.result, c.result) << c.text;
    // 612 is reported although the text was understood, so the word must be right there too; for
    // other refusals it is not examined.
    if (c.result == 0 || c.result == 612) {
      EXPECT_EQ(p.word, c.word) << c.text;
    }
  }
}

TEST(OperandText, FlagsOfConstantsAndCounters) {
  const OperandEnv env = Env();
  // H8000 counts as negative because bit 15 is set, although the text has no minus sign.
  OperandParse p = ParseOperandText(kModeCheck, 1, "H8000", kPlain.Make(), env);
  EXPECT_TRUE(p.negative && p.hex && p.constant);
  p = ParseOperandText(kModeCheck, 1, "C200", kRegs.Make(), env);
  // C200 takes two words by itself, even though the context asks for no 32-bit operand.
  EXPECT_TRUE(p.twoWord);
  EXPECT_EQ(p.wordClasses, wcCValue);
  p = ParseOperandText(kModeCheck, 1, "-5", kPlain.Make(), env);
  EXPECT_TRUE(p.negative);
  EXPECT_EQ(p.word, 0xFFFB);
  // 100000 is 0x186A0: the low half 0x86A0 goes into word and the high half 1 into second.
  p = ParseOperandText(kModeCheck, 1, "100000", Ctx{false, false, true, false}.Make(), env);
  EXPECT_EQ(p.result, 0);
  EXPECT_EQ(p.word, 0x86A0);
  EXPECT_EQ(p.second, 1);
  EXPECT_TRUE(p.twoWord);
  p = ParseOperandText(kModeCheck, 1, "M1920", kPlain.Make(), env);
  EXPECT_EQ(p.bitClasses, bcM | bcMHigh | bcFixedRelay);
  // A read-only length of 4 covers R5000 to R5003. R5003 alone is still inside, but as a 32-bit
  // operand it also takes R5004 and is refused with 625.
  p = ParseOperandText(kModeCheck, 1, "R5003", kRegs.Make(), Env(0x550, false, 4));
  EXPECT_EQ(p.wordClasses, wcRorInside);
  p = ParseOperandText(kModeCheck, 1, "R5003", Ctx{true, true}.Make(), Env(0x550, false, 4));
  EXPECT_EQ(p.result, 625);
  p = ParseOperandText(kModeCheck, 1, "", kPlain.Make(), env);
  EXPECT_TRUE(p.empty);
  EXPECT_EQ(p.result, 0);
}

// Check mode puts the index into the word, 0x8000 | 2760 for the same text. Display mode keeps the
// plain 2760 and reports V separately, so code that needs the index must read p.index there.
TEST(OperandText, DisplayModeReportsIndexWithoutSettingIt) {
  const OperandParse p = ParseOperandText(kModeDisplay, 1, "R100V", kRegs.Make(), Env());
  EXPECT_EQ(p.result, 0);
  EXPECT_EQ(p.word, 2760);
  EXPECT_EQ(p.index, IndexReg::V);
}

TEST(OperandText, ThirtyTwoBitCounterExport) {
  // The export takes no environment argument, so the settings are made through the shared call
  // first.
  SetLadSysPara(0, 4, 0x400, 0);
  EXPECT_TRUE(ChkFunPaC32Bits("C200"));
  EXPECT_TRUE(ChkFunPaC32Bits("C255"));
  EXPECT_FALSE(ChkFunPaC32Bits("C199"));
  EXPECT_FALSE(ChkFunPaC32Bits("D200"));
  EXPECT_FALSE(ChkFunPaC32Bits(""));
}

// Every text of the table that reads without error prints back to itself.
TEST(OperandText, ReferencesPrintBackToTheirTexts) {
  // Only texts in the form the printer uses can come back unchanged: R4164 reads without error
  // too, but its word 904 prints as "V".
  const OperandEnv env = Env();
  const struct {
    const char* text;
    Ctx ctx;
  } kRoundTrips[] = {
      {"V", kRegs},      {"Z", kRegs},      {"R100V", kRegs},   {"R100Z", kRegs},  {"C200", kRegs},
      {"C200", kPlain},  {"T5", kRegs},     {"T5", kPlain},     {"X5", kPlain},    {"Y10", kPlain},
      {"S999", kPlain},  {"M2001", kPlain}, {"R3840", kRegs},   {"R4167", kRegs},  {"R5000", kRegs},
      {"R0", kRegs},     {"D4095", kRegs},  {"WM1912", kPlain}, {"WS0", kPlain},   {"WY16", kPlain},
      {"WX240", kPlain}, {"P3", kPlain},    {"RP2P3", kPlain},  {"DP1P2", kPlain}, {"DP4", kPlain},
  };
  for (const auto& c : kRoundTrips) {
    const OperandParse p = ParseOperandText(kModeCheck, 1, c.text, c.ctx.Make(), env);
    // Stops here on a refusal, since the word would then be no reference worth printing.
    ASSERT_EQ(p.result, 0) << c.text;
    char out[8];
    EXPECT_TRUE(OperandRefToText(out, 7, p.isWord, 1, p.word, env)) << c.text;
    // The whole field: the text squeezed to the left, blanks behind it.
    std::string want(c.text);
    // The field is 7 characters wide and is compared by length, so the test needs no terminator in
    // out.
    want.resize(7, ' ');
    EXPECT_EQ(std::string(out, 7), want);
  }
  // R4164 and R4165 print as "V" and "Z", except in the cross reference.
  EXPECT_STREQ(WordRefToText(904, 1, env).text, "V");
  EXPECT_STREQ(WordRefToText(906, 1, env).text, "Z");
  EXPECT_STREQ(WordRefToText(904, -2, env).text, "R4164");
  // With -2 the index is dropped as well: the word for R100V prints as plain R100.
  EXPECT_STREQ(WordRefToText(0x8000 | 2760, -2, env).text, "R100");
  EXPECT_STREQ(WordRefToText(16382, 56, env).text, "F8191");
  // A word that does not fit the asked type is reported through ok: 100 lies in the range of bit
  // references, not of word references.
  EXPECT_FALSE(WordRefToText(100, 1, env).ok);
  EXPECT_FALSE(BitRefToText(5, 0, env).ok);
  // This function leaves the text right-aligned in its field; OperandRefToText is the one that
  // moves it to the left.
  EXPECT_STREQ(BitRefToText(5, 1, env).text, "   X5");
  EXPECT_EQ(BitRefToText(160, 1, env).attribute, 768);
  EXPECT_EQ(WordRefToText(0x4000, 1, env).attribute, 768);
  EXPECT_EQ(WordRefToText(2560, 1, env).attribute, 256);
}

// The readers return 0 for success and 1 for failure, the opposite of a truth value. The writers
// return the number of characters that belong to the number, without blanks: 3 for "-25" in a
// field of 6.
TEST(OperandText, NumberReadersSkipBlanksAndWrap) {
  uint16_t v = 0;
  EXPECT_EQ(ReadDecimal16(" 12  ", 5, &v), 0);
  EXPECT_EQ(v, 12);
  // Blanks at the ends are passed over, but one between digits counts as a zero: "1 2" reads as
  // 102.
  EXPECT_EQ(ReadDecimal16("1 2", 3, &v), 0);
  EXPECT_EQ(v, 102);
  EXPECT_EQ(ReadDecimal16("   ", 3, &v), 1);
  EXPECT_EQ(ReadDecimal16("1a", 2, &v), 1);
  // Overflow is no error: 65537 is reduced modulo 65536 and gives 1, so range checks are up to the
  // caller.
  EXPECT_EQ(ReadDecimal16("65537", 5, &v), 0);
  EXPECT_EQ(v, 1);
  // Lower-case hex digits are refused, as in the parser table, where "H1a" gives 604.
  EXPECT_EQ(ReadHex16("7FfF", 4, &v), 1);
  uint32_t w = 0;
  EXPECT_EQ(ReadHex32("DEADBEEF", 8, &w), 0);
  EXPECT_EQ(w, 0xDEADBEEFu);
  char out[8];
  EXPECT_EQ(WriteSigned16(out, 6, -25), 3);
  EXPECT_EQ(std::string(out, 6), "   -25");
  EXPECT_EQ(WriteHex16(out, 4, 0x1F), 4);
  EXPECT_EQ(std::string(out, 4), "001F");
  EXPECT_EQ(WriteUnsignedLeft(out, 5, 42), 2);
  EXPECT_EQ(std::string(out, 5), "42   ");
}

TEST(OperandText, AreaPredicates) {
  const OperandEnv strictOld = Env(0x200, true);
  EXPECT_TRUE(IsBitRef(159, strictOld));
  EXPECT_FALSE(IsBitRef(160, strictOld));
  EXPECT_TRUE(IsBitRef(160, Env()));
  EXPECT_TRUE(IsNoRef(4095));
  EXPECT_TRUE(IsC32Ref(1824));
  // 0x5800 is D3072, since (0x5800 - 0x4000) / 2 = 3072. It becomes a register only from OS 0x400
  // on, and that holds without the strict check.
  EXPECT_FALSE(IsRegisterRef(0x5800, Env(0x300)));
  EXPECT_TRUE(IsRegisterRef(0x5800, Env(0x400)));
  EXPECT_FALSE(IsRegisterRef(2100, Env()));  // a word group
  // 2064 + 800 is M800, the relay that the parser table refuses with 613 under the same OS word.
  // Under 0x400 it is in range.
  EXPECT_TRUE(BitRefOutOfRange(2064 + 800, Env(0x520, true)));
  EXPECT_FALSE(BitRefOutOfRange(2064 + 800, Env(0x400, true)));
  // Blocks: R3902 + 2 registers stays, + 3 leaves R3840-R3903.
  EXPECT_FALSE(BlockCrossesArea(256 + 2 * 62, true, 2, Env()));
  EXPECT_TRUE(BlockCrossesArea(256 + 2 * 62, true, 3, Env()));
  EXPECT_TRUE(BlockCrossesArea(250, false, 10, Env()));  // X250-X259
  // A pointer names no fixed register, so even a length of 100 is not reported as crossing an
  // area.
  EXPECT_FALSE(BlockCrossesArea(0x7202, true, 100, Env()));
  // WM1896 covers M1896-M1911, WM1904 would cross M1912.
  EXPECT_FALSE(BlockCrossesArea(2306 + 1896 / 8, true, 1, Env()));
  // Word groups are numbered per 8 relays, hence the division: WM1904 is 2306 + 238 = 2544, and
  // WM1912 is the next number.
  EXPECT_TRUE(BlockCrossesArea(2306 + 1904 / 8, true, 2, Env()));
}

// The area tests of word references look at the register, not at its index
// bits: R100V is in R0-R3839, R6100Z is a register and no pointer.
TEST(OperandText, WordAreaTestsIgnoreTheIndexBits) {
  const OperandEnv env = Env(0x550, false, 4);
  // R6100 is chosen because its word is 0x3098. With the Z bits it becomes 0xF098, which contains
  // the bits of 0x7000 and would pass for a pointer if the index were not removed first.
  const uint16_t r100 = 2560 + 200, r5000 = 10240, r6100 = 10240 + 2 * 1100;
  for (uint16_t index : {uint16_t(0), uint16_t(0x8000), uint16_t(0xC000)}) {
    SCOPED_TRACE(index);
    EXPECT_TRUE(InR0Area(index | r100));
    EXPECT_TRUE(InAnyRArea(index | r100));
    EXPECT_TRUE(InR3840Area(index | 256));
    EXPECT_TRUE(InR3968Area(index | 910));
    EXPECT_TRUE(InR5000Area(index | r6100));
    EXPECT_TRUE(InReadOnlyArea(index | r5000, env));
    EXPECT_FALSE(IsPointerRef(index | r6100, env));
    uint16_t start = 0, end = 0;
    EXPECT_TRUE(RegisterAreaRange(index | r100, env, &start, &end));
    EXPECT_EQ(start, 2560);
    // The end is exclusive: R3839 has the word 10238, and 10240 already belongs to R5000.
    EXPECT_EQ(end, 10240);
    EXPECT_TRUE(RegisterAreaRange(index | r6100, env, &start, &end));
    // Four read-only registers take 8 in word numbers, so the writable part begins at R5004.
    EXPECT_EQ(start, r5000 + 8);  // beyond the read-only area of 4
    EXPECT_EQ(end, 0x4000);
  }
  EXPECT_TRUE(IsPointerRef(0x7202, env));
  EXPECT_TRUE(InDArea(0x4000, env));
}

// Digits are required on both sides of the decimal sign, and both signs are accepted whatever the
// user's separator is. The magnitude has to fit a single-precision float, so 3.4E38 passes and
// 3.5E38 does not. A zero mantissa passes with any of these exponents, as 0.0E99 shows.
TEST(OperandText, FloatTextSyntaxAndMagnitude) {
  const struct {
    const char* text;
    bool ok;
  } kCases[] = {
      {"1.5", true},     {"1,5", true},   {"-2.5E3", true},  {"3.4E38", true},
      {"3.5E38", false}, {"1E39", false}, {"1.2E-38", true}, {"1E-39", false},
      {".5", false},     {"5.", false},   {"1.5.2", false},  {"1E", false},
      {"E5", false},     {"1-2", false},  {"0.0E99", true},  {"1e+5", true},
  };
  for (const auto& c : kCases) EXPECT_EQ(CheckFloatText(c.text), c.ok) << c.text;
}

// Copies the bytes, because reading a float through an integer pointer is undefined in C++.
uint32_t FloatBits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, 4);
  return b;
}

TEST(OperandText, FloatConstantsFollowTheUserSeparator) {
  // The library never switches the process locale.
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  ReloadUserDecimalSeparator();
  // The separator comes from the environment of the test run. The cases below assume a point, so
  // the test ends here if another one is set.
  ASSERT_EQ(UserDecimalSeparator(), '.');
  const OperandEnv env = Env();
  OperandParse p = ParseOperandText(kModeCheck, 32, "1.5", kPlain.Make(), env);
  ASSERT_EQ(p.result, 0);
  // 1.5f is 0x3FC00000, so second holds 0x3FC0 and word holds 0. twoWord stays false although both
  // halves are in use.
  EXPECT_EQ((uint32_t(p.second) << 16) | p.word, FloatBits(1.5f));
  EXPECT_FALSE(p.twoWord);
  // A lone minus sign is accepted in this kind and reads as zero.
  p = ParseOperandText(kModeCheck, 32, "-", kPlain.Make(), env);
  EXPECT_EQ(p.result, 0);
  EXPECT_EQ(p.word | p.second, 0);
  // A comma is no decimal point here: refused rather than read as 1.
  EXPECT_EQ(ParseOperandText(kModeCheck, 32, "1,5", kPlain.Make(), env).result, 620);
  EXPECT_EQ(ParseOperandText(kModeCheck, 32, "1.5X", kPlain.Make(), env).result, 620);
  // The same text in a register kind is no float at all.
  EXPECT_EQ(ParseOperandText(kModeCheck, 1, "1.5", kPlain.Make(), env).result, 604);
}

// Runs in a child process: the locale is read as at load, under LC_ALL, and
// the child's exit code tells which expectation failed (0 = all held).
int CheckCommaLocale(const std::string& dir) {
  // Both variables must be set before the reload: LOCPATH tells glibc where the freshly built
  // locale lies, and LC_ALL takes precedence over LC_NUMERIC and LANG.
  setenv("LOCPATH", dir.c_str(), 1);
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  ReloadUserDecimalSeparator();
  if (UserDecimalSeparator() != ',') return 2;
  if (std::strcmp(std::setlocale(LC_NUMERIC, nullptr), "C") != 0) return 3;
  const OperandParse p = ParseOperandText(kModeCheck, 32, "2,25", kPlain.Make(), Env());
  // 2.25 has an exact binary form, so comparing the bits is reliable.
  if (p.result != 0 || ((uint32_t(p.second) << 16) | p.word) != FloatBits(2.25f)) return 4;
  if (ParseOperandText(kModeCheck, 32, "2.25", kPlain.Make(), Env()).result != 620) return 5;
  return 0;
}

// The environment and the separator are changed only in the child, so the tests that run
// afterwards in this process still see a point.
TEST(OperandText, FloatConstantsWithACommaLocale) {
  const std::string dir = std::string(QUILLON_BIN_DIR) + "/../test-locales";
  const std::string cmd =
      "mkdir -p " + dir + " && localedef -i de_DE -f UTF-8 " + dir + "/de_DE.UTF-8 >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << "localedef could not build de_DE (the locales package)";
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  // _exit ends the child without running the exit handlers and stream flushes it inherited from
  // the test program. Its result reaches the parent only as the exit status.
  if (pid == 0) _exit(CheckCommaLocale(dir));
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // A child killed by a signal has no exit code, so this is tested before the code is read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace quillcore
