// QUEUE, STACK, SORT and the zone write Z-WR.

#include <gtest/gtest.h>

#include <vector>

#include "support/EngineNetwork.h"
#include "support/SimHarness.h"

using namespace simtest;
using namespace simvane;

namespace {

constexpr uint8_t kConsts = kLevel | kConst1 | kConst2;
// Result bits 0 and 1. An expected 0 means that neither flag is up after the step.
constexpr uint16_t kEmpty = 1, kFull = 2;

// Inputs EN (X0) and I/O (X1); IW is R20, the area R0-R2 (L = 3), Pr R10, OW R11.
Program Area(uint8_t code) {
  // A length given as a literal word holds L - 1, so the word 2 makes three entries.
  return {LD(X(0)), LDP(X(1)), Fn(code), RefR(20), RefR(0), 2, RefR(10), RefR(11)};
}

// X0 stays on from step to step and the function still runs in each scan, so one call is one write
// or one read.
unsigned Step(bool write, uint16_t in = 0) {
  SetBit(X(0), true);
  SetBit(X(1), write);
  SetR(20, in);
  // The result lies in bits 4092-4095, the upper half of byte 0x1FF (4092 = 511 x 8 + 4).
  // Presetting them to ones lets a function that did not run show 0xF instead of the last step's
  // result.
  Image()[0x1FF] |= 0xF0;
  Scan();
  return ResultBits();
}

// A queue write moves the entries up and stores at R0, while Pr counts them. The oldest is
// therefore at R(Pr - 1): after writing 1, 2, 3 it is the 1 in R2.
TEST(QueueTest, QueueGivesBackTheOldestFirst) {
  Start(Area(0x48));
  EXPECT_EQ(Step(true, 1), 0u);
  EXPECT_EQ(Step(true, 2), 0u);
  // The write that fills the last place already reports full, so this flag alone does not mean the
  // value was refused.
  EXPECT_EQ(Step(true, 3), kFull);
  EXPECT_EQ(R(0), 3);
  EXPECT_EQ(R(1), 2);
  EXPECT_EQ(R(2), 1);
  EXPECT_EQ(R(10), 3);
  EXPECT_EQ(Step(true, 4), kFull) << "a full queue refuses the write";
  EXPECT_EQ(R(0), 3);
  EXPECT_EQ(R(10), 3);
  // Likewise the read that takes the last entry reports empty, although OW receives valid data.
  for (uint16_t expected = 1; expected <= 3; ++expected) {
    EXPECT_EQ(Step(false), expected == 3 ? kEmpty : 0u) << "read " << expected;
    EXPECT_EQ(R(11), expected);
  }
  EXPECT_EQ(R(10), 0);
  // OW still holds 3 from the last read. The marker 9 would expose a refused read that stored that
  // 3 again.
  SetR(11, 9);
  EXPECT_EQ(Step(false), kEmpty) << "an empty queue refuses the read";
  EXPECT_EQ(R(11), 9);
}

TEST(QueueTest, StackGivesBackTheNewestFirst) {
  Start(Area(0x4A));
  EXPECT_EQ(Step(true, 1), 0u);
  EXPECT_EQ(Step(true, 2), 0u);
  // A stack write goes to R(Pr) without moving anything, and a read takes R(Pr - 1), so the 2 in
  // R1 comes back first.
  EXPECT_EQ(R(0), 1);
  EXPECT_EQ(R(1), 2);
  EXPECT_EQ(Step(false), 0u);
  EXPECT_EQ(R(11), 2);
  EXPECT_EQ(Step(false), kEmpty);
  EXPECT_EQ(R(11), 1);
}

TEST(QueueTest, PointerLengthAndOperands) {
  // Each row gives the registers from R0 before and after, then the result bits. Pr 5 beyond L 4
  // raises bit 2 and stores nothing. A length register holds L itself, not L - 1. A 32-bit entry
  // takes two registers, low word first, while the constant in the code has its high word first:
  // 0x0001, 0x0002 arrives as R0 = 2, R1 = 1.
  RunRegisterCases({
      {"QUEUE Pr 5 with L 4",
       {kOn, kPushOn, Fn(0x48, kConsts), 7, RefR(0), 3, RefR(10), RefR(11)},
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5},
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5},
       4},
      {"QUEUE register L of 1 does nothing",
       {kOn, kPushOn, Fn(0x48, kConsts), 7, RefR(0), RefR(12), RefR(10), RefR(11)},
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
       0},
      {"QUEUE length word 0 names no register",
       {kOn, kPushOn, Fn(0x48, kConsts), 7, RefR(0), 0, RefR(10), RefR(11)},
       {},
       {0},
       0xF,
       true},
      {"QUEUE 32-bit",
       {kOn, kPushOn, Fn(0x49, kConsts), 0x0001, 0x0002, RefR(0), 1, RefR(10), RefR(11)},
       {5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 1},
       {2, 1, 5, 6, 0, 0, 0, 0, 0, 0, 2},
       kFull},
      {"STACK 32-bit read",
       {kOn, kPushOff, Fn(0x4B, kConsts), 0, 0, RefR(0), 1, RefR(10), RefR(11)},
       {5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 2, 0, 0},
       {5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 1, 7, 8},
       0},
      {"STACK enable off",
       {kOff, kPushOn, Fn(0x4A, kConsts), 7, RefR(0), 2, RefR(10), RefR(11)},
       {},
       {0},
       0xF},
  });
}

