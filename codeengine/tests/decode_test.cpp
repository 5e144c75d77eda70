// Decoding single instructions and finding where networks end.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "compile/Compiler.h"
#include "decode/Decoder.h"
#include "decode/ScanNetwork.h"
#include "frame/CopyIn.h"
#include "frame/EngineParams.h"
#include "quillcore/Quillcore18.h"
#include "support/CodeWords.h"
#include "tables/OperandOrder.h"
#include "tables/Patching.h"

namespace quillcore {
namespace {

using test::Code;

struct DecodeCase {
  const char* name;
  std::vector<uint16_t> words;
  bool newCoding;
  uint8_t cls, kind;
  uint16_t op0, op1;
  int wordCount;
  uint8_t flags;
};

CodeImage gImage;
DecodedNetwork gNetwork;

void Load(const std::vector<uint16_t>& words) {
  const std::vector<uint16_t> code = Code(words);
  LoadImage(gImage, code.data(), int32_t(code.size()));
}

// The instruction at word pos of the loaded words.
std::optional<DecodedInstr> Decode(int32_t pos, DecodedText* text = nullptr) {
  return DecodeInstr(gImage, pos, text);
}

// clang-format off
const DecodeCase kDecodeCases[] = {
  {"Ld",          {0x6012},                 true,  icLd,       ekContact,     18,  0, 1, 0},
  {"LdNot",       {0x7012},                 true,  icLd,       ekContactNot,  18,  0, 1, 0},
  {"TuContact",   {0xE000, 0x6012},         true,  icLd,       ekContactUp,   18,  0, 2, 0},
  {"TuOldCoding", {0xE000, 0x6012, 0xCFFB}, false, icLd,       ekContactUp,   18,  0, 3, 0},
  {"TdContact",   {0xE000, 0x9012},         true,  icAnd,      ekContactDown, 18,  0, 2, 0},
  {"Short",       {0x6FE2},                 true,  icLd,       ekShort,       0,   0, 1, 0},
  {"Open",        {0x7FE2},                 true,  icLd,       ekOpen,        0,   0, 1, 0},
  {"Fo",          {0x6FFC},                 true,  icLd,       ekFo,          0,   0, 1, 0},
  {"LdTr",        {0x6400},                 true,  icLd,       ekTr,          0,   0, 1, 0},
  {"OrgX1",       {0x4001},                 true,  icOrg,      ekContact,     1,   0, 1, 0},
  {"OrNot",       {0xB005},                 true,  icOr,       ekContactNot,  5,   0, 1, 0},
  {"OutTr",       {0x0400},                 true,  icOut,      ekTr,          0,   0, 1, 0},
  {"OutSet",      {0x1005},                 true,  icOut,      ekOutSet,      5,   0, 1, 0},
  {"OutReset",    {0x0005},                 true,  icOut,      ekOutReset,    5,   0, 1, 0},
  {"Out",         {0xC100},                 true,  icOut,      ekOut,         256, 0, 1, 0},
  {"OutNot",      {0xD100},                 true,  icOut,      ekOutNot,      256, 0, 1, 0},
  {"AndLd",       {0xE200},                 true,  icAndLd,    0,             0,   0, 1, 0},
  {"OrLd",        {0xE522},                 true,  icOrLd,     0,             9,   2, 1, 0},
  {"FlowDown",    {0xE800},                 true,  icAnd,      ekFlowDown,    0,   0, 1, 0},
  {"FlowUp",      {0xEA00},                 true,  icAnd,      ekFlowUp,      0,   0, 1, 0},
  {"FlowNot",     {0xEC00},                 true,  icAnd,      ekFlowNot,     0,   0, 1, 0},
  {"Layout",      {0xEE03},                 true,  icLayout,   ekLayout,      3,   0, 1, 0},
  {"LayoutEnd",   {0xEE85},                 true,  icLayout,   ekLayoutEnd,   5,   0, 1, 0},
  {"Timer",       {0xFD81, 0x0064, 0x039A}, true,  icFunction, 1,             100, 5, 3, dfSpecial},
  {"Counter32",   {0xFD4F, 0x0001, 0x0002, 0x0720}, true, icFunction, 4,     2,   200, 4, dfSpecial},
  {"SetY0",       {0xFC82, 0x0100},         true,  icFunction, 5,             256, 0, 2, dfSpecial},
  {"End",         {0xFCFE},                 true,  icFunction, 7,             0,   0, 1, dfSpecial},
  {"From",        {0xFC87, 0x0003, 0x0000}, true,  icFunction, 12,            3,   0, 3, dfSpecial},
  {"AddNew",      {0xFC62, 0x0001, 0x0002, 0x0003}, true, icFunction, 11,     1,   2, 4, 0},
  {"Label",       {0xEF00, 0x29D4, 0x2941, 0x2A00}, true, icFunction, 65,     0,   0x53, 4, 0},
  {"FloatAdd",    {0xFC7F, 0x0002, 1, 2, 3, 4, 5}, true, icFunction, 202,     2,   4, 7, 0},
  {"CompareLd",   {0xFC7F, 0x001B, 7, 8},   true,  icFunction, 170,           7,   8, 4, dfCompare},
  {"Break",       {0xFC76, 0x0009},         true,  icFunction, 22,            0,   0, 2, 0},
};
// clang-format on

TEST(Decode, OneInstruction) {
  for (const DecodeCase& c : kDecodeCases) {
    SCOPED_TRACE(c.name);
    SetLadSysPara(0, 0x04, 0x400, 0);
    gEngineParams.newCoding = c.newCoding;
    Load(c.words);
    const std::optional<DecodedInstr> decoded = Decode(0);
    ASSERT_TRUE(decoded);
    const DecodedInstr& d = *decoded;
    EXPECT_EQ(d.cls, c.cls);
    EXPECT_EQ(d.kind, c.kind);
    EXPECT_EQ(d.operands[0], c.op0);
    EXPECT_EQ(d.operands[1], c.op1);
    EXPECT_EQ(d.wordCount, c.wordCount);
    EXPECT_EQ(d.flags & (dfSpecial | dfPulse | dfDouble | dfCompare), c.flags);
  }
}

TEST(Decode, EndOfCode) {
  Load({0xFFFF});
  EXPECT_FALSE(Decode(0));
}

TEST(Decode, TimerPresetIsAConstantAndTheNumberComesFromTheValueRegister) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  Load({0xFD80, 0x000A, 912});
  const std::optional<DecodedInstr> d = Decode(0);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->operands[1], 0);
  EXPECT_EQ(d->constFlags & 1, 1);
}

