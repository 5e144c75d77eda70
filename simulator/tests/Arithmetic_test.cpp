// Arithmetic, compare, logic, moves, increment and decrement and the bit instructions.

#include <gtest/gtest.h>

#include "support/SimHarness.h"

using namespace simtest;
using namespace simvane;

namespace {

// Small ladder programs are assembled word by word, run for one or more scans and judged by the
// registers, result bits and error flag M1969 they leave behind. A test loads its program with
// Start, then sets registers and input bits, calls Scan and reads the same simulated memory back.
// Registers are often filled with 0xDEAD and result bits preset to 0xF, so that "not written" can
// be told from "written as zero". The later tests scan repeatedly without a new Start, because
// toggles and edge instructions depend on what the previous scan stored.
struct MathCase {
  const char* name;
  uint8_t code;
  // Put on X0 before the scan. The AND and OR programs do not load X0, so there it changes
  // nothing.
  bool isUnsigned;
  // Held as 32 bits for both widths; the 16-bit programs keep the low word only, so -1 is written
  // 0xFFFF for them and 0xFFFFFFFF for the wide forms.
  uint32_t a, b;
  std::vector<uint16_t> d;  // D0 onward after the scan
  // The meaning depends on the instruction. For add and subtract, 1 is zero, 2 overflow and 4
  // underflow, and they combine: unsigned 0xFFFF + 1 gives 3. For CMP, 1 is equal, 2 greater and 4
  // less. Multiply uses 2 for a negative product, divide uses it for a zero divisor.
  unsigned result;
};

// kOn is the enable input, X0 the unsigned flag; both sources are constants. AND and OR
// have one input only: the enable.
Program MathProgram(uint8_t code, uint32_t a, uint32_t b) {
  const uint8_t flags = kLevel | kConst1 | kConst2;
  // The logic codes must not get the LDP of X0: they read their enable from the top of the power
  // stack, and a pushed X0 would take its place.
  if (code >= 0xC6 && code <= 0xC9) {
    // An odd code is the 32-bit form. It has an unused word after the head and takes each constant
    // high word first, the reverse of the register order, where the low word comes first.
    if (code & 1)
      return {kOn,         Fn(code, flags),   0,           uint16_t(a >> 16),
              uint16_t(a), uint16_t(b >> 16), uint16_t(b), RefD(0)};
    return {kOn, Fn(code, flags), uint16_t(a), uint16_t(b), RefD(0)};
  }
  if (code == 0x6B)  // 32-bit CMP has no destination
    return {kOn,         LDP(X(0)),         Fn(code, flags), 0, uint16_t(a >> 16),
            uint16_t(a), uint16_t(b >> 16), uint16_t(b)};
  if (code & 1)
    return {kOn,         LDP(X(0)),         Fn(code, flags), 0,      uint16_t(a >> 16),
            uint16_t(a), uint16_t(b >> 16), uint16_t(b),     RefD(0)};
  // The 16-bit CMP, 0x6A, also comes through here and so still carries a D0 word, unlike its
  // 32-bit form; its rows expect D0 to stay 0xDEAD.
  return {kOn, LDP(X(0)), Fn(code, flags), uint16_t(a), uint16_t(b), RefD(0)};
}

TEST(ArithmeticTest, ResultsAndFlags) {
  // Signed overflow keeps the low 15 bits under the sign of the true sum: 0x7FFF + 1 = 32768
  // leaves 0x0000 with result 2, and -32768 + -1 leaves 0xFFFF with result 4. Products and
  // quotients take twice the source width, low word first: -3 * 4 = 0xFFFFFFF4 is stored as
  // 0xFFF4, 0xFFFF. Division puts the remainder after the quotient and truncates toward zero, so
  // -7 / 2 gives -3 and -1.
  const MathCase cases[] = {
      {"signed 0x7FFF + 1", 0x62, false, 0x7FFF, 1, {0x0000}, 2},
      {"signed -32768 + -1", 0x62, false, 0x8000, 0xFFFF, {0xFFFF}, 4},
      {"signed 5 + -5", 0x62, false, 5, 0xFFFB, {0}, 1},
      {"unsigned 0xFFFF + 1", 0x62, true, 0xFFFF, 1, {0}, 3},
      {"signed 32-bit max + 1", 0x63, false, 0x7FFFFFFF, 1, {0, 0}, 2},
      {"unsigned 32-bit carry", 0x63, true, 0xFFFFFFFF, 2, {1, 0}, 2},
      {"unsigned 3 - 5", 0x64, true, 3, 5, {0xFFFE}, 4},
      {"signed -32768 - 1", 0x64, false, 0x8000, 1, {0xFFFF}, 4},
      {"signed 0x7FFF - -1", 0x64, false, 0x7FFF, 0xFFFF, {0x0000}, 2},
      {"signed 4 - 4", 0x64, false, 4, 4, {0}, 1},
      {"signed 32-bit min - 1", 0x65, false, 0x80000000, 1, {0xFFFF, 0xFFFF}, 4},
      {"signed -3 * 4", 0x66, false, 0xFFFD, 4, {0xFFF4, 0xFFFF}, 2},
      {"unsigned 0xFFFF * 0xFFFF", 0x66, true, 0xFFFF, 0xFFFF, {0x0001, 0xFFFE}, 0},
      {"product 0", 0x66, false, 0, 77, {0, 0}, 1},
      {"unsigned 32-bit * 2", 0x67, true, 0xFFFFFFFF, 2, {0xFFFE, 0xFFFF, 1, 0}, 0},
      {"signed 32-bit -1 * -1", 0x67, false, 0xFFFFFFFF, 0xFFFFFFFF, {1, 0, 0, 0}, 0},
      {"signed -7 / 2", 0x68, false, 0xFFF9, 2, {0xFFFD, 0xFFFF}, 0},
      {"unsigned 0xFFF9 / 2", 0x68, true, 0xFFF9, 2, {0x7FFC, 1}, 0},
      {"1 / 2", 0x68, false, 1, 2, {0, 1}, 1},
      {"signed -32768 / -1", 0x68, false, 0x8000, 0xFFFF, {0x8000, 0}, 0},
      {"signed 32-bit min / -1", 0x69, false, 0x80000000, 0xFFFFFFFF, {0, 0x8000, 0, 0}, 0},
      {"signed 32-bit -7 / 2", 0x69, false, 0xFFFFFFF9, 2, {0xFFFD, 0xFFFF, 0xFFFF, 0xFFFF}, 0},
      {"divide by 0", 0x68, false, 5, 0, {0xDEAD, 0xDEAD}, 2},
      {"AND", 0xC6, false, 0x0F0F, 0x00FF, {0x000F}, 0},
      {"AND to 0", 0xC6, false, 0x00F0, 0x000F, {0}, 1},
      {"OR", 0xC8, false, 0x00F0, 0x000F, {0x00FF}, 0},
      {"OR 32-bit", 0xC9, false, 0x00010000, 0x1, {0x0001, 0x0001}, 0},
      {"CMP signed -1 < 1", 0x6A, false, 0xFFFF, 1, {0xDEAD}, 4},
      {"CMP unsigned 0xFFFF > 1", 0x6A, true, 0xFFFF, 1, {0xDEAD}, 2},
      {"CMP equal", 0x6A, false, 9, 9, {0xDEAD}, 1},
      {"CMP 32-bit signed", 0x6B, false, 0x80000000, 0x7FFFFFFF, {0xDEAD}, 4},
  };
  for (const MathCase& c : cases) {
    Start(MathProgram(c.code, c.a, c.b));
    // Four registers cover the widest result, a 32-bit product or a quotient with its remainder.
    // The marker proves that CMP and a division by zero write nothing.
    for (unsigned i = 0; i < 4; ++i) SetD(i, 0xDEAD);
    SetBit(X(0), c.isUnsigned);
    Scan();
    // Only the registers listed in the row are compared, so a row with one value says nothing
    // about D1 to D3.
    for (size_t i = 0; i < c.d.size(); ++i) EXPECT_EQ(D(unsigned(i)), c.d[i]) << c.name << " D" << i;
    EXPECT_EQ(ResultBits(), c.result) << c.name;
    // Overflow and a zero divisor are ordinary results, not operand errors, so M1969 has to stay
    // off in these rows.
    EXPECT_FALSE(Bit(M(1969))) << c.name;
  }
}

TEST(ArithmeticTest, WideFormsTakeRegisterSourcesFromTheSecondWord) {
  // 32-bit layout: word 0 unused, Sa in words 1-2, Sb in words 3-4, D in word 5; a
  // register source is named by the second word of its pair, the first is not read.
  const Program p{kOn, LDP(X(0)), Fn(0x63), 0, RefR(90), RefR(10), RefR(92), RefR(12), RefD(0)};
  Start(p);
  // Offsets are in bytes, two per register, so R10 starts at 20. The low word goes to R10 and the
  // high word to R11.
  Set32(kRegR0 + 20, 0x00010002);   // R10, R11
  Set32(kRegR0 + 24, 0x00020003);   // R12, R13
  // Were the first words read instead, D0 would get 0x33333333 rather than 0x00010002 + 0x00020003
  // = 0x00030005.
  Set32(kRegR0 + 180, 0x11111111);  // R90, R91: named only by the unread words
  Set32(kRegR0 + 184, 0x22222222);
  Scan();
  EXPECT_EQ(Get32(kRegD0), 0x00030005u);
  EXPECT_FALSE(Bit(M(1969)));
}

TEST(ArithmeticTest, DivideByZeroWinsOverABadDestination) {
  Start({kOn, LDP(X(0)), Fn(0x68, kLevel | kConst1 | kConst2), 5, 0, uint16_t(0x8000 | RefR(100))});
  // R4164 is the index register: 3800 + 100 moves the destination to R3900, which would be refused
  // if the divisor were not zero.
  SetR(4164, 3800);
  SetBit(M(1969), false);
  Scan();
  EXPECT_EQ(ResultBits(), 2u);
  EXPECT_FALSE(Bit(M(1969)));
  EXPECT_EQ(R(3900), 0);
}

TEST(ArithmeticTest, RefusedOperandsSetTheErrorFlag) {
  struct Case {
    const char* name;
    Program program;
    unsigned result;
  };
  const uint16_t bad = uint16_t(0x8000 | RefR(100));  // V = 3800 puts it on R3900
  // The third row needs its own index. A 16-bit product takes two registers, so a destination of
  // R3839 is itself allowed but its second word falls on R3840. The refused arithmetic rows clear
  // the result bits to 0, while a refused CMP keeps them at 0xF.
  const Case cases[] = {
      {"(+) bad source", {kOn, LDP(X(0)), Fn(0x62, kLevel | kConst2), bad, 1, RefD(0)}, 0},
      {"(+) bad destination", {kOn, LDP(X(0)), Fn(0x62, kLevel | kConst1 | kConst2), 1, 1, bad}, 0},
      {"(*) 32-bit result at R3839 straddles R3840",
       {kOn, LDP(X(0)), Fn(0x66, kLevel | kConst1 | kConst2), 1, 1, uint16_t(0x8000 | RefR(0))},
       0},
      {"CMP bad source", {kOn, LDP(X(0)), Fn(0x6A, kLevel | kConst2), bad, 1, 0}, 0xF},
  };
  for (const Case& c : cases) {
    Start(c.program);
    // Rows are recognised by their address in the table, so reordering them means changing this
    // index too.
    SetR(4164, &c == &cases[2] ? 3839 : 3800);
    SetBit(M(1969), false);
    // The result bits start set, which lets the check tell cleared bits from untouched ones.
    Image()[0x1FF] |= 0xF0;
    Scan();
    EXPECT_TRUE(Bit(M(1969))) << c.name;
    EXPECT_EQ(ResultBits(), c.result) << c.name;
  }
}

TEST(ArithmeticTest, EnableOffResults) {
  struct Case {
    const char* name;
    uint16_t head;
    unsigned result;  // result bits start at 0xF
  };
  // MOV gives result 0 without its enable; (+) is "not executed" and keeps the bits.
  for (Case c : {Case{"MOV", Fn(0xAC, kLevel | kConst1), 0}, Case{"(+)", Fn(0x62, kLevel | kConst1), 0xF}}) {
    // M0 is left off and is loaded twice, so both the enable and the stack entry beside it are
    // off.
    Start({LD(M(0)), LDP(M(0)), c.head, 1, RefD(0), RefD(1)});
    Image()[0x1FF] |= 0xF0;
    Scan();
    EXPECT_EQ(ResultBits(), c.result) << c.name;
  }
}

TEST(ArithmeticTest, LogicTakesItsEnableFromItsOnlyInput) {
  // AND and OR are one-input boxes: the enable is bit 0 of the power stack; the bit
  // above it belongs to an earlier network branch and must not run them.
  struct Case {
    const char* name;
    uint8_t code;
    // bit1 is driven through X1 and bit0 through X0.
    bool bit1, bit0;
    uint16_t d0;
    unsigned result;  // result bits start at 0xF
  };
  const Case cases[] = {
      {"AND, enable on", 0xC6, false, true, 0x000F, 0},
      {"AND, enable off, bit 1 on", 0xC6, true, false, 0xDEAD, 0xF},
      {"OR, enable on", 0xC8, false, true, 0x0FFF, 0},
      {"OR, enable off, bit 1 on", 0xC8, true, false, 0xDEAD, 0xF},
  };
  for (const Case& c : cases) {
    // The order of the loads matters: LDP pushes the X1 value up to bit 1 and leaves X0 in bit 0,
    // where the box looks for its enable.
    Start({LD(X(1)), LDP(X(0)), Fn(c.code, kLevel | kConst1 | kConst2), 0x0F0F, 0x00FF, RefD(0)});
    SetD(0, 0xDEAD);
    SetBit(X(1), c.bit1);
    SetBit(X(0), c.bit0);
    Image()[0x1FF] |= 0xF0;
    Scan();
    EXPECT_EQ(D(0), c.d0) << c.name;
    EXPECT_EQ(ResultBits(), c.result) << c.name;
  }
}

TEST(ArithmeticTest, IncrementDecrementAndMoves) {
  struct Case {
    const char* name;
    Program program;
    uint32_t before, after;  // R0 (32-bit for the wide forms)
    unsigned result;
  };
  // Increment and decrement report 1 only for crossing the signed limit: 0x7FFF to 0x8000 sets it,
  // while 0xFFFF to 0x0000 (-1 to 0) does not. MOV/ stores the complement, and SET on a register
  // turns on every bit of its width.
  const Case cases[] = {
      {"+1 over 0x7FFF", {kOn, Fn(0x96), RefR(0)}, 0x7FFF, 0x8000, 1},
      {"+1 wraps", {kOn, Fn(0x96), RefR(0)}, 0xFFFF, 0x0000, 0},
      {"-1 under 0x8000", {kOn, Fn(0x98), RefR(0)}, 0x8000, 0x7FFF, 1},
      {"32-bit +1", {kOn, Fn(0x97), RefR(0)}, 0x7FFFFFFF, 0x80000000, 1},
      {"32-bit -1", {kOn, Fn(0x99), RefR(0)}, 0x80000000, 0x7FFFFFFF, 1},
      {"MOV/", {kOn, Fn(0xAE, kLevel | kConst1), 0x00FF, RefR(0)}, 0, 0xFF00, 0},
      {"MOV 32-bit", {kOn, Fn(0xAD, kLevel | kConst1), 0x1234, 0x5678, RefR(0)}, 0, 0x12345678, 0},
      {"MOV/ 32-bit", {kOn, Fn(0xAF, kLevel | kConst1), 0, 1, RefR(0)}, 0, 0xFFFFFFFE, 0},
      {"SET register", {kOn, Fn(0x82, kLevel | kConst1), RefR(0)}, 0x12, 0xFFFF, 0},
      {"SET 32-bit register", {kOn, Fn(0x83, kLevel | kConst1), RefR(0)}, 0, 0xFFFFFFFF, 0},
      {"RST 32-bit register", {kOn, Fn(0xC5, kLevel | kConst1), RefR(0)}, 0xFFFFFFFF, 0, 0},
  };
  for (const Case& c : cases) {
    Start(c.program);
    Set32(kRegR0, c.before);
    Scan();
    // The width is guessed from the values, not from the code. A wide row whose two values both
    // fit in 16 bits would have only its low word checked.
    const bool wide = c.before > 0xFFFF || c.after > 0xFFFF;
    EXPECT_EQ(wide ? Get32(kRegR0) : R(0), c.after) << c.name;
    EXPECT_EQ(ResultBits(), c.result) << c.name;
  }
}

TEST(BitInstructionsTest, SetResetToggleDifu) {
  Start({LD(X(0)), Fn(0x82), M(5), LD(X(1)), Fn(0xC4), M(5), LD(X(2)), Fn(0xE4), Y(9), LD(X(3)), Fn(0xF6, 0),
         M(6)});
  SetDisabled(M(5), true);  // the bit instructions write through a force
  SetBit(X(0), true);
  SetBit(X(2), true);
  SetBit(X(3), true);
  Scan();
  EXPECT_TRUE(Bit(M(5)));
  EXPECT_TRUE(Bit(Y(9)));
  EXPECT_TRUE(Bit(M(6)));
  EXPECT_FALSE(Rising(M(5)));
  // The inputs are unchanged, so this scan separates level from edge: the toggle flips Y9 back
  // because X2 is still on, and DIFU drops M6 because X3 no longer rises.
  Scan();
  EXPECT_FALSE(Bit(Y(9)));
  EXPECT_FALSE(Bit(M(6))) << "DIFU in its pulse form is on for one scan";
  // X0 is still on, so SET and RST both run in this scan; RST comes later in the program and
  // decides M5.
  SetBit(X(1), true);
  Scan();
  EXPECT_FALSE(Bit(M(5)));
}

TEST(BitInstructionsTest, DifdInstructionsShareOneInputMemory) {
  Start({LD(X(0)), Fn(0xF7), M(10), LD(X(1)), Fn(0xF7), M(11)});
  SetBit(X(0), true);
  Scan();
  EXPECT_FALSE(Bit(M(10)));
  EXPECT_TRUE(Bit(M(11))) << "the second DIFD sees the first one's input as its previous input";
  SetBit(X(0), false);
  Scan();
  EXPECT_FALSE(Bit(M(10)));
  EXPECT_FALSE(Bit(M(11)));
  // This pulse on X0 goes unseen by its own DIFD. The second one runs last in the scan and stores
  // X1, which is off, so at the next scan the first finds "off" as its previous input and sees no
  // fall.
  SetBit(X(0), true);
  Scan();
  SetBit(X(0), false);
  SetBit(X(1), true);
  Scan();
  EXPECT_FALSE(Bit(M(10)));
  EXPECT_FALSE(Bit(M(11)));
  SetBit(X(1), false);
  Scan();
  EXPECT_TRUE(Bit(M(10))) << "the first DIFD sees the second one's input";
}

}  // namespace
