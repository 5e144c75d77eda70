// Code 127: floating-point instructions, compare contacts and the text definition.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "support/EngineNetwork.h"
#include "support/SimHarness.h"

using namespace simtest;
using namespace simvane;

namespace {

// These tests run one short ladder program at a time through the simulator and compare the D
// registers, the result bits and the refusal flag M1969 with expected values. A case builds its
// words, calls Start, presets registers and markers, calls Scan once and then reads the image.
// That order matters because Start runs a scan of its own, which may already have written the
// destination or the result bits. Float results are compared as raw 32-bit patterns, so
// infinities, signed zeros and untouched destinations are told apart exactly.
constexpr uint32_t kUnchanged = 0xDEADBEEF;  // what D holds before the scan
constexpr unsigned kD = 10;                  // the destination D10-D11

// Holds the sub-code, the word right after the code 127 head. The gap from 21 to 44 belongs to the
// compare contacts, whose numbers the tests compute from placement and relation.
enum Sub : uint16_t {
  kIToF = 0,
  kFToI = 1,
  kFAdd = 2,
  kFSub = 3,
  kFMul = 4,
  kFDiv = 5,
  kFCmp = 6,
  kFZcp = 7,
  kFSqr = 8,
  kFSin = 9,
  kFCos = 10,
  kFTan = 11,
  kFNeg = 12,
  kFAbs = 13,
  kFLn = 14,
  kFExp = 15,
  kFLog = 16,
  kFPow = 17,
  kFAsin = 18,
  kFAcos = 19,
  kFAtan = 20,
  kTextDefinition = 45,
};

// Copies the bit pattern without converting the value: Bits(1.0f) is 0x3F800000, so Hi gives
// 0x3F80 and Lo gives 0x0000.
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }
uint16_t Hi(float f) { return uint16_t(Bits(f) >> 16); }
uint16_t Lo(float f) { return uint16_t(Bits(f)); }
// A D register takes two bytes of the image, so a 32-bit value written at n also fills n + 1.
void SetDBits(unsigned n, uint32_t v) { Set32(kRegD0 + 2 * n, v); }
uint32_t DBits(unsigned n) { return Get32(kRegD0 + 2 * n); }
void SetDFloat(unsigned n, float f) { SetDBits(n, Bits(f)); }

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Runs `program` once with D10-D11 preset; returns the result bits.
unsigned RunOnce(const Program& program) {
  Start(program);
  // The preset follows Start because the scan inside Start has already run the program and may
  // have stored a result in D10-D11. Set earlier, it could not show that the measured scan left
  // the destination alone.
  SetDBits(kD, kUnchanged);
  Scan();
  return ResultBits();
}

// Two float constants (words 1-2 and 3-4) and D10 (word 5).
Program TwoOperands(uint16_t sub, float a, float b) {
  // Float constants stand high word first, the first operand ahead of the second. kConst1 and
  // kConst2 together mark both operands as constants.
  return {kOn, Fn(0x7F, kLevel | kConst1 | kConst2), sub, Hi(a), Lo(a), Hi(b), Lo(b), RefD(kD)};
}

// One float constant (words 1-2) and D10 (word 3).
Program OneOperand(uint16_t sub, float s) {
  return {kOn, Fn(0x7F, kLevel | kConst1), sub, Hi(s), Lo(s), RefD(kD)};
}

// One program with its full expected outcome. An instruction that refuses its input is expected to
// leave d at kUnchanged and result at 1.
struct FloatCase {
  const char* name;
  Program program;
  uint32_t d;  // D10-D11 after the scan
  unsigned result;
};

void RunCases(const std::vector<FloatCase>& cases) {
  for (const FloatCase& c : cases) {
    const unsigned result = RunOnce(c.program);
    EXPECT_EQ(DBits(kD), c.d) << c.name;
    EXPECT_EQ(result, c.result) << c.name;
    // M1969 reports a refused operand reference, not a bad value. Division by zero or the root of
    // a negative sets result bit 1 and must leave this flag off.
    EXPECT_FALSE(Bit(M(1969))) << c.name;
  }
}

