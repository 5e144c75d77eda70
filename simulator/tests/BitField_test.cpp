// Bits, nibbles and bytes in registers; shifts, rotations and the zone compare.

#include <gtest/gtest.h>

#include <vector>

#include "support/EngineNetwork.h"
#include "support/SimHarness.h"

using namespace simtest;
using namespace simvane;

namespace {

// Z-indexed R3840: an index may never reach the special registers, whatever Z holds.
constexpr uint16_t kBadRef = 0xC100;
// Marks both source words as constants. A position or count word that names a register is still
// read from it: BITRD with RefR(0) holding 16 fails on position 16, although the second source is
// flagged as constant.
constexpr uint8_t kConsts = kLevel | kConst1 | kConst2;

// These instructions separate two kinds of bad position. One read from a register and found too
// large gives a result bit and leaves the destination alone; an immediate word that is neither a
// valid position nor a register is refused, sets the error flag and keeps the old result bits.
TEST(BitFieldTest, ReadWriteAndMoveBits) {
  // A row holds the program, the registers from R0 before and after, the result bits and, when an
  // operand is refused, true. A result of 0xF means the bits were not touched. BITRD answers with
  // the bit itself, or 2 for a position out of range. A 32-bit position register is read as a
  // pair, so {31, 1} is 65567 and fails, although its low word is valid. NBMV takes nibble 3 of
  // 0x1234, which is 1, into nibble 0 of 0xFFFF and gives 0xFFF1.
  RunRegisterCases({
      {"BITRD bit 4", {kOn, Fn(0xBA, kConsts), 0x0010, 4}, {}, {}, 1},
      {"BITRD bit 3", {kOn, Fn(0xBA, kConsts), 0x0010, 3}, {}, {}, 0},
      {"BITRD position from a register holding 16", {kOn, Fn(0xBA, kConsts), 0xFFFF, RefR(0)}, {16}, {16}, 2},
      {"BITRD 32-bit bit 31, position register read as 32 bits",
       {kOn, Fn(0xBB, kConsts), 0x8000, 0, RefR(0)},
       {31, 0},
       {31, 0},
       1},
      {"BITRD 32-bit position register above 31 in its high word",
       {kOn, Fn(0xBB, kConsts), 0x8000, 0, RefR(0)},
       {31, 1},
       {31, 1},
       2},
      {"BITRD enable off", {kOff, Fn(0xBA, kConsts), 1, 0}, {}, {}, 0xF},
      {"BITWR sets bit 15", {kOn, kPushOn, Fn(0x44, kConsts), 15, RefR(0)}, {0x0001}, {0x8001}, 0},
      {"BITWR with INB off clears", {kOn, kPushOff, Fn(0x44, kConsts), 0, RefR(0)}, {0x0003}, {0x0002}, 0},
      {"BITWR enable off", {kOff, kPushOn, Fn(0x44, kConsts), 1, RefR(0)}, {0}, {0}, 0xF},
      {"BITWR N 16", {kOn, kPushOn, Fn(0x44, kConsts), 16, RefR(0)}, {0}, {0}, 1},
      {"BITWR 32-bit bit 16", {kOn, kPushOn, Fn(0x45, kConsts), 16, RefR(0)}, {0, 0}, {0, 1}, 0},
      {"BITMV bit 0 to bit 15", {kOn, Fn(0xB0, kConsts), 0x0001, RefR(0), 0, 15}, {0}, {0x8000}, 0},
      {"BITMV clears", {kOn, Fn(0xB0, kConsts), 0x0000, RefR(0), 0, 3}, {0xFFFF}, {0xFFF7}, 0},
      {"BITMV Ns from a register above 15",
       {kOn, Fn(0xB0, kConsts), 1, RefR(0), RefR(1), 0},
       {9, 16},
       {9, 16},
       1},
      {"NBMV nibble 3 into nibble 0", {kOn, Fn(0xB2, kConsts), 0x1234, RefR(0), 3, 0}, {0xFFFF}, {0xFFF1}, 0},
      {"NBMV Nd from a register holding 4",
       {kOn, Fn(0xB2, kConsts), 0x1234, RefR(0), 3, RefR(1)},
       {0xFFFF, 4},
       {0xFFFF, 4},
       1},
      {"NBMV position word 4 names no register",
       {kOn, Fn(0xB2, kConsts), 0x1234, RefR(0), 3, 4},
       {0xFFFF},
       {0xFFFF},
       0xF,
       true},
      {"NBMV 32-bit nibble 7 into nibble 0",
       {kOn, Fn(0xB3, kConsts), 0xA000, 0x0000, RefR(0), 7, 0},
       {0, 0},
       {0x000A, 0},
       0},
      {"BYMV byte 1 into byte 0", {kOn, Fn(0xB4, kConsts), 0xAB00, RefR(0), 1, 0}, {0x1234}, {0x12AB}, 0},
      {"BYMV 32-bit byte 0 into byte 3",
       {kOn, Fn(0xB5, kConsts), 0, 0x00CD, RefR(0), 0, 3},
       {0x1111, 0x2222},
       {0x1111, 0xCD22},
       0},
      {"BYMV 32-bit Ns from a register holding 4",
       {kOn, Fn(0xB5, kConsts), 0, 1, RefR(0), RefR(2), 0},
       {7, 7, 4},
       {7, 7, 4},
       1},
      {"BITMV refused destination", {kOn, Fn(0xB0, kConsts), 1, kBadRef, 0, 0}, {}, {}, 0xF, true},
  });
}

// Several rows let source and destination overlap. BDIST in place spreads four bytes from R0-R1
// over R0-R3, so writing R1 before 0x4344 has been read would lose the last two characters.
TEST(BitFieldTest, ExchangesAndPacking) {
  // UNIT and DIST put the first register in the lowest nibble: the low nibbles 5 and 7 become
  // 0x0075, with the unused nibbles cleared. BUNIT and BDIST go the other way, first byte on top,
  // and an odd count leaves a zero low byte: 0x41, 0x42, 0x43 become 0x4142, 0x4300. Counts out of
  // range write nothing; UNIT reports 1 for them, but BUNIT gives no sign. A refused XCHG leaves
  // both sides as they were.
  RunRegisterCases({
      {"XCHG", {kOn, Fn(0xB6), RefR(0), RefR(1)}, {1, 2}, {2, 1}, 0},
      {"XCHG 32-bit", {kOn, Fn(0xB7), RefR(0), RefR(2)}, {1, 2, 3, 4}, {3, 4, 1, 2}, 0},
      {"XCHG enable off", {kOff, Fn(0xB6), RefR(0), RefR(1)}, {1, 2}, {1, 2}, 0},
      {"XCHG refused", {kOn, Fn(0xB6), RefR(0), kBadRef}, {1, 2}, {1, 2}, 0, true},
      {"SWAP", {kOn, Fn(0xB8), RefR(0)}, {0x1234}, {0x3412}, 0},
      {"UNIT N = 2",
       {kOn, Fn(0xBC, kConsts), 2, RefR(0), RefR(2)},
       {0x0015, 0x00F7, 0xFFFF},
       {0x0015, 0x00F7, 0x0075},
       0},
      {"UNIT N = 4",
       {kOn, Fn(0xBC, kConsts), 4, RefR(0), RefR(4)},
       {1, 2, 3, 0x14},
       {1, 2, 3, 0x14, 0x4321},
       0},
      {"UNIT N = 0", {kOn, Fn(0xBC, kConsts), 0, RefR(0), RefR(2)}, {1, 2, 9}, {1, 2, 9}, 1},
      {"UNIT N = 5", {kOn, Fn(0xBC, kConsts), 5, RefR(0), RefR(2)}, {1, 2, 9}, {1, 2, 9}, 1},
      {"DIST 3 nibbles", {kOn, Fn(0xBD, kConsts), 0x4321, 3, RefR(0)}, {9, 9, 9, 9}, {1, 2, 3, 9}, 0},
      {"DIST N from a register",
       {kOn, Fn(0xBD, kConst1 | kLevel), 0xABCD, RefR(4), RefR(0)},
       {9, 9, 9, 9, 2},
       {0xD, 0xC, 9, 9, 2},
       0},
      {"BUNIT N = 3",
       {kOn, Fn(0x77, kConsts), 3, RefR(0), RefR(3)},
       {0x0141, 0x0142, 0x0143, 9, 9},
       {0x0141, 0x0142, 0x0143, 0x4142, 0x4300},
       0},
      {"BUNIT in place", {kOn, Fn(0x77, kConsts), 2, RefR(0), RefR(0)}, {0x31, 0x32}, {0x3132, 0x32}, 0},
      {"BUNIT N = 0", {kOn, Fn(0x77, kConsts), 0, RefR(0), RefR(2)}, {1, 2, 9}, {1, 2, 9}, 0},
      {"BUNIT N = 257", {kOn, Fn(0x77, kConsts), 257, RefR(0), RefR(2)}, {1, 2, 9}, {1, 2, 9}, 0},
      {"BDIST N = 3",
       {kOn, Fn(0x78, kConsts), 3, RefR(0), RefR(2)},
       {0x4142, 0x4344, 9, 9, 9, 9},
       {0x4142, 0x4344, 0x41, 0x42, 0x43, 9},
       0},
      {"BDIST in place",
       {kOn, Fn(0x78, kConsts), 4, RefR(0), RefR(0)},
       {0x4142, 0x4344},
       {0x41, 0x42, 0x43, 0x44},
       0},
  });
}

// Shifts take the fill bit from INB, the second stack entry, which is why their programs push one
// more contact than the rotations do.
TEST(BitFieldTest, ShiftsAndRotations) {
  // The result is the last bit moved out. SHFL of 0x0F00 by 4 ends with old bit 12, which is 0,
  // and INB fills the four low bits, giving 0xF00F. SHFR of 0x00030000 by 17 leaves 1 and ends
  // with old bit 16, which is 1. A count equal to the width is valid: a shift then replaces every
  // bit, a rotation returns the same value. A count of 0 or above the width gives 2 and changes
  // nothing.
  RunRegisterCases({
      {"SHFL by 1 with INB", {kOn, kPushOn, Fn(0x50, kConsts), 1, RefR(0)}, {0x8001}, {0x0003}, 1},
      {"SHFL by 16 without INB", {kOn, kPushOff, Fn(0x50, kConsts), 16, RefR(0)}, {0x0001}, {0}, 1},
      {"SHFL by 4 with INB fills every bit",
       {kOn, kPushOn, Fn(0x50, kConsts), 4, RefR(0)},
       {0x0F00},
       {0xF00F},
       0},
      {"SHFL 32-bit by 32 with INB",
       {kOn, kPushOn, Fn(0x51, kConsts), 32, RefR(0)},
       {1, 0x8000},
       {0xFFFF, 0xFFFF},
       1},
      {"SHFL by 0", {kOn, kPushOn, Fn(0x50, kConsts), 0, RefR(0)}, {5}, {5}, 2},
      {"SHFL by 17", {kOn, kPushOn, Fn(0x50, kConsts), 17, RefR(0)}, {5}, {5}, 2},
      {"SHFL enable off", {kOff, kPushOn, Fn(0x50, kConsts), 1, RefR(0)}, {5}, {5}, 0xF},
      {"SHFR by 1", {kOn, kPushOff, Fn(0x52, kConsts), 1, RefR(0)}, {0x8001}, {0x4000}, 1},
      {"SHFR by 3 with INB", {kOn, kPushOn, Fn(0x52, kConsts), 3, RefR(0)}, {0x0010}, {0xE002}, 0},
      {"SHFR 32-bit by 17", {kOn, kPushOff, Fn(0x53, kConsts), 17, RefR(0)}, {0, 0x0003}, {1, 0}, 1},
      {"ROTL by 4", {kOn, Fn(0xA2, kConsts), 4, RefR(0)}, {0x1234}, {0x2341}, 1},
      {"ROTL 32-bit by 32", {kOn, Fn(0xA3, kConsts), 32, RefR(0)}, {0x1234, 0x8765}, {0x1234, 0x8765}, 0},
      {"ROTL 32-bit by 8", {kOn, Fn(0xA3, kConsts), 8, RefR(0)}, {0x1234, 0x8765}, {0x3487, 0x6512}, 1},
      {"ROTR by 1", {kOn, Fn(0xAA, kConsts), 1, RefR(0)}, {0x0001}, {0x8000}, 1},
      {"ROTR by 16", {kOn, Fn(0xAA, kConsts), 16, RefR(0)}, {0x1234}, {0x1234}, 0},
      {"ROTR by 0", {kOn, Fn(0xAA, kConsts), 0, RefR(0)}, {0x1234}, {0x1234}, 2},
      {"ROTR 32-bit by 33", {kOn, Fn(0xAB, kConsts), 33, RefR(0)}, {1, 2}, {1, 2}, 2},
      {"ROTR count from a register", {kOn, Fn(0xAA), RefR(1), RefR(0)}, {0x0003, 2}, {0xC000, 2}, 1},
      {"ROTR refused", {kOn, Fn(0xAA, kConsts), 1, kBadRef}, {}, {}, 0xF, true},
  });
}

TEST(BitFieldTest, ZoneCompare) {
  // The operands are the upper limit, the lower limit and then the value. Both limits belong to
  // the zone, so 10 in a zone from 10 to 10 is inside. The comparison is signed: 0xFFFF is -1 and
  // lies below 0, and -3 lies between -2 and -4. In the 32-bit rows the limits are 65536 and -1,
  // so {0, 1} is exactly the upper limit and {1, 1} is just above it. Reversed limits give 8,
  // whatever the value.
  RunRegisterCases({
      {"inside", {kOn, Fn(0xDA, kConsts), 10, 0, RefR(0)}, {5}, {5}, 1},
      {"one-point zone", {kOn, Fn(0xDA, kConsts), 10, 10, RefR(0)}, {10}, {10}, 1},
      {"above", {kOn, Fn(0xDA, kConsts), 10, 0, RefR(0)}, {11}, {11}, 2},
      {"below, signed", {kOn, Fn(0xDA, kConsts), 10, 0, RefR(0)}, {0xFFFF}, {0xFFFF}, 4},
      {"Su below Sl", {kOn, Fn(0xDA, kConsts), 5, 10, RefR(0)}, {7}, {7}, 8},
      {"limits from registers, signed",
       {kOn, Fn(0xDA), RefR(1), RefR(2), RefR(0)},
       {0xFFFD, 0xFFFE, 0xFFFC},
       {0xFFFD, 0xFFFE, 0xFFFC},
       1},
      {"32-bit signed",
       {kOn, Fn(0xDB, kConsts), 0, 0x0001, 0x0000, 0xFFFF, 0xFFFF, RefR(0)},
       {0, 1},
       {0, 1},
       1},
      {"32-bit above",
       {kOn, Fn(0xDB, kConsts), 0, 0x0001, 0x0000, 0xFFFF, 0xFFFF, RefR(0)},
       {1, 1},
       {1, 1},
       2},
      {"enable off", {kOff, Fn(0xDA, kConsts), 10, 0, RefR(0)}, {5}, {5}, 0xF},
      {"refused S", {kOn, Fn(0xDA, kConsts), 10, 0, kBadRef}, {}, {}, 0xF, true},
  });
}

TEST(BitFieldTest, EngineCompiledBitRead) {
  // BITRD as the engine writes it: S (a register) and N (an immediate position) in
  // display order.
  const std::vector<uint16_t> code =
      CompiledNetwork({LD(X(0)), Fn(0xBA), RefR(90), 0}, {{0, RefR(5)}, {1, 9}});
  // Without code there is nothing to run, so the test ends here instead of failing later with a
  // misleading result.
  ASSERT_FALSE(code.empty());
  Start(Program(code));
  // 0x0200 has only bit 9 on, the position put into the network as its second operand. The later
  // 0x0100 has only bit 8 on, so a position off by one would show in one of the two scans.
  SetR(5, 0x0200);
  SetBit(X(0), true);
  Scan();
  EXPECT_EQ(ResultBits(), 1u);
  SetR(5, 0x0100);
  Scan();
  EXPECT_EQ(ResultBits(), 0u);
}

}  // namespace