TEST(Decode, JumpKeepsItsTargetAndLabel) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  // JMP to word 0x0123, label "AB" + four zero characters
  Load({0xF78C, 0x0123, (0x41 << 7) | 0x42, 0, 0});
  std::optional<DecodedInstr> d = Decode(0);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->kind, 66);
  EXPECT_EQ(d->operands[6], 0x0123);
  EXPECT_EQ(d->operands[0], 0x41);
  EXPECT_EQ(d->operands[1], 0x42);
  EXPECT_EQ(d->wordCount, 5);
  EXPECT_FALSE(d->flags & dfPulse);
  Load({0xF38C, 0x0123, 0, 0, 0});
  d = Decode(0);
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->flags & dfPulse) << "bit 2 clear is the pulse form";
}

TEST(Decode, DisplayOrderFollowsTheOrderRow) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  // SUM (24): code order N, S, D; shown S, N, D
  Load({0xFCC0, 0x0011, 0x0022, 0x0033});
  const std::optional<DecodedInstr> d = Decode(0);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->operands[0], 0x22);
  EXPECT_EQ(d->operands[1], 0x11);
  EXPECT_EQ(d->operands[2], 0x33);
  DecodedInstr back = *d;
  ReorderOperands(back, OrderDirection::ToCode);
  EXPECT_EQ(back.operands[0], 0x11);
  EXPECT_EQ(back.operands[1], 0x22);
}

std::vector<uint16_t> Compile(const DecodedInstr& d);

// The instruction of `words` on OS os, of the given kind and as long as the words.
std::optional<DecodedInstr> DecodeWhole(uint16_t os, const std::vector<uint16_t>& words, int kind) {
  SetLadSysPara(0, 0x04, os, 0);
  Load(words);
  std::optional<DecodedInstr> d = Decode(0);
  if (d) {
    EXPECT_EQ(d->kind, kind);
    EXPECT_EQ(d->wordCount, int(words.size()));
  }
  return d;
}