TEST(FloatTest, ArithmeticAndFunctions) {
  // A bad input and an unusual result are treated differently: a NaN operand or a zero divisor
  // gives an error and no store, while an overflow to infinity is stored with result 0. FPOW takes
  // the exponent first, so operands 3.0 and 2.0 give 2 to the power 3, which is 8.
  RunCases({
      {"FADD", TwoOperands(kFAdd, 1.5f, 2.25f), Bits(3.75f), 0},
      {"FSUB", TwoOperands(kFSub, 1.5f, 2.25f), Bits(-0.75f), 0},
      {"FMUL", TwoOperands(kFMul, -3.0f, 0.5f), Bits(-1.5f), 0},
      {"FDIV", TwoOperands(kFDiv, 1.0f, 3.0f), Bits(1.0f / 3.0f), 0},
      {"FDIV by 0", TwoOperands(kFDiv, 1.0f, 0.0f), kUnchanged, 1},
      {"FDIV 0 by 0", TwoOperands(kFDiv, 0.0f, 0.0f), kUnchanged, 1},
      {"FDIV by -0", TwoOperands(kFDiv, 1.0f, -0.0f), kUnchanged, 1},
      {"FMUL overflows to infinity without an error", TwoOperands(kFMul, 3e38f, 10.0f), Bits(kInf), 0},
      {"FADD of a not-a-number", TwoOperands(kFAdd, kNaN, 1.0f), kUnchanged, 1},
      {"FPOW: Sx to the power Sy", TwoOperands(kFPow, 3.0f, 2.0f), Bits(8.0f), 0},
      {"FSQR", OneOperand(kFSqr, 2.25f), Bits(1.5f), 0},
      {"FSQR of a negative", OneOperand(kFSqr, -1.0f), kUnchanged, 1},
      {"FLN", OneOperand(kFLn, 1.0f), Bits(0.0f), 0},
      {"FLN of 0 is minus infinity", OneOperand(kFLn, 0.0f), Bits(-kInf), 0},
      {"FLOG of a negative", OneOperand(kFLog, -0.5f), kUnchanged, 1},
      {"FLOG", OneOperand(kFLog, 1000.0f), Bits(3.0f), 0},
      {"FEXP", OneOperand(kFExp, 0.0f), Bits(1.0f), 0},
      {"FASIN", OneOperand(kFAsin, 1.0f), Bits(float(std::asin(1.0))), 0},
      {"FASIN out of range", OneOperand(kFAsin, 1.5f), kUnchanged, 1},
      {"FACOS out of range", OneOperand(kFAcos, -1.01f), kUnchanged, 1},
      {"FATAN of infinity", OneOperand(kFAtan, kInf), Bits(float(std::atan(double(kInf)))), 0},
      {"FSQR of a not-a-number", OneOperand(kFSqr, kNaN), kUnchanged, 1},
  });
  // A not-a-number result is stored without an error.
  EXPECT_EQ(RunOnce(TwoOperands(kFAdd, kInf, -kInf)), 0u);
  // Infinity plus minus infinity is NaN although neither operand is. Only the NaN property is
  // checked, since the sign and payload of a generated NaN can differ between machines.
  EXPECT_TRUE(std::isnan(std::bit_cast<float>(DBits(kD))));
}