TEST(QueueTest, Sort) {
  // The second input picks the direction, on for ascending, and values compare as signed, so -1
  // sorts below 2. In the 32-bit row 0, 1 is 65536 and the pair of 0xFFFF is -1, which moves to
  // the front. A register length of 127 is accepted, 128 gives result 1.
  RunRegisterCases({
      {"ascending",
       {kOn, kPushOn, Fn(0x56), RefR(0), RefR(3), 2},
       {3, Neg(-1), 2},
       {3, Neg(-1), 2, Neg(-1), 2, 3},
       0},
      {"descending",
       {kOn, kPushOff, Fn(0x56), RefR(0), RefR(3), 2},
       {3, Neg(-1), 2},
       {3, Neg(-1), 2, 3, 2, Neg(-1)},
       0},
      {"in place", {kOn, kPushOn, Fn(0x56), RefR(0), RefR(0), 3}, {4, 4, 1, 0}, {0, 1, 4, 4}, 0},
      {"32-bit signed",
       {kOn, kPushOn, Fn(0x57), RefR(0), RefR(0), 1},
       {0, 1, 0xFFFF, 0xFFFF},
       {0xFFFF, 0xFFFF, 0, 1},
       0},
      {"register L of 128",
       {kOn, kPushOn, Fn(0x56), RefR(0), RefR(3), RefR(9)},
       {3, 2, 1, 7, 0, 0, 0, 0, 0, 128},
       {3, 2, 1, 7},
       1},
      {"register L of 127",
       {kOn, kPushOn, Fn(0x56), RefR(100), RefR(100), RefR(9)},
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 127},
       {0},
       0},
      {"length word 0 names no register",
       {kOn, kPushOn, Fn(0x56), RefR(0), RefR(3), 0},
       {3, 2, 1},
       {3, 2, 1},
       0xF,
       true},
      {"enable off", {kOff, kPushOn, Fn(0x56), RefR(0), RefR(3), 2}, {3, 2, 1}, {3, 2, 1, 0}, 0xF},
  });
}

// The head flag of word 1 marks a register there; without it word 1 is a bit number.
TEST(QueueTest, ZoneWrite) {
  // N is the plain count here, not N - 1: 3 from bit 10 sets bits 10-12. Bits 9 and 13 guard both
  // edges.
  Start({kOn, kPushOn, Fn(0x5C, kLevel | kConst1), 3, 10});
  Scan();
  for (unsigned b = 9; b <= 13; ++b) EXPECT_EQ(Bit(b), b >= 10 && b <= 12) << "bit " << b;
  // A register is written whole, as 0xFFFF or 0. N of 0 or 512 gives result 1, and three bits from
  // 4094 would need bit 4096.
  RunRegisterCases({
      {"registers cleared", {kOn, kPushOff, Fn(0x5C, kConsts), 2, RefR(0)}, {7, 7, 7}, {0, 0, 7}, 0},
      {"registers set", {kOn, kPushOn, Fn(0x5C, kConsts), 1, RefR(1)}, {7, 7, 7}, {7, 0xFFFF, 7}, 0},
      {"N = 0", {kOn, kPushOn, Fn(0x5C, kConsts), 0, RefR(0)}, {7}, {7}, 1},
      {"N = 512", {kOn, kPushOn, Fn(0x5C, kConsts), 512, RefR(0)}, {7}, {7}, 1},
      {"bits past the bit area", {kOn, kPushOn, Fn(0x5C, kLevel | kConst1), 3, 4094}, {}, {}, 0xF, true},
      {"enable off", {kOff, kPushOn, Fn(0x5C, kConsts), 1, RefR(0)}, {7}, {7}, 0xF},
  });
}

// The operands by display position replace those in the instruction list, so R40, R50 and R51
// change only if the replacement worked.
TEST(QueueTest, EngineCompiledQueue) {
  // QUEUE as the engine writes it from a drawing: IW, Qu, L, Pr, OW in display order.
  const std::vector<uint16_t> code =
      CompiledNetwork({LD(X(0)), LDP(X(1)), Fn(0x48, kLevel | kConst1), 1, RefR(90), 1, RefR(91), RefR(92)},
                      {{0, 0x77}, {1, RefR(40)}, {2, 3}, {3, RefR(50)}, {4, RefR(51)}});
  ASSERT_FALSE(code.empty());
  Start(Program(code));
  SetBit(X(0), true);
  SetBit(X(1), true);
  Scan();
  EXPECT_EQ(R(40), 0x77);
  EXPECT_EQ(R(50), 1);
  SetBit(X(1), false);
  Scan();
  EXPECT_EQ(R(51), 0x77);
  EXPECT_EQ(R(50), 0);
  EXPECT_EQ(ResultBits(), kEmpty);
}

}  // namespace
