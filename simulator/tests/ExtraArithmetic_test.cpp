// Single-operand arithmetic, block sums and means, XOR and XNR, and the 48-bit division.

#include <gtest/gtest.h>

#include <vector>

#include "support/EngineNetwork.h"
#include "support/SimHarness.h"

using namespace simtest;
using namespace simvane;

namespace {

// Tables of one-instruction programs are run against expected registers: a row gives the program,
// the registers from R0 on before and after it, the expected result bits and, where an operand is
// refused, a closing true. Values of 32 and 48 bits lie low word first in registers, whereas
// 32-bit constants in the program stand high word first. The last test leaves the tables and runs
// a division that the engine has compiled, so operand placement is checked as well as arithmetic.
constexpr uint8_t kConsts = kLevel | kConst1 | kConst2;
constexpr uint16_t kBadRef = 0xC100;  // Z-indexed R3840: always refused

// The 9s and 7s preloaded in destinations show whether a word was written: EXT replaces the 7 in
// R1 with the sign, while SQRT of -1 keeps its 9 and gives result 1. -32768 stays because +32768
// does not fit a signed word. Roots round down: 2^31 - 1 gives 46340.
TEST(ExtraArithmeticTest, SingleOperand) {
  RunRegisterCases({
      {"NEG", {kOn, Fn(0x9A), RefR(0)}, {5}, {Neg(-5)}, 0},
      {"NEG of -32768 stays", {kOn, Fn(0x9A), RefR(0)}, {0x8000}, {0x8000}, 0},
      {"NEG 32-bit", {kOn, Fn(0x9B), RefR(0)}, {1, 0}, {0xFFFF, 0xFFFF}, 0},
      {"ABS of -3", {kOn, Fn(0x9E), RefR(0)}, {Neg(-3)}, {3}, 0},
      {"ABS of 3", {kOn, Fn(0x9E), RefR(0)}, {3}, {3}, 0},
      {"ABS 32-bit", {kOn, Fn(0x9F), RefR(0)}, {0xFFFE, 0xFFFF}, {2, 0}, 0},
      {"NEG enable off", {kOff, Fn(0x9A), RefR(0)}, {5}, {5}, 0},
      {"EXT of -2", {kOn, Fn(0xB9), RefR(0)}, {Neg(-2), 7}, {Neg(-2), 0xFFFF}, 0},
      {"EXT of 5", {kOn, Fn(0xB9), RefR(0)}, {5, 7}, {5, 0}, 0},
      {"SQRT of 15", {kOn, Fn(0x9C, kConsts), 15, RefR(0)}, {}, {3}, 0},
      {"SQRT of 16", {kOn, Fn(0x9C, kConsts), 16, RefR(0)}, {}, {4}, 0},
      {"SQRT of -1", {kOn, Fn(0x9C, kConsts), Neg(-1), RefR(0)}, {9}, {9}, 1},
      {"SQRT 32-bit of 2^31 - 1", {kOn, Fn(0x9D, kConsts), 0x7FFF, 0xFFFF, RefR(0)}, {}, {46340, 0}, 0},
      {"SQRT enable off", {kOff, Fn(0x9C, kConsts), 16, RefR(0)}, {9}, {9}, 0xF},
      {"SQRT refused destination", {kOn, Fn(0x9C, kConsts), 16, kBadRef}, {}, {}, 0, true},
  });
}

// MEAN takes a constant N as one less than the number of values, so 2 averages three registers: (1
// + 2 + 6) / 3 = 3. A register N is the number itself, and 1 is refused with result 1. SUM keeps
// the low 16 bits: 60000 - 65536 = -5536.
TEST(ExtraArithmeticTest, SumsAndMeans) {
  RunRegisterCases({
      {"SUM wraps",
       {kOn, Fn(0xC0, kConsts), 2, RefR(0), RefR(2)},
       {30000, 30000},
       {30000, 30000, Neg(-5536)},
       0},
      {"SUM of nothing", {kOn, Fn(0xC0, kConsts), 0, RefR(0), RefR(2)}, {1, 2, 9}, {1, 2, 0}, 0},
      {"SUM of 512 does nothing", {kOn, Fn(0xC0, kConsts), 512, RefR(0), RefR(2)}, {1, 2, 9}, {1, 2, 9}, 0},
      {"SUM 32-bit",
       {kOn, Fn(0xC1, kConsts), 2, RefR(0), RefR(4)},
       {0xFFFF, 0, 1, 0},
       {0xFFFF, 0, 1, 0, 0, 1},
       0},
      {"MEAN unsigned", {kOn, Fn(0xE2), 1, RefR(0), RefR(2)}, {0xFFFF, 1}, {0xFFFF, 1, 0x8000}, 0},
      {"MEAN of 3", {kOn, Fn(0xE2), 2, RefR(0), RefR(3)}, {1, 2, 6}, {1, 2, 6, 3}, 0},
      {"MEAN with a register N of 1",
       {kOn, Fn(0xE2), RefR(5), RefR(0), RefR(2)},
       {4, 4, 9, 0, 0, 1},
       {4, 4, 9},
       1},
      {"MEAN with a register N of 2",
       {kOn, Fn(0xE2), RefR(5), RefR(0), RefR(2)},
       {4, 6, 9, 0, 0, 2},
       {4, 6, 5},
       0},
      {"MEAN 32-bit wraps its sum",
       {kOn, Fn(0xE3), 1, RefR(0), RefR(4)},
       {0, 0x8000, 0, 0x8000, 9, 9},
       {0, 0x8000, 0, 0x8000, 0, 0},
       0},
      {"MEAN enable off", {kOff, Fn(0xE2), 1, RefR(0), RefR(2)}, {1, 1, 9}, {1, 1, 9}, 0xF},
  });
}

// Result 1 marks a zero outcome. The refused source leaves out kConst1, since with that flag its
// word would be a plain constant.
TEST(ExtraArithmeticTest, ExclusiveOrAndItsComplement) {
  RunRegisterCases({
      {"XOR", {kOn, Fn(0xCA, kConsts), 0x0FF0, 0x00FF, RefR(0)}, {}, {0x0F0F}, 0},
      {"XOR to 0", {kOn, Fn(0xCA, kConsts), 0x1234, 0x1234, RefR(0)}, {9}, {0}, 1},
      {"XNR differing in every bit", {kOn, Fn(0xCC, kConsts), 0x00FF, 0xFF00, RefR(0)}, {9}, {0}, 1},
      {"XNR", {kOn, Fn(0xCC, kConsts), 0x00FF, 0x0F0F, RefR(0)}, {}, {0xF00F}, 0},
      {"XOR 32-bit", {kOn, Fn(0xCB, kConsts), 0, 0x0001, 0x0000, 0x0000, 0x0001, RefR(0)}, {}, {1, 1}, 0},
      {"XNR 32-bit", {kOn, Fn(0xCD, kConsts), 0, 0xFFFF, 0x0000, 0x0000, 0xFFFF, RefR(0)}, {9, 9}, {0, 0}, 1},
      {"XOR enable off", {kOff, Fn(0xCA, kConsts), 1, 2, RefR(0)}, {9}, {9}, 0xF},
      {"XOR refused source", {kOn, Fn(0xCA, kLevel | kConst2), kBadRef, 2, RefR(0)}, {9}, {9}, 0xF, true},
  });
}

// Division truncates toward zero, so -7 / 2 gives -3. The fourth 9, in R9, must survive, which
// shows that only three quotient words are written.
TEST(ExtraArithmeticTest, Division48) {
  // Sa R0-R2, Sb R3-R5, D R6-R8; inputs EN and unsigned.
  const Program divide{kOn, kPushOff, Fn(0x6C), RefR(0), RefR(3), RefR(6)};
  // Only the second input differs from the signed program, so the same all-ones dividend is 2^48 -
  // 1 here and -1 there.
  const Program unsignedDivide{kOn, kPushOn, Fn(0x6C), RefR(0), RefR(3), RefR(6)};
  // Result 1 marks a zero quotient and 2 a zero divisor, which leaves D as it was. The large row
  // is 2^32 / 2^16 = 2^16, hence a 1 in the middle word.
  RunRegisterCases({
      {"-7 / 2",
       divide,
       {Neg(-7), 0xFFFF, 0xFFFF, 2, 0, 0, 9, 9, 9, 9},
       {Neg(-7), 0xFFFF, 0xFFFF, 2, 0, 0, Neg(-3), 0xFFFF, 0xFFFF, 9},
       0},
      {"unsigned 0xFFFF_FFFF_FFFF / 2",
       unsignedDivide,
       {0xFFFF, 0xFFFF, 0xFFFF, 2, 0, 0},
       {0xFFFF, 0xFFFF, 0xFFFF, 2, 0, 0, 0xFFFF, 0xFFFF, 0x7FFF},
       0},
      {"signed 0xFFFF_FFFF_FFFF / 2 is -1 / 2",
       divide,
       {0xFFFF, 0xFFFF, 0xFFFF, 2, 0, 0, 9, 9, 9},
       {0xFFFF, 0xFFFF, 0xFFFF, 2, 0, 0, 0, 0, 0},
       1},
      {"by 0", divide, {5, 0, 0, 0, 0, 0, 9, 9, 9}, {5, 0, 0, 0, 0, 0, 9, 9, 9}, 2},
      {"large",
       unsignedDivide,
       {0x0000, 0x0000, 0x0001, 0x0000, 0x0001, 0x0000},
       {0, 0, 1, 0, 1, 0, 0x0000, 0x0001, 0x0000},
       0},
      {"enable off",
       {kOff, kPushOff, Fn(0x6C), RefR(0), RefR(3), RefR(6)},
       {4, 0, 0, 2, 0, 0, 9},
       {4, 0, 0, 2, 0, 0, 9},
       0xF},
      {"refused destination",
       {kOn, kPushOff, Fn(0x6C), RefR(0), RefR(3), kBadRef},
       {4, 0, 0, 2},
       {4, 0, 0, 2},
       0,
       true},
  });
}

TEST(ExtraArithmeticTest, EngineCompiledDivision48) {
  // DIV48 as the engine writes it from a drawing: Sa, Sb, D in display order.
  const std::vector<uint16_t> code =
      CompiledNetwork({LD(X(0)), LDP(X(1)), Fn(0x6C), RefR(90), RefR(93), RefR(96)},
                      {{0, RefR(10)}, {1, RefR(20)}, {2, RefR(30)}});
  // An empty network must stop the test here, before it is started as a program.
  ASSERT_FALSE(code.empty());
  Start(Program(code));
  // Only the low words are set; the quotient is right only if R11, R12, R21 and R22 are zero.
  SetR(10, 100);
  SetR(20, 7);
  SetBit(X(0), true);
  Scan();
  // 100 / 7 is 14 with the remainder 2 dropped.
  EXPECT_EQ(R(30), 14);
  EXPECT_EQ(R(31), 0);
  EXPECT_EQ(ResultBits(), 0u);
}

}  // namespace