// Instructions whose two-word operands are not shown where their words stand: the words
// as the controller reads them, and the operands (word, high word) as the box shows them.
struct MovedCase {
  const char* name;
  uint16_t os;
  std::vector<uint16_t> words;
  int kind;
  std::vector<std::pair<uint16_t, uint16_t>> shown;
  uint16_t constFlags;
};

// clang-format off
const MovedCase kMovedCases[] = {
  // zone compares: the limits Su and Sl first, then the tested register S; shown S, Su, Sl
  {"ZNCMP",        0x400, {0xF7DA, 0x0002, 0x0004, 0x0A0A}, 37, {{0x0A0A, 0}, {2, 0}, {4, 0}}, 0x0006},
  {"ZNCMP 32-bit", 0x400, {0xF7DB, 0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0A0A}, 37,
                   {{0x0A0A, 0}, {2, 1}, {4, 3}}, 0x0006},
  {"FZCP",         0x420, {0xF77F, 0x0007, 0x0001, 0x0002, 0x0003, 0x0004, 0x0A0A}, 207,
                   {{0x0A0A, 0}, {2, 1}, {4, 3}}, 0x0006},
  // the preset first, then the value register; shown CV, PV
  {"UDCTR 32-bit", 0x400, {0xF301, 0x0001, 0x0002, 0x0A0A}, 7, {{0x0A0A, 0}, {2, 1}}, 0x0002},
  {"T.01S 32-bit", 0x400, {0xFF41, 0x0001, 0x0002, 0x0A0A}, 87, {{0x0A0A, 0}, {2, 1}}, 0x0002},
  // a packed word of D (CV or PV) and the counter, then the 32-bit set value; shown S, CN, D
  {"HSCTW",        0x400, {0xF7E7, 0x0102, 0x0001, 0x0002}, 93, {{2, 1}, {2, 0}, {1, 0}}, 0x0001},
  // the 32-bit value S first, then the mode; shown MD, S, Ns, Nl, D, Nd
  {"TDSP",         0x400, {0xFD0F, 0x0001, 0x0002, 3, 4, 5, 0x0A28, 6}, 84,
                   {{3, 0}, {2, 1}, {4, 0}, {5, 0}, {0x0A28, 0}, {6, 0}}, 0x0002},
};
// clang-format on

TEST(Decode, TwoWordOperandsMoveWithTheOrderRow) {
  for (const MovedCase& c : kMovedCases) {
    SCOPED_TRACE(c.name);
    const std::optional<DecodedInstr> d = DecodeWhole(c.os, c.words, c.kind);
    ASSERT_TRUE(d);
    for (size_t j = 0; j < c.shown.size(); ++j) {
      EXPECT_EQ(d->operands[j], c.shown[j].first) << j;
      EXPECT_EQ(j < kHighWords ? d->highWords[j] : 0, c.shown[j].second) << j;
    }
    EXPECT_EQ(d->constFlags, c.constFlags);
    EXPECT_EQ(Compile(*d), c.words);
  }
}

// The 32-bit PLSO (81) holds operand 0's word back before its index word; the
// index bits belong to operand 1 (shown as operand 2 once the mode moves in front).
TEST(Decode, PulseOutputIndexWordReachesOperandOne) {
  for (uint16_t os : {0x300, 0x400}) {
    SetLadSysPara(0, 0x04, os, 0);
    // op0, index (bits 15-14 and 7-6 set), op1 as high word + word, op2, op3, op4
    Load({0xF615, 0x0003, 0xC0C0, 0x0001, 0x2345, 0x0007, 0x0008, 0x0009});
    const std::optional<DecodedInstr> d = Decode(0);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->kind, 81);
    EXPECT_EQ(d->wordCount, 8);
    EXPECT_EQ(d->operands[1], 0x0003) << std::hex << os;
    EXPECT_EQ(d->highWords[2], 0xC001) << std::hex << os;
    EXPECT_EQ(d->operands[2], 0xE345) << std::hex << os;
    EXPECT_EQ(d->operands[3], 0x0007);
    EXPECT_EQ(d->operands[0], 0);
  }
}

// Instructions whose operand words depart from one word per operand; expectations in
// code order (the display order is undone first).
struct LayoutCase {
  const char* name;
  uint16_t os;
  std::vector<uint16_t> words;
  int kind;
  std::vector<uint16_t> operands;
  uint16_t constFlags, omitFlags;
};

