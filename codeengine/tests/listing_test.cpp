// The mnemonic listing: numbered entries of a network, the lines of each kind of
// instruction, the bounds of the work area and what the lines leave for other checks.
#include "listing/Listing.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "decode/Decoder.h"
#include "frame/CopyIn.h"
#include "frame/Workspace.h"
#include "operand/OperandText.h"
#include "quillcore/Quillcore18.h"
#include "support/CodeWords.h"

namespace quillcore {
namespace {

using test::Code;

// The listing of a network as its lines without CR LF; checks the line ends and the
// zero byte on the way.
std::vector<std::string> ListingLines(const std::vector<uint16_t>& words, int32_t netNumber,
                                      int* length = nullptr) {
  const std::vector<uint16_t> code = Code(words, 128);
  std::vector<char> out(64 * 1024, '#');
  const int n = GetNetNMne(code.data(), int32_t(code.size()), netNumber, out.data());
  if (length) *length = n;
  EXPECT_EQ(out[size_t(n)], '\0');
  EXPECT_EQ(n % kListEntryChars, 0);
  std::vector<std::string> lines;
  for (int at = 0; at + kListEntryChars <= n; at += kListEntryChars) {
    EXPECT_EQ(std::string(&out[size_t(at) + 26], 2), "\r\n");
    lines.emplace_back(&out[size_t(at)], 26);
  }
  return lines;
}

class Listing : public ::testing::Test {
 protected:
  void SetUp() override { SetLadSysPara(0, 4, 0x400, 0); }
};

TEST_F(Listing, LdOutAsTwoNumberedEntries) {
  int length = 0;
  const auto lines = ListingLines({0x6000, 0xC100}, 10, &length);
  EXPECT_EQ(length, 56);
  EXPECT_EQ(lines, (std::vector<std::string>{"00010M  LD         X0     ", "00011M  OUT        Y0     "}));
  const std::vector<uint16_t> code = Code({0x6000, 0xC100}, 128);
  EXPECT_EQ(GetNetNMneLen(code.data(), int32_t(code.size())), 2);
}

TEST_F(Listing, NetNumberAbove7FFFIsASubprogramEntry) {
  const auto lines = ListingLines({0x6000, 0xC100}, 0x8005);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 8), "00005S  ");
  EXPECT_EQ(lines[1].substr(0, 8), "00006S  ");
}

// One row per instruction form: the code words of a network and its whole listing.
struct ListingCase {
  const char* name;
  std::vector<uint16_t> words;
  std::vector<std::string> lines;
};

