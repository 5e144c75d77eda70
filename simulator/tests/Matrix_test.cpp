// Matrix instructions: blocks of registers as bit strings.

#include <gtest/gtest.h>

#include <vector>

#include "support/EngineNetwork.h"
#include "support/SimHarness.h"

using namespace simtest;
using namespace simvane;

namespace {

// MBWR: Md R0-R1 (L word 1: L = 2), Pr R10; inputs EN X0, INB X1, INC X2, CLR X3.
const Program kBitWrite{LD(X(0)), LDP(X(1)), LDP(X(2)), LDP(X(3)), Fn(0x2A), RefR(0), 1, RefR(10)};

// An immediate length word holds L - 1, but a length register holds L itself. Word 0 therefore
// processes one register: 0x0F0F AND 0x00FF puts 0x000F in R4 and leaves the 9 in R5. The same
// length of 1 read from R9 does no work, and R2 keeps its 9.
TEST(MatrixTest, WordWise) {
  // Register lists start at R0, so an operand's place in a list is its register number; the last
  // number of a row is the expected result bits.
  RunRegisterCases({
      {"MAND of an immediate L of 1",
       {kOn, Fn(0xD2), RefR(0), RefR(2), RefR(4), 0},
       {0x0F0F, 0xFFFF, 0x00FF, 0xFFFF, 9, 9},
       {0x0F0F, 0xFFFF, 0x00FF, 0xFFFF, 0x000F, 9},
       0},
      {"MOR", {kOn, Fn(0xD3), RefR(0), RefR(2), RefR(4), 1}, {1, 2, 4, 8}, {1, 2, 4, 8, 5, 10}, 0},
      {"MXOR", {kOn, Fn(0xD4), RefR(0), RefR(2), RefR(4), 1}, {3, 3, 1, 2}, {3, 3, 1, 2, 2, 1}, 0},
      {"MXNR", {kOn, Fn(0xD5), RefR(0), RefR(1), RefR(2), 0}, {0x00FF, 0x0F0F}, {0x00FF, 0x0F0F, 0xF00F}, 0},
      {"MINV in place", {kOn, Fn(0xD6), RefR(0), RefR(0), 1}, {0x00FF, 0}, {0xFF00, 0xFFFF}, 0},
      {"MAND register L of 1",
       {kOn, Fn(0xD2), RefR(0), RefR(1), RefR(2), RefR(9)},
       {1, 1, 9, 0, 0, 0, 0, 0, 0, 1},
       {1, 1, 9},
       0},
      {"MAND enable off", {kOff, Fn(0xD2), RefR(0), RefR(1), RefR(2), 0}, {1, 1, 9}, {1, 1, 9}, 0},
  });
}

// The scans build on each other, since the pointer in R10 and the matrix in R0-R1 carry over from
// one to the next; moving a step changes what the later ones see.
TEST(MatrixTest, BitWriteUnderThePointer) {
  Start(kBitWrite);
  // Two registers make bits 0 to 31, so pointer 31 selects bit 15 of R1. INC then moves it to 32,
  // the first value out of range, which the next scan needs for its ERR.
  SetR(10, 31);
  EXPECT_EQ(ScanWithInputs({true, true, true, false}), 1u) << "the last bit written: END";
  EXPECT_EQ(R(1), 0x8000);
  EXPECT_EQ(R(10), 32);
  EXPECT_EQ(ScanWithInputs({true, true, true, false}), 2u) << "past the last bit: ERR";
  EXPECT_EQ(ScanWithInputs({false, false, false, true}), 0u) << "CLR without EN";
  EXPECT_EQ(R(10), 0);
  EXPECT_EQ(ScanWithInputs({false, false, false, false}), 0xFu);
  // With INC off the pointer stays at 0, so the next scan, with INB off, reaches the same bit and
  // can clear it.
  EXPECT_EQ(ScanWithInputs({true, true, false, false}), 0u);
  EXPECT_EQ(R(0), 0x0001);
  EXPECT_EQ(ScanWithInputs({true, false, false, false}), 0u) << "INB off clears the bit";
  EXPECT_EQ(R(0), 0);
  // The length must be 2..256 for MBWR, an immediate 1 included.
  Start({kOn, kPushOn, kPushOff, kPushOff, Fn(0x2A), RefR(0), 0, RefR(10)});
  // Raising these four bits beforehand means a result of exactly 2 can only come from the scan
  // clearing the other three.
  Image()[0x1FF] |= 0xF0;
  Scan();
  EXPECT_EQ(ResultBits(), 2u);
  EXPECT_EQ(R(0), 0);
}

// In the MBRD rows result bit 0 is the bit read, bit 1 the end and bit 2 the pointer error, so
// reading a set bit 15 of a 16-bit matrix gives 3. MCMP uses bit 0 for a match and begins after
// the pointer: from 0 it passes over the difference at bit 0 and stops at 16 + 8 = 24. With FHD on
// it begins at the head, and so finds bit 31 although the pointer already stands there.
TEST(MatrixTest, BitReadAndCompare) {
  RunRegisterCases({
      {"MBRD with INC",
       {kOn, kPushOn, kPushOff, Fn(0x0E), RefR(0), 0, RefR(10)},
       {0x8000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 15},
       {0x8000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16},
       3},
      {"MBRD EN off with CLR",
       {kOff, kPushOff, kPushOn, Fn(0x0E), RefR(0), 0, RefR(10)},
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7},
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       0},
      {"MBRD EN off without CLR",
       {kOff, kPushOff, kPushOff, Fn(0x0E), RefR(0), 0, RefR(10)},
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7},
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7},
       0xF},
      {"MBRD pointer past the matrix",
       {kOn, kPushOff, kPushOff, Fn(0x0E), RefR(0), 0, RefR(10)},
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16},
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16},
       4},
      {"MBRD register L of 1",
       {kOn, kPushOff, kPushOff, Fn(0x0E), RefR(0), RefR(9), RefR(10)},
       {0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},
       {0xFFFF},
       0},
      {"MCMP equal matrices, looking for a difference",
       {kOn, kPushOff, kPushOn, Fn(0x12), RefR(0), RefR(2), 1, RefR(10)},
       {5, 6, 5, 6, 0, 0, 0, 0, 0, 0, 3},
       {5, 6, 5, 6, 0, 0, 0, 0, 0, 0, 31},
       2},
      {"MCMP a difference after the pointer",
       {kOn, kPushOff, kPushOn, Fn(0x12), RefR(0), RefR(2), 1, RefR(10)},
       {0x0001, 0x0100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       {0x0001, 0x0100, 0, 0, 0, 0, 0, 0, 0, 0, 24},
       1},
      {"MCMP FHD, the last bit",
       {kOn, kPushOn, kPushOn, Fn(0x12), RefR(0), RefR(2), 1, RefR(10)},
       {0, 0x8000, 0, 0, 0, 0, 0, 0, 0, 0, 31},
       {0, 0x8000, 0, 0, 0, 0, 0, 0, 0, 0, 31},
       3},
      {"MCMP immediate L of 1", {kOn, kPushOn, kPushOn, Fn(0x12), RefR(0), RefR(2), 0, RefR(10)}, {}, {}, 4},
  });
}