// clang-format off
const LayoutCase kLayoutCases[] = {
  // CRC16: operand 0 is the constant flag of operand 1
  {"Crc16",       0x400, {0xF675, 0x11, 0x22, 0x33}, 31, {1, 0x11, 0x22, 0x33}, 0x0000, 0x0000},
  // TPCTL below OS 0x400: operands 1 and 2 share a word; 0 in operands 0, 8, 9 is omitted
  // (and brings an omission prefix, as it has more than eight operands)
  {"Tpctl300",    0x300, {0xFCD7, 0x0014, 0xF454, 0, 0x0102, 3, 4, 5, 6, 7, 0, 9}, 86,
                  {0, 1, 2, 3, 4, 5, 6, 7, 0, 9}, 0x0000, 0x0101},
  // from OS 0x400 the mode (constant flag 0) moves in front
  {"Tpctl400",    0x400, {0xF554, 0, 0x0102, 3, 4, 5, 6, 7, 0, 9}, 86,
                  {1, 0, 1, 2, 3, 4, 5, 6, 7, 0, 9}, 0x0001, 0x0202},
  // TSTC: packed words for operands 0-2 and 7-8; a 0 among 8-15 is omitted
  {"Tstc",        0x300, {0xFCD7, 0x001C, 0xF455, 0x21AB, 3, 4, 5, 6, 0x0708, 9, 0, 11, 12, 13, 14, 15}, 73,
                  {1, 2, 0xAB, 3, 4, 5, 6, 7, 8, 9, 0, 11, 12, 13, 14, 15}, 0x0000, 0x0400},
  // RAMP: a mask word carries constant flag 3 and the top bits of operands 2 and 3
  {"Ramp",        0x400, {0xFB16, 0xC0C1, 0x10, 0x11, 0x12, 0x13, 0x14}, 95,
                  {0x10, 0x11, 0xC012, 0xC013, 0x14}, 0x000D, 0x0000},
  // RAMP2: constant flags move up, the mask's bit 0 is constant flag 0
  {"Ramp2",       0x460, {0xF57E, 0x0001, 1, 2, 3, 4, 5, 6}, 98, {1, 2, 3, 4, 5, 6}, 0x0003, 0x0000},
  // HSPWM: one word holds operands 0-2
  {"Hspwm",       0x400, {0xF77B, 0x1203, 0x33, 0x44, 0x55}, 139,
                  {0x12, 1, 1, 0x33, 0x44, 0x55}, 0x0018, 0x0000},
};
// clang-format on

TEST(Decode, OperandLayoutsOfTheSettingInstructions) {
  for (const LayoutCase& c : kLayoutCases) {
    SCOPED_TRACE(c.name);
    const std::optional<DecodedInstr> d = DecodeWhole(c.os, c.words, c.kind);
    ASSERT_TRUE(d);
    DecodedInstr code = *d;
    ReorderOperands(code, OrderDirection::ToCode);
    for (size_t i = 0; i < c.operands.size(); ++i) EXPECT_EQ(code.operands[i], c.operands[i]) << i;
    EXPECT_EQ(code.constFlags, c.constFlags);
    EXPECT_EQ(code.omitFlags, c.omitFlags);
  }
}

std::vector<uint16_t> Compile(const DecodedInstr& d) {
  uint16_t out[kMaxInstrWords];
  const int n = EmitInstruction(d, {}, out);
  return std::vector<uint16_t>(out, out + n);
}

// The compiler writes each layout case back as the words it was read from. (The single
// instructions of OneInstruction may use words the decoder reads alike, such as 0x0400
// for OUT TR 0 or a head bit 3 off its default; those compile to what decodes the same.)
TEST(Decode, EveryCaseCompilesBackToItsWords) {
  for (const DecodeCase& c : kDecodeCases) {
    SCOPED_TRACE(c.name);
    SetLadSysPara(0, 0x04, 0x400, 0);
    gEngineParams.newCoding = c.newCoding;
    SelectCodeVariant();
    Load(c.words);
    const std::optional<DecodedInstr> d = Decode(0);
    ASSERT_TRUE(d);
    const std::vector<uint16_t> words = Compile(*d);
    Load(words);
    const std::optional<DecodedInstr> again = Decode(0);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->cls, d->cls);
    EXPECT_EQ(again->kind, d->kind);
    EXPECT_EQ(std::vector<uint16_t>(again->operands, again->operands + kOperands),
              std::vector<uint16_t>(d->operands, d->operands + kOperands));
    EXPECT_EQ(std::vector<uint16_t>(again->highWords, again->highWords + kHighWords),
              std::vector<uint16_t>(d->highWords, d->highWords + kHighWords));
    EXPECT_EQ(again->flags, d->flags);
    EXPECT_EQ(again->constFlags, d->constFlags);
    EXPECT_EQ(again->omitFlags, d->omitFlags);
    EXPECT_EQ(again->wordCount, int(words.size()));
  }
  for (const LayoutCase& c : kLayoutCases) {
    SCOPED_TRACE(c.name);
    SetLadSysPara(0, 0x04, c.os, 0);
    SelectCodeVariant();
    Load(c.words);
    const std::optional<DecodedInstr> d = Decode(0);
    ASSERT_TRUE(d);
    EXPECT_EQ(Compile(*d), c.words);
  }
}

