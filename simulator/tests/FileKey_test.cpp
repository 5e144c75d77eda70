// RW-FR between registers and file registers; TKEY typing a number from ten keys.

#include <gtest/gtest.h>

#include <vector>

#include "support/SimHarness.h"

using namespace simtest;
using namespace simvane;

namespace {

uint16_t F(unsigned n) { return Get16(kRegF0 + 2 * n); }
void SetF(unsigned n, uint16_t v) { Set16(kRegF0 + 2 * n, v); }

// RW-FR: Sa R0, Sb the file register at byte offset `sb`, Pr R20, L a constant; inputs
// EN (X0), R/W (X1), INC (X2).
Program FileTransfer(uint16_t sb, uint16_t length, bool wide = false) {
  return {LD(X(0)), LDP(X(1)), LDP(X(2)), Fn(0x1E, uint8_t(kLevel | kConst1 | (wide ? kConst2 : 0))),
          RefR(0),  sb,        RefR(20),  length};
}

unsigned Transfer(bool read, bool inc) { return ScanWithInputs({true, read, inc}); }

TEST(FileRegisterTest, BlocksUnderThePointer) {
  Start(FileTransfer(0, 10));
  for (unsigned n = 0; n < 70; ++n) SetF(n, uint16_t(1000 + n));
  SetR(20, 5);
  EXPECT_EQ(Transfer(true, true), 0u);
  for (unsigned i = 0; i < 10; ++i) EXPECT_EQ(R(i), 1050 + i) << "R" << i;
  EXPECT_EQ(R(10), 0) << "nothing past the block";
  EXPECT_EQ(R(20), 6);
  for (unsigned i = 0; i < 10; ++i) SetR(i, uint16_t(i));
  EXPECT_EQ(Transfer(false, false), 0u);
  for (unsigned i = 0; i < 10; ++i) EXPECT_EQ(F(60 + i), i) << "F" << 60 + i;
  EXPECT_EQ(F(70), 0);
  EXPECT_EQ(R(20), 6);
}

TEST(FileRegisterTest, ThirtyTwoBitBlocksAndTheFileRegisterOfSb) {
  // Byte offset 20 is F10; the 32-bit form moves L double words from 2 x Pr x L after it.
  Start(FileTransfer(20, 2, true));
  for (unsigned n = 0; n < 30; ++n) SetF(n, uint16_t(n));
  SetR(20, 1);
  EXPECT_EQ(Transfer(true, false), 0u);
  EXPECT_EQ(R(0), 14);
  EXPECT_EQ(R(3), 17);
  EXPECT_EQ(R(4), 0);
}

TEST(FileRegisterTest, Limits) {
  struct Case {
    const char* name;
    Program program;
    uint16_t pointer;
    unsigned result;
    bool operandError;
  };
  const Case cases[] = {
      {"L = 512", FileTransfer(0, 512), 0, 1, false},
      {"L = 0", FileTransfer(0, 0), 0, 1, false},
      {"L = 511", FileTransfer(0, 511), 0, 0, false},
      {"i + L past the limit", FileTransfer(0, 100), 81, 1, false},
      {"32-bit: 2 (i + L) past the limit", FileTransfer(0, 100, true), 40, 1, false},
      {"from F8190, five registers run past F8191", FileTransfer(2 * 8190, 5), 0, 1, true},
      {"from F8187, five registers end on F8191", FileTransfer(2 * 8187, 5), 0, 0, false},
  };
  for (const Case& c : cases) {
    Start(c.program);
    SetR(20, c.pointer);
    EXPECT_EQ(Transfer(false, false), c.result) << c.name;
    EXPECT_EQ(Bit(M(1969)), c.operandError) << c.name;
  }
  Start(FileTransfer(0, 10));
  EXPECT_EQ(ScanWithInputs({false, true, true}), 0xFu) << "enable off";
  EXPECT_EQ(R(20), 0);
}

// TKEY: keys 0-9 are X0-X9, the latch bits M100-M109, D is R0. The key states of the
// previous execution belong to the library, so every case first settles them with all
// keys released.
class TenKeyTest : public ::testing::Test {
 protected:
  void Settle(uint8_t code = 0xEA) {
    Start({kOn, Fn(code), X(0), RefR(0), M(100)});
    Keys({});
  }
  static void Keys(std::initializer_list<unsigned> pressed) {
    for (unsigned k = 0; k < 10; ++k) SetBit(X(k), false);
    for (unsigned k : pressed) SetBit(X(k), true);
    Image()[0x1FF] |= 0xF0;
    Scan();
  }
  static std::vector<unsigned> Latched() {
    std::vector<unsigned> on;
    for (unsigned k = 0; k < 10; ++k)
      if (Bit(M(100 + k))) on.push_back(k);
    return on;
  }
};

TEST_F(TenKeyTest, OneNewKeyWhileNoneIsHeld) {
  Settle();
  SetR(0, 1234);
  Keys({5});
  EXPECT_EQ(R(0), 2345);
  EXPECT_EQ(Latched(), std::vector<unsigned>{5});
  EXPECT_EQ(ResultBits(), 1u) << "KPR: one key held";
  Keys({5, 7});
  EXPECT_EQ(R(0), 2345) << "a key pressed while another is held is ignored";
  EXPECT_EQ(ResultBits(), 1u);
  Keys({5, 7});
  EXPECT_EQ(ResultBits(), 0u) << "two keys held";
  Keys({});
  EXPECT_EQ(ResultBits(), 0u);
  EXPECT_EQ(Latched(), std::vector<unsigned>{5}) << "the latch stays until the next key";
  Keys({8, 3});
  EXPECT_EQ(R(0), 3453) << "of two new keys the lower-numbered one";
  EXPECT_EQ(Latched(), std::vector<unsigned>{3});
}

TEST_F(TenKeyTest, ThirtyTwoBitAndEnableOff) {
  Settle(0xEB);
  Set32(kRegR0, 12345678);
  Keys({9});
  EXPECT_EQ(Get32(kRegR0), 23456789u);
  Start({kOff, Fn(0xEA), X(0), RefR(0), M(100)});
  SetBit(M(104), true);
  Keys({1});
  EXPECT_TRUE(Latched().empty()) << "EN off clears the latch bits";
  EXPECT_EQ(ResultBits(), 0u);
}

TEST_F(TenKeyTest, KeysPastTheBitArea) {
  Start({kOn, Fn(0xEA), 4090, RefR(0), M(100)});
  SetBit(M(1969), false);
  Keys({});
  EXPECT_TRUE(Bit(M(1969)));
}

// Keys or latch bits that run past the bit area: EN off only clears the latch bits; EN on
// is an operand error. Latch bits past the area are never written (they would wrap round
// to X0), latch bits inside it are cleared as for any other refusal.
TEST_F(TenKeyTest, KeysOrLatchesPastTheBitAreaByEnable) {
  constexpr unsigned kPast = 4090;
  struct Case {
    const char* name;
    bool enable;
    unsigned keys, latch;
    bool error, latchesCleared;
  };
  const Case cases[] = {
      {"keys past, enable off", false, kPast, M(100), false, true},
      {"keys past, enable on", true, kPast, M(100), true, true},
      {"latches past, enable off", false, X(20), kPast, false, false},
      {"latches past, enable on", true, X(20), kPast, true, false},
  };
  // What a latch run from kPast would reach: 4090, 4091 and, wrapped round, X0-X3.
  const unsigned reached[] = {kPast, kPast + 1, X(0), X(1), X(2), X(3)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start({c.enable ? kOn : kOff, Fn(0xEA), uint16_t(c.keys), RefR(0), uint16_t(c.latch)});
    SetR(0, 12);
    for (unsigned k = 0; k < 10; ++k) SetBit(M(100 + k), k == 4);
    for (unsigned b : reached) SetBit(b, true);
    SetBit(M(1969), false);
    Image()[0x1FF] |= 0xF0;
    Scan();
    EXPECT_EQ(Bit(M(1969)), c.error);
    EXPECT_EQ(ResultBits(), 0u);
    EXPECT_EQ(R(0), 12);
    if (c.latch == M(100)) {
      EXPECT_EQ(Latched().empty(), c.latchesCleared);
    } else {
      EXPECT_EQ(Latched(), std::vector<unsigned>{4}) << "M100-M109 are no latch bits here";
      for (unsigned b : reached) EXPECT_TRUE(Bit(b)) << "bit " << b;
    }
  }
}

}  // namespace