TEST(FloatTest, IntegerConversions) {
  struct Case {
    const char* name;
    float s;
    bool wide;
    uint32_t d;  // D10 (16 bits) or D10-D11
    unsigned result;
  };
  // Halves round away from zero: 2.5 gives 3, -2.5 gives -3 and 70000.5 gives 70001. The range
  // test comes before rounding, so 32767.2 is refused for 16 bits although it would round to
  // 32767. The upper 32-bit limit itself passes: 2147483648.0 is accepted, and the next float,
  // 2147483904.0, is not. A refused 16-bit case expects 0xBEEF, the low word of kUnchanged still
  // standing in D10.
  const Case toInteger[] = {
      {"2.5", 2.5f, false, 3, 0},
      {"-2.5", -2.5f, false, uint16_t(-3), 0},
      {"2.4999", 2.4999f, false, 2, 0},
      {"-0.5", -0.5f, false, uint16_t(-1), 0},
      {"32767.0 fits", 32767.0f, false, 32767, 0},
      {"32767.2 into 16 bits", 32767.2f, false, 0xBEEF, 1},
      {"-32768.4 into 16 bits", -32768.4f, false, 0xBEEF, 1},
      {"-32768.4 into 32 bits", -32768.4f, true, uint32_t(-32768), 0},
      {"70000.5 into 32 bits", 70000.5f, true, 70001, 0},
      {"2^31 passes the range test", 2147483648.0f, true, 0x80000000u, 0},
      {"above 2^31", 2147483904.0f, true, kUnchanged, 1},
      {"infinity", kInf, true, kUnchanged, 1},
      {"not a number", kNaN, false, 0xBEEF, 1},
  };
  for (const Case& c : toInteger) {
    // For F->I, kConst2 selects a 32-bit destination; the source is a float in D0-D1 in both
    // widths.
    Start({kOn, Fn(0x7F, uint8_t(kLevel | (c.wide ? kConst2 : 0))), kFToI, RefD(0), RefD(kD)});
    SetDFloat(0, c.s);
    SetDBits(kD, kUnchanged);
    Scan();
    // A 16-bit conversion is checked in D10 alone, so its expected values are cut to 16 bits: -3
    // is compared as 0xFFFD.
    EXPECT_EQ(c.wide ? DBits(kD) : D(kD), c.d) << "F->I " << c.name;
    EXPECT_EQ(ResultBits(), c.result) << "F->I " << c.name;
  }
  // I->F: a 16-bit source in word 2 is signed; head flag 0x0200 makes words 1-2 a 32-bit one.
  EXPECT_EQ(RunOnce({kOn, Fn(0x7F, kLevel | kConst1), kIToF, 0, 0xFFFE, RefD(kD)}), 0u);
  EXPECT_EQ(DBits(kD), Bits(-2.0f));
  EXPECT_EQ(RunOnce({kOn, Fn(0x7F, kLevel | kConst1 | kConst2), kIToF, 0x0001, 0x0000, RefD(kD)}), 0u);
  EXPECT_EQ(DBits(kD), Bits(65536.0f));
  // Without kConst1 the source is a register, and the 32-bit form still takes two words: the first
  // is 0 and the second names R0. The value -100000 does not fit 16 bits, so reading R0 alone
  // would give another number.
  Start({kOn, Fn(0x7F, kLevel | kConst2), kIToF, 0, RefR(0), RefD(kD)});
  Set32(kRegR0, uint32_t(-100000));
  Scan();
  EXPECT_EQ(DBits(kD), Bits(-100000.0f)) << "a 32-bit register named by word 2";
}

TEST(FloatTest, AnglesInHundredthsOfADegree) {
  struct Case {
    const char* name;
    uint16_t sub;
    int16_t s;
    uint32_t d;
    unsigned result;
  };
  // The limits are inclusive: 18000 and -18000 are computed, while 18001 and -18001 set result bit
  // 1 and leave D alone. An angle of 3000 is 30 degrees, whose sine 0.5 is 0x3F000000. The sine of
  // 180 degrees is a tiny nonzero number, and the expected pattern has its low 8 bits masked off.
  const Case cases[] = {
      {"FSIN 30 degrees", kFSin, 3000, 0x3F000000, 0},
      {"FSIN 180 degrees: 8 lowest fraction bits cleared", kFSin, 18000,
       Bits(float(std::sin(std::numbers::pi))) & ~0xFFu, 0},
      {"FSIN 180.01 degrees", kFSin, 18001, kUnchanged, 1},
      {"FSIN -180.01 degrees", kFSin, -18001, kUnchanged, 1},
      {"FCOS 180 degrees", kFCos, -18000, Bits(-1.0f), 0},
      {"FTAN 45 degrees", kFTan, 4500, Bits(1.0f), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunOnce({kOn, Fn(0x7F, kLevel | kConst1), c.sub, uint16_t(c.s), RefD(kD)}), c.result) << c.name;
    EXPECT_EQ(DBits(kD), c.d) << c.name;
  }
  Start({kOn, Fn(0x7F), kFSin, RefR(0), RefD(kD)});
  SetR(0, 9000);
  Scan();
  EXPECT_EQ(DBits(kD), Bits(1.0f)) << "the angle from a register";
}

