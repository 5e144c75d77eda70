// Timers, counters, the up/down counter and the shift register, with deterministic time:
// each scan counts no PC time and takes its ticks from the millisecond accumulators.

#include <gtest/gtest.h>

#include "support/SimHarness.h"

using namespace simtest;
using namespace simvane;

namespace {

constexpr uint16_t LDPI(unsigned b) { return uint16_t(0x7000 | b); }  // push, then load NOT

TEST(TimersTest, OneSecondTimerReachesPresetAndRunsOn) {
  Start({LD(X(0)), Fn(0xBE, kLevel | kConst1), 5, RefT(0)});
  SetBit(X(0), true);
  // 4500 ms make four whole ticks. The next TimedScan overwrites the accumulator, so the 500 ms
  // left over do not count there, and its 1000 ms add exactly one tick.
  TimedScan(0, 0, 4500);
  EXPECT_EQ(TValue(0), 4);
  EXPECT_FALSE(Bit(TC(0)));
  // The contact has not been on since the start, yet its falling flag is expected while the timer
  // runs below its preset.
  EXPECT_TRUE(Falling(TC(0)));
  TimedScan(0, 0, 1000);
  EXPECT_EQ(TValue(0), 5);
  EXPECT_TRUE(Bit(TC(0)));
  EXPECT_TRUE(Rising(TC(0)));
  EXPECT_EQ(ResultBits(), 1u);
  // Ten ticks on top of 32760 would give 32770. The value must stop at 32767, and the second scan
  // shows that it also stays there.
  Set16(kRegT0, 32760);
  TimedScan(0, 0, 10000);
  EXPECT_EQ(TValue(0), 32767);
  TimedScan(0, 0, 10000);
  EXPECT_EQ(TValue(0), 32767);
  SetBit(X(0), false);
  TimedScan(0, 0, 1000);
  EXPECT_EQ(TValue(0), 0);
  EXPECT_FALSE(Bit(TC(0)));
}

TEST(TimersTest, TimersStopAtPresetWithM1957AndUseTheirTickBase) {
  struct Case {
    uint8_t code;
    uint16_t ms10, ms100, ms1000;
    uint16_t value;
  };
  // In the first three rows only the accumulator of the timer's own base is filled, so a timer
  // reading another base would stay at 0. The last row offers 200 / 10 = 20 ticks, and M1957 holds
  // the value at the preset of 10.
  for (Case c : {Case{0x80, 70, 0, 0, 7}, Case{0x81, 0, 700, 0, 7}, Case{0xBE, 0, 0, 7000, 7},
                 Case{0x80, 200, 0, 0, 10}}) {
    Start({kOn, Fn(c.code, kLevel | kConst1), 10, RefT(3)});
    SetBit(M(1957), true);
    TimedScan(c.ms10, c.ms100, c.ms1000);
    EXPECT_EQ(TValue(3), c.value) << int(c.code);
    EXPECT_EQ(Bit(TC(3)), c.value == 10);
  }
}

TEST(TimersTest, RegisterTimerLengthFollowsItsForm) {
  // The word right behind the timer is OUT Y0: it only runs when the advance is right.
  for (bool wide : {false, true}) {
    const Program p =
        wide ? Program{kOn, LDPI(M(1000)), Fn(0x41, kLevel | kConst1 | kConst2), 0, 100, RefR(10), OUT(Y(0))}
             : Program{kOn, LDPI(M(1000)), Fn(0x41, kLevel | kConst1), 100, RefR(10), OUT(Y(0))};
    Start(p);
    // Nothing in the test sets M1000, so its load NOT keeps the second input on. 30 ms are three
    // ticks of 10 ms; result 2 stands for below the preset and 1 for reached.
    TimedScan(30, 0, 0);
    EXPECT_TRUE(Bit(Y(0))) << wide;
    EXPECT_EQ(R(10), 3) << wide;
    EXPECT_EQ(ResultBits(), 2u) << wide;
    SetR(10, 99);
    TimedScan(10, 0, 0);
    EXPECT_EQ(R(10), 100);
    EXPECT_EQ(ResultBits(), 1u);
  }
}

// X0 is the enable and X1 the run input. Enable off only stops the counting, while run off clears
// the register even with the enable on.
TEST(TimersTest, RegisterTimerRunInputClears) {
  Start({LD(X(0)), LDP(X(1)), Fn(0x42, kLevel | kConst1), 50, RefR(10)});
  SetBit(X(1), true);
  TimedScan(0, 300, 0);
  EXPECT_EQ(R(10), 0) << "enable off: no counting";
  SetBit(X(0), true);
  TimedScan(0, 300, 0);
  EXPECT_EQ(R(10), 3);
  SetBit(X(1), false);
  TimedScan(0, 300, 0);
  EXPECT_EQ(R(10), 0);
}

// Counts by toggling the count input; the counter is in its pulse form.
void Pulses(unsigned input, int n) {
  // A pulse takes two scans: the first sees the input rise and counts, the second sees it off so
  // that the next pulse is an edge again.
  for (int i = 0; i < n; ++i) {
    SetBit(input, true);
    Scan();
    SetBit(input, false);
    Scan();
  }
}

TEST(CountersTest, SixteenBitCounterPastItsPreset) {
  for (bool m1973 : {false, true}) {
    // The flags leave out kLevel, which gives the pulse form that Pulses relies on.
    Start({LD(X(0)), LDP(X(1)), Fn(0x40, kConst1), 3, RefC(0)});
    SetBit(M(1973), m1973);
    Pulses(X(0), 3);
    EXPECT_EQ(CValue(0), 3);
    EXPECT_TRUE(Bit(CC(0)));
    Pulses(X(0), 1);
    // With M1973 on the counter stops at its preset of 3, otherwise it counts on to 4. The contact
    // stays on either way.
    EXPECT_EQ(CValue(0), m1973 ? 3 : 4) << m1973;
    EXPECT_TRUE(Bit(CC(0)));
    SetBit(X(1), true);
    Scan();
    EXPECT_EQ(CValue(0), 0);
    EXPECT_FALSE(Bit(CC(0)));
  }
}

TEST(CountersTest, ThirtyTwoBitCounter) {
  Start({LD(X(0)), LDP(X(1)), Fn(0x4F, kConst1), 1, 2, RefC32(201)});
  // C201 lies four bytes behind C200. Starting at 0x0000FFFF makes the second pulse carry into the
  // high word, and the third reaches the preset 0x00010002, written as words 1, 2.
  Set32(kRegC200 + 4, 0x0000FFFF);
  Pulses(X(0), 2);
  EXPECT_EQ(Get32(kRegC200 + 4), 0x00010001u);
  EXPECT_FALSE(Bit(CC(201)));
  Pulses(X(0), 1);
  EXPECT_EQ(Get32(kRegC200 + 4), 0x00010002u);
  EXPECT_TRUE(Bit(CC(201)));
}

// With X1 off it counts down, so the first pulse wraps 0 to 0xFFFF, which is the preset. One pulse
// up wraps back to 0, and the result goes off because only the exact value counts as a match.
TEST(CountersTest, UpDownCounterWrapsAndMatchesPresetExactly) {
  Start({LD(X(0)), LDP(X(1)), LDP(X(2)), Fn(0x00, kConst1), 0xFFFF, RefR(20)});
  Pulses(X(0), 1);
  EXPECT_EQ(R(20), 0xFFFF);
  EXPECT_EQ(ResultBits(), 1u);
  SetBit(X(1), true);  // up
  Pulses(X(0), 1);
  EXPECT_EQ(R(20), 0);
  EXPECT_EQ(ResultBits(), 0u);
  Pulses(X(0), 2);
  EXPECT_EQ(R(20), 2);
  SetBit(X(2), true);
  Scan();
  EXPECT_EQ(R(20), 0);
}

TEST(CountersTest, ShiftRegister) {
  struct Case {
    const char* name;
    bool wide, data, left;
    uint32_t before, after;
    unsigned out;
  };
  const Case cases[] = {
      {"left, 0 in", false, false, true, 0x8001, 0x0002, 1},
      {"right, 1 in", false, true, false, 0x0002, 0x8001, 0},
      {"right, bit 0 out", false, false, false, 0x0003, 0x0001, 1},
      {"32-bit left", true, true, true, 0x80000000, 0x00000001, 1},
      {"32-bit right", true, true, false, 0x00000001, 0x80000000, 1},
  };
  for (const Case& c : cases) {
    // X0 shifts, X1 is the bit shifted in, X2 selects left and X3 clears. Shifting 0x0002 right
    // with 1 in gives 0x0001 plus the new top bit, 0x8001, and the 0 that left is the result.
    Start({LD(X(0)), LDP(X(1)), LDP(X(2)), LDP(X(3)), Fn(c.wide ? 0x29 : 0x28, kLevel), RefR(30)});
    // Byte 60 is R30, at two bytes a register. The 32-bit rows also use R31 as the high word.
    Set32(kRegR0 + 60, c.before);
    SetBit(X(0), true);
    SetBit(X(1), c.data);
    SetBit(X(2), c.left);
    Scan();
    EXPECT_EQ(c.wide ? Get32(kRegR0 + 60) : R(30), c.after) << c.name;
    EXPECT_EQ(ResultBits(), c.out) << c.name;
  }
  Start({LD(X(0)), LDP(X(1)), LDP(X(2)), LDP(X(3)), Fn(0x28, kLevel), RefR(30)});
  SetR(30, 0x1234);
  SetBit(X(3), true);
  Scan();
  EXPECT_EQ(R(30), 0);
}

}  // namespace