// The first register holds the low bits, so moving up carries bit 15 of R0 into bit 0 of R1.
// {0x8000, 0x0001} shifted up with INB on becomes {0x0001, 0x0003}, and the 0 that leaves bit 31
// is the result. For MBCNT the result tells of a count of zero, which is still written over the 9.
// A register length of 257 leaves the destination as it was.
TEST(MatrixTest, ShiftRotateAndCount) {
  RunRegisterCases({
      {"MBSHF up with INB",
       {kOn, kPushOn, kPushOn, Fn(0x02), RefR(0), RefR(0), 1},
       {0x8000, 0x0001},
       {0x0001, 0x0003},
       0},
      {"MBSHF down",
       {kOn, kPushOff, kPushOff, Fn(0x02), RefR(0), RefR(2), 1},
       {0x0001, 0x0001},
       {1, 1, 0x8000, 0},
       1},
      {"MBROT up", {kOn, kPushOn, Fn(0x4E), RefR(0), RefR(0), 1}, {0x8000, 0x8000}, {0x0001, 0x0001}, 1},
      {"MBROT down", {kOn, kPushOff, Fn(0x4E), RefR(0), RefR(0), 1}, {0x0001, 0x0000}, {0x0000, 0x8000}, 1},
      {"MBSHF enable off", {kOff, kPushOn, kPushOn, Fn(0x02), RefR(0), RefR(0), 1}, {1, 1}, {1, 1}, 0xF},
      {"MBCNT ones", {kOn, kPushOn, Fn(0x4C), RefR(0), 1, RefR(2)}, {0xFFFF, 0x0000}, {0xFFFF, 0, 16}, 0},
      {"MBCNT zeros", {kOn, kPushOff, Fn(0x4C), RefR(0), 1, RefR(2)}, {0xFFFF, 0x0000}, {0xFFFF, 0, 16}, 0},
      {"MBCNT none", {kOn, kPushOn, Fn(0x4C), RefR(0), 0, RefR(2)}, {0, 0, 9}, {0, 0, 0}, 1},
      {"MBCNT register L of 257",
       {kOn, kPushOn, Fn(0x4C), RefR(0), RefR(9), RefR(2)},
       {1, 0, 9, 0, 0, 0, 0, 0, 0, 257},
       {1, 0, 9},
       0},
  });
}

TEST(MatrixTest, EngineCompiledBitWrite) {
  // MBWR as the engine writes it from a drawing: Md, L, Pr in display order.
  const std::vector<uint16_t> code =
      CompiledNetwork({LD(X(0)), LDP(X(1)), LDP(X(2)), LDP(X(3)), Fn(0x2A), RefR(90), 1, RefR(91)},
                      {{0, RefR(40)}, {1, 2}, {2, RefR(50)}});
  // An empty compilation ends the test here, before an empty program could be started.
  ASSERT_FALSE(code.empty());
  Start(Program(code));
  // The drawn length word 2 replaces the box's 1, giving R40 to R42 or bits 0 to 47. Bit 47 falls
  // in R42 only if matrix, length and pointer each reached their own word.
  SetR(50, 47);
  EXPECT_EQ(ScanWithInputs({true, true, true, false}), 1u) << "L is 3: bit 47 is the last";
  EXPECT_EQ(R(42), 0x8000);
  EXPECT_EQ(R(50), 48);
}

}  // namespace