const ListingCase kCases[] = {
    {"LayoutRecordMakesNoEntryAndNoGap",
     {0x4000, 0xEE81, 0x4001, 0xC100},
     {"00001M  ORG        X0     ", "00002M  ORG        X1     ", "00003M  OUT        Y0     "}},
    {"LdOf4095BeforeOutIsFo3",
     {0x4000, 0xF5AC, 100, 2560, 0x6FFF, 0xC100},
     {"00001M  ORG        X0     ", "00002M  FUN   08 _.MOV    ", "              S :  100    ",
      "              D :  R0     ", "00003M  FO         3      ", "00004M  OUT        Y0     "}},
    {"TimerWithConstantPresetSqueezedToColumn11",
     {0x4000, 0xFD81, 100, 922},
     {"00001M  ORG        X0     ", "00002M  T5    .1   100    "}},
    // -32768 needs six columns: it runs on to the left of its five instead of losing its sign.
    {"NegativePresetKeepsItsSign",
     {0x4000, 0xFD81, 0x8000, 922},
     {"00001M  ORG        X0     ", "00002M  T5    .1   -32768 "}},
    {"ContactsCoilsAndPowerFlowElements",
     {0x4000, 0xE000, 0x8001, 0xEA00, 0xD100, 0x1005, 0x0005, 0x6FE2, 0x7FE3, 0x6400, 0x0401, 0x6FFD},
     {"00001M  ORG        X0     ", "00002M  AND   TU   X1     ", "00003M  TU                ",
      "00004M  OUT   NOT  Y0     ", "00005M  OUTS       X5     ", "00006M  OUTR       X5     ",
      "00007M  LD    SHORT       ", "00008M  LD    OPEN        ", "00009M  LD    TR   0      ",
      "00010M  OUT   TR   1      ", "00011M  FO         1      "}},
    {"DoubleAndPulseMarksOverTheTemplate",
     {0x4000, 0xF1AD, 0x0001, 0x86A0, 2560},
     {"00001M  ORG        X0     ", "00002M  FUN   08DP.MOV    ",
      "              S :         ", "                   100000 ", "              D :  R0     "}},
    {"FloatingPointConstantsAndInfinity",
     {0x4000, 0xF77F, 0x0002, 0x3FC0, 0x0000, 0x7FC0, 0x0001, 0x4000},
     {"00001M  ORG        X0     ", "00002M  FUN   202_.FADD   ",
      "              Sa:         ", "                   1.5    ",
      "              Sb:         ", "                   INF    ", "              D :  D0     "}},
    {"HexConstantOfKinds29And30",
     {0x4000, 0xF07E, 0x0001, 0x00FF, 0x1234, 5, 0x4000, 0x4002, 2560},
     {"00001M  ORG        X0     ", "00002M  FUN   98.RAMP2    ", "              Tn:  00FFH  ",
      "              Sl:  R1050  ", "              Su:  ?      ", "              D :  D0     ",
      "              Sm:  D1     ", "              WR:  R0     "}},
    {"CompareFormsByTheirCompareCode",
     {0x4000, 0xF37F, 0x001B, 2560, 5, 0xC100},
     {"00001M  ORG        X0     ", "00002M  LDF   170_.=      ", "              Sa:  2560   ",
      "              Sb:  5      ", "00003M  OUT        Y0     "}},
    {"SetOfABitAndRstDOfARegister",
     {0x4000, 0xF682, 0x0100, 0xF1C5, 2760},
     {"00001M  ORG        X0     ", "00002M  SET(  )    Y0     ", "00003M  RST(DP)    R100   "}},
    // A 32-bit counter preset prints in full when it does not fit 16 bits: 40000 is not -25536.
    {"Counter32PresetBeyond16Bits",
     {0x4000, 0x6001, 0xFD4F, 0x0000, 0x9C40, 1824, 0x6002, 0xFD4F, 0xFFFF, 0xFFFB, 1828},
     {"00001M  ORG        X0     ", "00002M  LD         X1     ", "00003M  C200       40000  ",
      "00004M  LD         X2     ", "00005M  C201       -5     "}},
    // A label of three characters: the unused places print as blanks, never as zero bytes.
    {"ShortLabelPrintsBlanks",
     {0xEF41, ('B' << 7) | 'C', 0, 0},
     {"00001M  FUN   65.LBL      ", "                :  ABC    "}},
    // Twelve characters of ->ASC: the first six on the operand's line, the rest below; blanks
    // inside the text stay.
    {"AsciiTextOnTwoLines",
     {0x4000, 0xF4F0, 0x0003, 0x2020, 0x2100, 0x0000, 0x2245, 0x0000, 0x0000, 2560},
     {"00001M  ORG        X0     ", "00002M  FUN   60_.->ASC   ", "              S :  A C    ",
      "                   DE     ", "              D :  R0     "}},
    // Words the decoder cannot read: one entry each, with the words it took for them in hex
    // (the old CMP code reads as a box of three operand words here, the last a coil's).
    {"UnreadableClassWord",
     {0x4000, 0x2005, 0xC100},
     {"00001M  ORG        X0     ", "00002M  ???   2005H       ", "00003M  OUT        Y0     "}},
    {"UnreadableAfterAnEdgePrefix",
     {0x4000, 0xE000, 0x3105, 0xC100},
     {"00001M  ORG        X0     ", "00002M  ???   E000H 3105H ", "00003M  OUT        Y0     "}},
    {"CmpOfTheOlderCodeIsUnreadable",
     {0x4000, 0xF4A0, 5, 6, 0xC100},
     {"00001M  ORG        X0     ", "00002M  ???   F4A0H 0005H ", "              0006H C100H "}},
    {"ExtensionWordOfNoInstruction",
     {0x4000, 0xF07F, 0x0105, 5, 6, 0xC100},
     {"00001M  ORG        X0     ", "00002M  ???   F07FH 0105H ", "              0005H 0006H ",
      "              C100H       "}},
};

void PrintTo(const ListingCase& c, std::ostream* os) { *os << c.name; }

class ListingForms : public Listing, public ::testing::WithParamInterface<ListingCase> {};

TEST_P(ListingForms, WholeListing) { EXPECT_EQ(ListingLines(GetParam().words, 1), GetParam().lines); }

INSTANTIATE_TEST_SUITE_P(Listing, ListingForms, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Listing, EntryCountSkipsLayoutRecordsAndEmptyCode) {
  std::vector<uint16_t> code = Code({0x4000, 0xEE81, 0x4001, 0xEE02, 0xC100}, 128);
  EXPECT_EQ(GetNetNMneLen(code.data(), int32_t(code.size())), 3);
  code = Code({0x4000, 0x2005, 0xE000, 0x3105, 0xC100}, 128);  // an unreadable word is one entry
  EXPECT_EQ(GetNetNMneLen(code.data(), int32_t(code.size())), 4);
  code = Code({0xFFFF}, 128);
  EXPECT_EQ(GetNetNMneLen(code.data(), int32_t(code.size())), 0);
  char out[4] = {'#', '#', '#', '#'};
  EXPECT_EQ(GetNetNMne(code.data(), int32_t(code.size()), 1, out), 0);
  EXPECT_EQ(out[0], '\0');
}