TEST(Decode, OmissionPrefix) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  Load({0xFCD7, 0x0400, 0xFCAC, 0x0001, 0x0002});
  const std::optional<DecodedInstr> d = Decode(0);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->kind, 8);
  EXPECT_EQ(d->omitFlags, 0x04);
  EXPECT_EQ(d->wordCount, 5);
}

TEST(Decode, TextDefinition) {
  SetLadSysPara(0, 0x04, 0x471, 0);
  Load({0xFC7F, 0x022D, 0x4142, 0x4344});
  DecodedText text{};
  const std::optional<DecodedInstr> d = Decode(0, &text);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->kind, 199);
  EXPECT_EQ(d->wordCount, 4);
  EXPECT_EQ(text.words, 2);
  EXPECT_EQ(text.bytes[0], 'A');
  EXPECT_EQ(text.bytes[3], 'D');
}

int32_t Scan(const std::vector<uint16_t>& words, int32_t& end) {
  Load(words);
  return ScanNetwork(gImage, 0, end, gNetwork);
}

TEST(ScanNetworks, OrgAfterALayoutRecordStaysInTheNetwork) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  int32_t end = -1;
  ASSERT_EQ(Scan({0x4000, 0xC100, 0xEE01, 0x4001, 0xC101}, end), 0);
  EXPECT_EQ(end, 5);
  EXPECT_EQ(gNetwork.count, 5);
  ASSERT_EQ(Scan({0x4000, 0xC100, 0x4001, 0xC101}, end), 0);
  EXPECT_EQ(end, 2);
  EXPECT_EQ(gNetwork.count, 2);
  EXPECT_EQ(gNetwork.positions[1], 2);
  EXPECT_EQ(gNetwork.positions[2], -1);
}

TEST(ScanNetworks, CutAfter193Instructions) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  std::vector<uint16_t> words{0x4000};
  words.insert(words.end(), 200, 0x8001);
  int32_t end = -1;
  ASSERT_EQ(Scan(words, end), 0);
  EXPECT_EQ(gNetwork.count, 193);
  EXPECT_EQ(end, 193);
}

TEST(ScanNetworks, NetworksThatEndAfterThemselves) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  int32_t end = -1;
  // MCE stands alone: the network before it ends there, and its own ends after it
  ASSERT_EQ(Scan({0x4000, 0xFC89, 0x0001, 0x4001}, end), 0);
  EXPECT_EQ(end, 1);
  Load({0x4000, 0xFC89, 0x0001, 0x4001});
  ASSERT_EQ(ScanNetwork(gImage, 1, end, gNetwork), 0);
  EXPECT_EQ(end, 3);
  // a second JMP ends the network before it
  ASSERT_EQ(Scan({0x4000, 0xF78C, 1, 0, 0, 0, 0xF78C, 1, 0, 0, 0}, end), 0);
  EXPECT_EQ(end, 6);
  EXPECT_EQ(Scan({0xFFFF}, end), -1);
}

TEST(ScanNetworks, LdOfTheSpecialOperandBeforeAnOut) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  int32_t end = -1;
  ASSERT_EQ(Scan({0x4000, 0x6FFF, 0xC100}, end), 0);
  EXPECT_TRUE(gNetwork.records[1].flags & dfLdBeforeOut);
}