TEST(FloatTest, SignChangesLeaveTheRestOfTheBits) {
  // Each instruction changes its register in place, so the inputs are set after Start; otherwise
  // its scan would already have flipped the signs once.
  Start({kOn, Fn(0x7F), kFNeg, RefD(0), kOn, Fn(0x7F), kFAbs, RefD(2), kOn, Fn(0x7F), kFNeg, RefD(4)});
  SetDFloat(0, 2.5f);
  SetDFloat(2, -kInf);
  SetDBits(4, 0x7FC00001);  // a not-a-number with a payload
  Scan();
  EXPECT_EQ(DBits(0), Bits(-2.5f));
  EXPECT_EQ(DBits(2), Bits(kInf));
  // Only the top bit may change: 0x7FC00001 becomes 0xFFC00001. Unlike the arithmetic functions,
  // FNEG accepts a NaN and reports no error.
  EXPECT_EQ(DBits(4), 0xFFC00001u);
  EXPECT_EQ(ResultBits(), 0u);
}

TEST(FloatTest, CompareAndZoneCompare) {
  struct Case {
    const char* name;
    Program program;
    unsigned result;
  };
  // Builds a zone compare with the upper limit su first and the lower limit sl second, both
  // constants. The tested value S comes from D0, which the loop below sets to 5.0.
  const auto zone = [](float su, float sl) {
    return Program{kOn, Fn(0x7F, kLevel | kConst1 | kConst2), kFZcp, Hi(su), Lo(su), Hi(sl), Lo(sl), RefD(0)};
  };
  // Results are one-hot: 1 for equal or inside, 2 for above, 4 for below and, for FZCP only, 8 for
  // unusable limits. The limits are judged before S: with both at 5.0 and S also 5.0 the answer is
  // 8, not 1.
  const Case cases[] = {
      {"FCMP a=b", TwoOperands(kFCmp, 2.0f, 2.0f), 1},
      {"FCMP a>b", TwoOperands(kFCmp, 2.5f, -2.0f), 2},
      {"FCMP a<b", TwoOperands(kFCmp, -kInf, 2.0f), 4},
      {"FCMP of a not-a-number turns every output off", TwoOperands(kFCmp, kNaN, kNaN), 0},
      {"FCMP with EN off turns every output off",
       {LD(M(0)), Fn(0x7F, kLevel | kConst1 | kConst2), kFCmp, Hi(1.0f), Lo(1.0f), Hi(1.0f), Lo(1.0f)},
       0},
      {"FZCP S inside", zone(10.0f, 0.0f), 1},
      {"FZCP S equal to Su", zone(5.0f, 0.0f), 1},
      {"FZCP S above", zone(4.0f, 0.0f), 2},
      {"FZCP S below", zone(10.0f, 6.0f), 4},
      {"FZCP Su = Sl", zone(5.0f, 5.0f), 8},
      {"FZCP Su < Sl", zone(1.0f, 5.0f), 8},
      {"FZCP of a not-a-number", zone(kNaN, 5.0f), 8},
  };
  for (const Case& c : cases) {
    Start(c.program);
    SetDFloat(0, 5.0f);  // S of FZCP
    // Turns all four result bits on before the scan, so an output that the compare fails to switch
    // off shows up in the result.
    Image()[0x1FF] |= 0xF0;
    Scan();
    EXPECT_EQ(ResultBits(), c.result) << c.name;
  }
}