// The number writers and the squeeze the listing is built from.
TEST(ListingNumbers, WritersAndSqueeze) {
  struct Row {
    const char* name;
    std::string got;
    std::string want;
  };
  char b[16];
  auto field = [&b](int n) { return std::string(b, size_t(n)); };
  std::vector<Row> rows;
  WriteUnsignedLeft(b, 5, 42);
  rows.push_back({"left", field(5), "42   "});
  WriteSigned16(b, 6, -32768);
  rows.push_back({"signed16", field(6), "-32768"});
  WriteSigned32(b, 11, INT32_MIN);
  rows.push_back({"signed32", field(11), "-2147483648"});
  WriteSigned16(b, 5, 7);
  rows.push_back({"signedSmall", field(5), "    7"});
  const int zero = WriteUnsignedZero(b, 5, 123);
  rows.push_back({"zero", field(5), "00123"});
  rows.push_back(
      {"zeroResult", std::to_string(zero), std::to_string((3 << 16) | 3)});  // last digit, digit count
  WriteHex16(b, 4, 0xFF);
  rows.push_back({"hex", field(4), "00FF"});
  std::memcpy(b, " a b  c", 7);
  rows.push_back({"squeezeCount", std::to_string(SqueezeText(b, 7)), "3"});
  rows.push_back({"squeeze", field(7), "abc    "});
  for (const Row& r : rows) EXPECT_EQ(r.got, r.want) << r.name;
}

// The lines and what they leave for the checks, from one decoded instruction.
struct Listed {
  InstructionLines lines;
  int count;
};

Listed ListWords(const std::vector<uint16_t>& words) {
  Workspace& ws = EngineWorkspace();
  const std::vector<uint16_t> code = Code(words, 300);
  LoadNetwork(ws.image, code.data(), int32_t(code.size()));
  DecodedText text{};
  const std::optional<DecodedInstr> d = DecodeInstr(ws.image, 0, &text);
  Listed out{};
  EXPECT_TRUE(d.has_value());
  if (d) out.count = ListInstruction(ws, *d, 0, &text, out.lines);
  return out;
}

TEST_F(Listing, TextDefinitionOf255WordsFillsTheWorkAreaAndNoMore) {
  std::vector<uint16_t> words = {0xF07F, uint16_t((255 << 8) | 45)};
  for (int i = 0; i < 255; ++i) words.push_back(uint16_t(('A' + i % 26) << 8 | ('a' + i % 26)));
  const Listed l = ListWords(words);
  EXPECT_EQ(l.count, kListLines);
  EXPECT_EQ(std::string(l.lines.text[0], 18), "FUN   199.TXTDF   ");
  EXPECT_EQ(std::string(l.lines.text[1] + 6, 12), "AaBbCcDdEeFf");
  // 510 characters: 42 full pieces, then the last six characters (words 252-254).
  EXPECT_EQ(std::string(l.lines.text[kListLines - 1] + 6, 12), "SsTtUu      ");
}

TEST_F(Listing, SixteenOperandsOfTstcTakeSeventeenLines) {
  std::vector<uint16_t> words = {0xF455, 0x1203, 2560, 2562, 2564, 2566, 0x0809};
  for (int i = 9; i < 16; ++i) words.push_back(uint16_t(2600 + 2 * i));
  const Listed l = ListWords(words);
  EXPECT_EQ(l.count, 17);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(OperandLine(l.lines, k), k + 1) << k;
}

TEST_F(Listing, OperandLinesPointAtTheValueOfTwoLineConstants) {
  const Listed fadd = ListWords({0xF77F, 0x0002, 0x3FC0, 0x0000, 0x7FC0, 0x0001, 0x4000});
  EXPECT_EQ(OperandLine(fadd.lines, 0), 2);
  EXPECT_EQ(OperandLine(fadd.lines, 1), 4);
  EXPECT_EQ(OperandLine(fadd.lines, 2), 5);
  const Listed timer = ListWords({0xFD81, 100, 922});
  EXPECT_EQ(OperandLine(timer.lines, 0), 0);  // shown on the first line
}

TEST_F(Listing, LowestOsOfInstructionAndOperands) {
  const Listed mov = ListWords({0xF4AC, 2560, 0x4000 + 2 * 160});  // MOV R0 D160
  EXPECT_EQ(mov.lines.instructionOS, 0x100);
  EXPECT_EQ(mov.lines.operandOS[0], 0x100);
  EXPECT_EQ(mov.lines.operandOS[1], 0x300);  // D needs a V3.00 controller
  const Listed fadd = ListWords({0xF77F, 0x0002, 0x3FC0, 0x0000, 0x7FC0, 0x0001, 0x4000});
  EXPECT_EQ(fadd.lines.instructionOS, 0x420);
  const Listed contact = ListWords({0x60A0});  // LD X160
  EXPECT_EQ(contact.lines.operandOS[0], 0x300);
  const Listed flow = ListWords({0xEA00});
  EXPECT_EQ(flow.lines.instructionOS, 0x300);
}

}  // namespace
}  // namespace quillcore