// Words the compiler never writes and the controller reads as something else are not
// drawn as the instruction the tables would name: one-byte classes 0x20-0x3F, function
// codes of the other OS generation or of no instruction, ->ASC text words with bits that
// belong to no character. The same instructions in their own forms decode.
struct ForeignForm {
  const char* name;
  uint8_t model;
  uint16_t os;
  std::vector<uint16_t> words;
  bool drawn;
};

// clang-format off
const ForeignForm kForeignForms[] = {
  {"ClassTwo",          4, 0x400, {0x2105}, false},
  {"ClassThree",        4, 0x400, {0x3105}, false},
  {"SetCoil",           4, 0x400, {0x1105}, true},
  {"ResetCoil",         4, 0x400, {0x0105}, true},
  {"CmpOldCodeOnNewOs", 4, 0x400, {0xF4A0, 0x0A00, 0x0A02, 0x0A04}, false},
  {"CmpNewCodeOnOldOs", 3, 0x300, {0xF46A, 0x0A00, 0x0A02, 0x0A04}, false},
  {"CmpOnNewOs",        4, 0x400, {0xF46A, 0x0A00, 0x0A02, 0x0A04}, true},
  {"CmpOnOldOs",        3, 0x300, {0xF4A0, 0x0A00, 0x0A02, 0x0A04}, true},
  {"AddOldCodeOnNewOs", 4, 0x400, {0xF8DE, 0x0001, 0x0002, 0x0003}, false},
  {"McUnusedCode",      3, 0x300, {0xF46F, 0x0A00}, false},
  {"Mc",                3, 0x300, {0xF488, 0x0A00}, true},
  {"AscBit8NoMask",     4, 0x400, {0xF4F0, 0x0000, 0x4142, 0x4344, 0x4546, 0x4748, 0x494A, 0x4B4C, 0x0A00}, true},
  {"AscBit7",           4, 0x400, {0xF4F0, 0x0000, 0x20C1, 0, 0, 0, 0, 0, 0x0A00}, false},
  {"AscBit15",          4, 0x400, {0xF4F0, 0x0000, 0xA041, 0, 0, 0, 0, 0, 0x0A00}, false},
};
// clang-format on

TEST(Decode, ForeignFormsAreNotDrawn) {
  for (const ForeignForm& f : kForeignForms) {
    SCOPED_TRACE(f.name);
    SetLadSysPara(0, f.model, f.os, 0);
    SelectCodeVariant();
    Load(f.words);
    const std::optional<DecodedInstr> d = Decode(0);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->cls != icUnreadable, f.drawn);
    EXPECT_EQ(d->wordCount, int(f.words.size()));
  }
}

// The text of ->ASC: two characters a word in bits 14-7 and 6-0, the first character's
// bit 0 in the mask word. The slots hold the characters high byte first, and the
// compiler writes them back so.
TEST(Decode, AsciiTextCharacters) {
  SetLadSysPara(0, 4, 0x400, 0);
  SelectCodeVariant();
  // "AB", "C " and "DE": A (0x41) and C (0x43) put bit 0 into the mask word, D (0x44) not
  const std::vector<uint16_t> words = {0xF4F0, 0x0003, 0x2042, 0x2120, 0x2245, 0, 0, 0, 0x0A00};
  Load(words);
  const std::optional<DecodedInstr> d = Decode(0);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->highWords[0], 0x4142);
  EXPECT_EQ(d->highWords[1], 0x4320);
  EXPECT_EQ(d->highWords[2], 0x4445);
  EXPECT_EQ(d->highWords[3], 0);
  EXPECT_EQ(Compile(*d), words);
}

TEST(NetLen, ReadsAtMost128Words) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  std::vector<uint16_t> words{0x4000};
  words.insert(words.end(), 129, 0x8001);
  words.push_back(0xC100);
  EXPECT_EQ(GetNetLen(Code(words).data()), 128);
  // a timer starting at word 127 runs past word 128: it was read from the fill, and a
  // network never holds more than 128 words
  std::vector<uint16_t> timer{0x4000};
  timer.insert(timer.end(), 126, 0x8001);
  timer.insert(timer.end(), {0xFD81, 0x0064, 0x039A});
  EXPECT_EQ(GetNetLen(Code(timer).data()), 128);
  EXPECT_EQ(GetNetLen(Code({0xFFFF}, 128).data()), 0);
  EXPECT_EQ(GetNetLen(Code({0x4000, 0xC100}, 128).data()), 2);
}

}  // namespace
}  // namespace quillcore