TEST(FloatTest, RefusedOperands) {
  // V = 3800 puts R100 on R3900, which an index may not reach.
  const uint16_t bad = uint16_t(0x8000 | RefR(100));
  struct Case {
    const char* name;
    Program program;
    unsigned result;
  };
  // Each row puts the refused reference in one operand position. The result bits follow the
  // instruction: 1 for arithmetic, conversion and sign change, 8 for FZCP, and none for FCMP and
  // the compare contact.
  const Case cases[] = {
      {"FADD source", {kOn, Fn(0x7F, kLevel | kConst2), kFAdd, 0, bad, Hi(1.0f), Lo(1.0f), RefD(kD)}, 1},
      {"FADD destination", {kOn, Fn(0x7F, kLevel | kConst1 | kConst2), kFAdd, 0, 0, 0, 0, bad}, 1},
      {"F->I source", {kOn, Fn(0x7F), kFToI, bad, RefD(kD)}, 1},
      {"FNEG register", {kOn, Fn(0x7F), kFNeg, bad}, 1},
      {"FZCP S", {kOn, Fn(0x7F, kLevel | kConst1 | kConst2), kFZcp, Hi(9.0f), Lo(9.0f), 0, 0, bad}, 8},
      {"FCMP", {kOn, Fn(0x7F, kLevel | kConst2), kFCmp, 0, bad, 0, 0}, 0},
      {"compare contact", {kOn, Fn(0x7F, kLevel | kConst2), 21, bad, 1, OUT(Y(0))}, 0},
  };
  for (const Case& c : cases) {
    Start(c.program);
    // R4164 supplies the index V used by the `bad` reference, so this must be set before the scan
    // that resolves it.
    SetR(4164, 3800);
    SetDBits(kD, kUnchanged);
    Scan();
    EXPECT_TRUE(Bit(M(1969))) << c.name;
    EXPECT_EQ(ResultBits(), c.result) << c.name;
    EXPECT_EQ(DBits(kD), kUnchanged) << c.name;
  }
}

// The compare contact writes the power: origin sets it, load pushes it, and/or combine.
TEST(FloatTest, CompareContactsInTheirPlacements) {
  struct Case {
    const char* name;
    uint16_t sub;
    int32_t a, b;
    bool wide;
    bool before;  // the power before the contact (X0)
    bool after;
  };
  // Relations: 0 "=", 1 ">", 2 "<", 3 "<>", 4 ">=", 5 "=<"; sub-code 21 + 6 x placement + relation.
  const Case cases[] = {
      {">= origin, A = B", 21 + 4, 7, 7, false, false, true},
      {">= load, A = B", 27 + 4, 7, 7, false, false, true},
      {">= load, A < B", 27 + 4, -1, 7, false, true, false},
      {"= and, power off", 33 + 0, 7, 7, false, false, false},
      {"= and, power on", 33 + 0, 7, 7, false, true, true},
      {"< or, power on, false", 39 + 2, 9, 7, false, true, true},
      {"< or, power off, true", 39 + 2, -9, 7, false, false, true},
      {"<> origin, signed 16-bit", 21 + 3, -1, 0xFFFF, false, false, false},
      {"> origin", 21 + 1, 8, 7, false, false, true},
      {"=< origin, 32-bit signed", 21 + 5, -100000, 5, true, false, true},
      {"> origin, 32-bit", 21 + 1, 70000, 69999, true, false, true},
  };
  for (const Case& c : cases) {
    // M0 is loaded first and X0 is pushed on top of it, so the contact finds X0 as the current
    // power with a known on bit beneath.
    Program p{LD(M(0)), LDP(X(0))};
    const uint8_t flags = kLevel | kConst1 | kConst2;
    if (c.wide)
      p.Add({Fn(0x7F, flags), uint16_t(0x0100 | c.sub), uint16_t(c.a >> 16), uint16_t(c.a),
             uint16_t(c.b >> 16), uint16_t(c.b)});
    else
      p.Add({Fn(0x7F, flags), c.sub, uint16_t(c.a), uint16_t(c.b)});
    p.Add({OUT(Y(0))});
    Start(p);
    SetBit(M(0), true);
    SetBit(X(0), c.before);
    Image()[0x1FF] |= 0xF0;
    Scan();
    EXPECT_EQ(Bit(Y(0)), c.after) << c.name;
    EXPECT_EQ(ResultBits(), 0xFu) << c.name << ": the result bits stay";
    // Bit 1 of the power stack: the pushed X0 after a load, else M0 (on) below it.
    const bool load = c.sub >= 27 && c.sub <= 32;
    // A load moves the old power down one place, so bit 1 becomes X0. The other placements change
    // only the top, and M0 stays at bit 1.
    EXPECT_EQ(bool(Get16(kPowerStackCell) & 2), load ? c.before : true) << c.name;
  }
}

