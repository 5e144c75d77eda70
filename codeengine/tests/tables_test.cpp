// Instruction-set tables: patching by OS version and code variant, lookups, and the
// agreement between the attribute rows and the function and special tables.
#include "tables/Tables.h"

#include <gtest/gtest.h>

#include <set>

#include "frame/EngineParams.h"
#include "quillcore/Quillcore18.h"
#include "tables/AttributeData.h"
#include "tables/OperandLength.h"
#include "tables/OperandOrder.h"
#include "tables/Patching.h"

namespace quillcore {
namespace {

constexpr uint8_t kModelV30 = 0x03, kModelV40 = 0x04;

TEST(TablePatching, OperandCountsAndCodesFollowTheOsVersion) {
  SetLadSysPara(0, kModelV40, 0x3FF, 0);
  EXPECT_EQ(GetOperandCount(false, 86), 10);
  EXPECT_EQ(GetCodeByte(false, 11, false), 0xDE);
  EXPECT_EQ(GetCodeByte(false, 11, true), 0xDF);
  EXPECT_EQ(GetBoxShape(false, 11).inputs, 1);
  EXPECT_STREQ(FindFunction(84)->mnemonic, "84.7SGMO");
  EXPECT_EQ(gTables.attr[0x72].number, 85);
  EXPECT_EQ(GetCodeByte(false, 87, true), kNone16);

  SetLadSysPara(0, kModelV40, 0x400, 0);
  EXPECT_EQ(GetOperandCount(false, 86), 11);
  EXPECT_EQ(GetCodeByte(false, 11, false), 0x62);
  EXPECT_EQ(GetCodeByte(false, 11, true), 0x63);
  EXPECT_EQ(GetBoxShape(false, 11).inputs, 2);
  EXPECT_STREQ(FindFunction(84)->mnemonic, "84.TDSP ");
  EXPECT_EQ(gTables.attr[0x72].number, 190);
  EXPECT_EQ(GetCodeByte(false, 87, true), 0x41);
  EXPECT_EQ(GetOperandKind(false, 93, CodePosition(false, 93, 0)), 1);
  EXPECT_EQ(GetOperandName(93, 0), 3);
}

TEST(TablePatching, BothCodesOfFunction11NameIt) {
  for (uint8_t code : {0x62, 0x63, 0xDE, 0xDF}) EXPECT_EQ(gTables.attr[code].number, 11) << int(code);
}

TEST(TablePatching, CodeVariantSwitchesFunction6AndTheCounterOutputs) {
  gEngineParams.newCoding = true;
  SelectCodeVariant();
  EXPECT_EQ(GetCodeByte(false, 6, false), 0x28);
  EXPECT_EQ(GetBoxShape(true, 3).outputs, 1);
  EXPECT_TRUE(gTables.attr[0x82].flagsA & aDefBit3);
  gEngineParams.newCoding = false;
  SelectCodeVariant();
  EXPECT_EQ(GetCodeByte(false, 6, false), 0x04);
  EXPECT_EQ(GetCodeByte(false, 6, true), 0x05);
  EXPECT_EQ(GetBoxShape(true, 3).outputs, 0);
  EXPECT_FALSE(gTables.attr[0x82].flagsA & aDefBit3);
  EXPECT_EQ(gTables.attr[0x04].number, 6);
  EXPECT_EQ(gTables.attr[0x28].number, 6);
}

TEST(TablePatching, PatchingTwiceChangesNothingMore) {
  for (uint16_t os : {0x300, 0x3FF, 0x400, 0x550}) {
    SetLadSysPara(0, kModelV40, os, 0);
    const InstructionTables once = gTables;
    SetLadSysPara(0, kModelV40, os, 0);
    EXPECT_TRUE(once == gTables) << std::hex << os;
  }
  // Going up and coming back gives the same tables too.
  SetLadSysPara(0, kModelV30, 0, 0);
  const InstructionTables v30 = gTables;
  SetLadSysPara(0, kModelV40, 0x550, 0);
  SetLadSysPara(0, kModelV30, 0, 0);
  EXPECT_TRUE(v30 == gTables);
}

// Every attribute row names an instruction whose table gives that code for the form
// the row stands for, in one of the OS and code-variant patches.
TEST(TableSelfCheck, AttributeRowsAgreeWithTheInstructionTables) {
  struct Config {
    uint16_t os;
    bool newCoding;
  };
  const Config configs[] = {{0x300, true}, {0x300, false}, {0x400, true}};
  std::set<std::tuple<bool, int, bool, int>> codes;  // special, number, d32, code
  for (const Config& c : configs) {
    SetLadSysPara(0, kModelV40, c.os, 0);
    gEngineParams.newCoding = c.newCoding;
    SelectCodeVariant();
    for (int n = 0; n < kFunctionCount; ++n)
      for (bool d32 : {false, true}) codes.insert({false, n, d32, GetCodeByte(false, n, d32)});
    for (int k = 0; k < kSpecialCount; ++k)
      for (bool d32 : {false, true}) codes.insert({true, k, d32, GetCodeByte(true, k, d32)});
  }
  for (int code = 0; code < 256; ++code) {
    const AttrRow& row = kStoredAttr[size_t(code)];
    if (code == kExtensionCode || code == kOmitPrefixCode || row == AttrRow{0, 0, 0}) continue;
    const bool special = row.flagsA & aSpecial;
    const bool d32 = row.flagsA & aDouble;
    // Functions whose 32-bit form is marked in the word itself share one code.
    const bool sameCode = !special && !d32 && codes.count({false, row.number, true, code});
    EXPECT_TRUE(codes.count({special, row.number, d32, code}) || sameCode)
        << "code 0x" << std::hex << code << " number " << std::dec << int(row.number);
  }
  // And every instruction's code leads back to a row of its number, at the OS versions
  // that have the instruction.
  for (uint16_t os : {0x300, 0x400}) {
    SetLadSysPara(0, kModelV40, os, 0);
    for (int n = 0; n < kFunctionCount; ++n) {
      if (FindFunction(n) == nullptr || GetMinOS(false, n) > os || GetMaxOS(false, n) <= os) continue;
      for (bool d32 : {false, true}) {
        const uint16_t code = GetCodeByte(false, n, d32);
        if (code == kNone16 || code == kExtensionCode) continue;
        EXPECT_EQ(gTables.attr[code].number, n) << "function " << n << " d32 " << d32;
      }
    }
  }
  for (int k = 0; k < kSpecialCount; ++k) {
    for (bool d32 : {false, true}) {
      const uint16_t code = GetCodeByte(true, k, d32);
      if (code == kNone16) continue;
      EXPECT_EQ(gTables.attr[code].number, k) << "special " << k;
      EXPECT_TRUE(gTables.attr[code].flagsA & aSpecial) << "special " << k;
    }
  }
}

TEST(TableSelfCheck, OrderRowsArePermutations) {
  for (int r = 0; r < kOrderRowCount; ++r) {
    std::set<int> seen;
    int count = 0;
    for (int16_t c : gTables.orders[size_t(r)]) {
      if (c < 0) break;
      ++count;
      seen.insert(c);
    }
    EXPECT_EQ(int(seen.size()), count) << "row " << r;
    EXPECT_EQ(seen.empty() ? -1 : *seen.rbegin(), count - 1) << "row " << r;
  }
}

// The stored per-operand data (kinds, widths, names) lists the operands as the box shows
// them; the lookups take the code position (where the operand's words stand) and find the
// operand through the order row. Operands of functions whose two orders differ.
TEST(OperandOrder, LookupsFindTheShownOperandOfACodePosition) {
  struct Case {
    const char* name;
    uint16_t os;
    int number;
    bool d32;
    int code, shown;
    int kind;
    bool twoWords;
    int nameIndex;
  };
  // clang-format off
  const Case cases[] = {
    {"ZNCMP Su", 0x400, 37,  true,  0, 1, 1,   true,  6},
    {"ZNCMP Sl", 0x400, 37,  true,  1, 2, 1,   true,  7},
    {"ZNCMP S",  0x400, 37,  true,  2, 0, 41,  false, 3},
    {"FZCP Su",  0x420, 207, false, 0, 1, 32,  true,  6},
    {"FZCP Sl",  0x420, 207, false, 1, 2, 32,  true,  7},
    {"FZCP S",   0x420, 207, false, 2, 0, 54,  false, 3},
    {"UDCTR PV", 0x400, 7,   true,  0, 1, 1,   true,  2},
    {"UDCTR CV", 0x400, 7,   true,  1, 0, 42,  false, 1},
    {"T.01S PV", 0x400, 87,  true,  0, 1, 2,   true,  2},
    {"T.01S CV", 0x400, 87,  true,  1, 0, 42,  false, 1},
    {"HSCTW S",  0x400, 93,  false, 2, 0, 1,   true,  3},
    {"HSCTW CN", 0x400, 93,  false, 1, 1, 141, false, 46},
    {"HSCTW D",  0x400, 93,  false, 0, 2, 142, false, 8},
    {"TDSP S",   0x400, 84,  false, 0, 1, 1,   true,  3},
    {"TDSP MD",  0x400, 84,  false, 1, 0, 109, false, 48},
    {"7SGMO S",  0x300, 84,  false, 0, 0, 1,   true,  3},
    {"SHFL N",   0x400, 51,  false, 0, 1, 9,   false, 11},
    {"SHFL D",   0x400, 51,  false, 1, 0, 42,  false, 8},
    {"DECOD D",  0x400, 57,  false, 1, 3, 42,  false, 8},
    {"DECOD Nl", 0x400, 57,  false, 3, 2, 11,  false, 15},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetLadSysPara(0, kModelV40, c.os, 0);
    EXPECT_EQ(CodePosition(false, c.number, c.shown), c.code);
    EXPECT_EQ(DisplayPosition(false, c.number, c.code), c.shown);
    EXPECT_EQ(GetOperandKind(false, c.number, c.code), c.kind);
    EXPECT_EQ(IsTwoWordOperand(false, c.d32, c.number, c.code), c.twoWords);
    EXPECT_EQ(GetOperandName(c.number, c.shown), c.nameIndex);
  }
}

TEST(OperandOrder, DisplayPositionUndoesCodePosition) {
  for (uint16_t os : {0x300, 0x400}) {
    SetLadSysPara(0, kModelV40, os, 0);
    for (int n = 0; n < kFunctionCount; ++n)
      for (int j = 0; j < kOperands; ++j) {
        const int c = CodePosition(false, n, j);
        EXPECT_EQ(DisplayPosition(false, n, c), j) << n << " " << j;
        EXPECT_EQ(CodePosition(false, n, DisplayPosition(false, n, j)), j) << n << " " << j;
      }
  }
}

struct LenCase {
  uint8_t isFunction, isSpecial, isD32;
  int code;
  uint8_t index, mode;
  int want;
};

TEST(OperandLengths, GetFunPaLen) {
  SetLadSysPara(0, kModelV40, 0x400, 0);
  // clang-format off
  const LenCase cases[] = {
    {1, 0, 0, 141, 1, 0, 24},  // MPARA parameter block
    {1, 0, 1, 11,  0, 0, 2},   // 32-bit (+) source
    {1, 0, 0, 11,  0, 0, 1},
    {0, 0, 0, 11,  0, 0, 0},   // not a function box
    {1, 0, 0, 141, 1, 1, 1},   // mode 1 counts the block as one
    {1, 0, 0, 30,  4, 0, 5},
    {1, 0, 0, 30,  4, 1, 1},
    {1, 1, 0, 4,   0, 0, 2},   // 32-bit counter preset
    {1, 0, 0, 22,  0, 0, 0},   // BREAK has no operand kind
    {1, 0, 0, 202, 0, 0, 2},   // floating-point source
    {1, 0, 0, 14,  2, 0, 2},   // (/) result: quotient and remainder
    {1, 0, 0, 14,  2, 1, 1},   // mode 1 counts the 16-bit result as one
    {1, 0, 1, 14,  2, 1, 4},   // but not the 32-bit one, which is also doubled
    {1, 0, 0, 23,  2, 0, 6},   // DIV48 result
  };
  // clang-format on
  for (const LenCase& c : cases)
    EXPECT_EQ(GetFunPaLen(c.isFunction, c.isSpecial, c.isD32, c.code, c.index, c.mode), c.want)
        << c.code << "/" << int(c.index) << " mode " << int(c.mode);
}

TEST(OperandLengths, FloatOperands) {
  EXPECT_EQ(ChkFunPaFloatMsg(1, 0, 0, 202, 0), 1);
  EXPECT_EQ(ChkFunPaFloatMsg(1, 0, 0, 200, 0), 0);
  EXPECT_EQ(ChkFunPaFloatMsg(1, 0, 0, 200, 1), 1);
  EXPECT_EQ(ChkFunPaFloatMsg(0, 0, 0, 202, 0), 0);
  EXPECT_EQ(ChkFunPaFloatMsg(1, 1, 0, 5, 0), 0);
}

TEST(OperandLengths, LengthFromAConstantOperand) {
  SetLadSysPara(0, kModelV40, 0x400, 0);
  DecodedInstr d{};
  d.cls = icFunction;
  d.kind = 100;  // R->T: Rs, Td, L, Pr; the table takes its length from L (kind 18, plus one)
  d.operands[2] = 9;
  d.constFlags = 1 << 2;
  EXPECT_EQ(OperandBlockLength(d, 1), 10);
  EXPECT_EQ(OperandBlockLength(d, 0), 1);
  d.constFlags = 0;  // a small value its kind takes as a constant, without a flag
  EXPECT_EQ(OperandBlockLength(d, 1), 10);
  d.operands[2] = 2560;  // a length held in a register (R0) is not known
  EXPECT_EQ(OperandBlockLength(d, 1), 0);
  d.kind = 24;  // SUM, words N, S, D: S counted by N up to 511
  d.operands[0] = 600;
  d.constFlags = 1 << 0;
  EXPECT_EQ(OperandBlockLength(d, 1), 511);
  EXPECT_EQ(OperandBlockLength(d, 0), 1);
  d.kind = 57;  // DECOD, words S, D, Ns, Nl: D holds 2^Nl bits
  d.operands[3] = 8;
  d.constFlags = 1 << 3;
  EXPECT_EQ(OperandBlockLength(d, 1), 16);
  d.kind = 58;  // ENCOD, words S, D, Ns, Nl: S holds Ns + Nl bits (Nl written less one)
  d.operands[2] = 4;
  d.operands[3] = 27;
  d.constFlags = 1 << 2 | 1 << 3;
  EXPECT_EQ(OperandBlockLength(d, 0), 2);
  EXPECT_EQ(OperandBlockLength(d, 1), 1);
}

TEST(OperandLengths, BoxPositionsOfTheExports) {
  SetLadSysPara(0, kModelV40, 0x400, 0);
  // TDSP shows MD, S, ...: S is the 32-bit value, the mode is no register.
  EXPECT_EQ(::GetFunPaLen(1, 0, 0, 84, 0, 0), 1);
  EXPECT_EQ(::GetFunPaLen(1, 0, 0, 84, 1, 0), 2);
  // ZNCMP shows S, Su, Sl: S is a 32-bit register in the D form.
  EXPECT_EQ(::GetFunPaLen(1, 0, 1, 37, 0, 0), 2);
  // FZCP shows S, Su, Sl, all floating point.
  for (uint8_t j = 0; j < 3; ++j) EXPECT_EQ(ChkFunPaFloatMsg(1, 0, 0, 207, j), 1) << int(j);
  // BITMV shows S, Ns, D, Nd: a constant is refused only for D.
  EXPECT_EQ(CheckFunParaCR("5", 0, 0, 42, 0, 0, 0), 0);
  EXPECT_EQ(CheckFunParaCR("5", 0, 0, 42, 1, 0, 0), 0);
  EXPECT_NE(CheckFunParaCR("5", 0, 0, 42, 2, 0, 0), 0);
  EXPECT_EQ(CheckFunParaCR("R5", 0, 0, 42, 2, 0, 0), 0);
}

}  // namespace
}  // namespace quillcore