TEST(FloatTest, CompareContactInPulseFormDoesNotKeepItsPower) {
  // Edge processing restores the power after the function, so the level form alone
  // leaves the compare result behind.
  for (const uint8_t level : {uint8_t(0), kLevel}) {
    // X0 is not switched on here and 5 = 5 holds, so Y0 can only come on through the compare
    // result.
    Start({LD(X(0)), Fn(0x7F, uint8_t(level | kConst1 | kConst2)), 21, 5, 5, OUT(Y(0))});
    Scan();
    EXPECT_EQ(Bit(Y(0)), level != 0);
  }
}

TEST(FloatTest, SubCodesPastTheContactsChangeNothing) {
  // Both instructions still take operand words: two for sub-code 46, and four for 0x01FF because
  // its 0x0100 flag asks for 32-bit operands. A wrong length would run operand words as code or
  // swallow the OUT behind them.
  Start({kOn, Fn(0x7F, kLevel | kConst1 | kConst2), 46, 1, 2, OUT(Y(0)), Fn(0x7F, kLevel | kConst1 | kConst2),
         0x01FF, 0, 1, 0, 2, OUT(Y(1))});
  Image()[0x1FF] |= 0xF0;
  Scan();
  EXPECT_TRUE(Bit(Y(0)));
  EXPECT_TRUE(Bit(Y(1)));
  EXPECT_EQ(ResultBits(), 0xFu);
}

TEST(FloatTest, TextDefinitionIsSteppedOver) {
  // High byte 5: five text words; the instruction is 14 bytes long and does nothing.
  Start({kOn, Fn(0x7F), 0x052D, OUT(Y(0)), OUT(Y(1)), OUT(Y(2)), OUT(Y(3)), OUT(Y(4)), OUT(Y(5))});
  Scan();
  for (unsigned y = 0; y < 5; ++y) EXPECT_FALSE(Bit(Y(y))) << "text word " << y;
  EXPECT_TRUE(Bit(Y(5))) << "the word after the text";
}

TEST(FloatTest, MasterControlOffOnlySetsTheLength) {
  // In a switched-off MC block a compare contact reads nothing (its refused operand
  // raises no flag), and the scan goes on behind each instruction to the MCE.
  const uint16_t bad = uint16_t(0x8000 | RefR(100));
  // The FADD has no contact of its own and runs on the power that M0 and the compare contact
  // leave. With M0 on, the refused compare sets M1969, yet the addition still stores 1.0 + 2.0 =
  // 3.0.
  const Program block{LD(M(0)), Fn(0x88), 1,        Fn(0x7F, kLevel | kConst2),
                      21,       bad,      1,        Fn(0x7F, kLevel | kConst1 | kConst2),
                      kFAdd,    Hi(1.0f), Lo(1.0f), Hi(2.0f),
                      Lo(2.0f), RefD(kD), Fn(0x89), 1,
                      kOn,      OUT(Y(0))};
  for (const bool powered : {false, true}) {
    Start(block);
    SetR(4164, 3800);
    SetBit(M(0), powered);
    SetDBits(kD, kUnchanged);
    Scan();
    EXPECT_EQ(Bit(M(1969)), powered) << "powered " << powered;
    EXPECT_EQ(DBits(kD), powered ? Bits(3.0f) : kUnchanged) << "powered " << powered;
    EXPECT_TRUE(Bit(Y(0))) << "powered " << powered;
  }
}

TEST(FloatTest, EngineCompiledAddition) {
  // FADD as the engine writes it from a drawing: Sa, Sb, D in display order; Sa a
  // register (R10-R11), Sb a float constant in two words.
  const std::vector<uint16_t> code =
      CompiledNetwork({LD(X(0)), Fn(0x7F, kLevel | kConst2), kFAdd, 0, RefR(90), Hi(1.0f), Lo(1.0f), RefD(0)},
                      {{0, RefR(10)}, {1, Lo(0.25f), Hi(0.25f)}, {2, RefD(kD)}});
  ASSERT_FALSE(code.empty());
  Start(Program(code));
  Set32(kRegR0 + 20, Bits(1.5f));
  SetBit(X(0), true);
  Scan();
  EXPECT_EQ(DBits(kD), Bits(1.75f));
  EXPECT_EQ(ResultBits(), 0u);
}

}  // namespace
