// RAMP between two limits on the 10 ms ticks, and RAMP2 following a target in
// milliseconds. Time is given to each scan through the 10 ms accumulator.

#include <gtest/gtest.h>

#include <vector>

#include "support/EngineNetwork.h"
#include "support/SimHarness.h"

using namespace simtest;
using namespace simvane;

namespace {

constexpr uint16_t kAsl = 2, kAsu = 4, kErr = 1;
constexpr uint16_t kRising = 1, kFalling = 129, kAtUpper = 16386, kAtLower = 8322, kError = 8192;

// RAMP in its pulse form: inputs EN (X0), PAU (X1), U/D (X2); Tn R0, D R10 and its state
// R11; Sl and Su constants (their bits 14-15 in the option word), PV a constant.
Program Ramp(int16_t lower, int16_t upper, uint16_t pv) {
  const uint16_t sl = uint16_t(lower), su = uint16_t(upper);
  const uint16_t option = uint16_t(1 | (sl & 0xC000) | (su & 0xC000) >> 8);
  return {LD(X(0)),
          LDP(X(1)),
          LDP(X(2)),
          Fn(0x16, kConst1 | kConst2),
          option,
          pv,
          RefR(0),
          uint16_t(sl & 0x3FFF),
          uint16_t(su & 0x3FFF),
          RefR(10)};
}

// One scan of 10 ms with the given inputs.
unsigned Tick(bool en, bool up, bool pause = false) {
  SetBit(X(0), en);
  SetBit(X(1), pause);
  SetBit(X(2), up);
  TimedScan(10, 0, 0);
  return ResultBits();
}

TEST(RampTest, TimeModeRisesOverPvTicks) {
  Start(Ramp(0, 1000, 100));
  EXPECT_EQ(Tick(true, true), 0u) << "start";
  EXPECT_EQ(R(10), 0);
  EXPECT_EQ(R(11), kRising);
  for (int i = 0; i < 50; ++i) Tick(true, true);  // EN held: its edge was the start
  EXPECT_EQ(R(10), 500);
  EXPECT_EQ(R(0), 50);
  for (int i = 0; i < 49; ++i) EXPECT_EQ(Tick(false, true), 0u);
  EXPECT_EQ(Tick(false, true), kAsu);
  EXPECT_EQ(R(10), 1000);
  EXPECT_EQ(R(11), kAtUpper);
  EXPECT_EQ(Tick(false, true), kAsu) << "later scans keep D and ASU";
  EXPECT_EQ(R(10), 1000);
}

TEST(RampTest, FallsWithUpDownOff) {
  Start(Ramp(0, 1000, 100));
  Tick(true, false);
  EXPECT_EQ(R(10), 1000);
  EXPECT_EQ(R(11), kFalling);
  for (int i = 0; i < 25; ++i) Tick(false, false);
  EXPECT_EQ(R(10), 750);
  Tick(false, false, true);
  EXPECT_EQ(R(10), 750) << "PAU holds the ramp";
  for (int i = 0; i < 74; ++i) Tick(false, false);
  EXPECT_EQ(Tick(false, false), kAsl);
  EXPECT_EQ(R(10), 0);
  EXPECT_EQ(R(11), kAtLower);
}

TEST(RampTest, LimitsThatLeaveNoSpan) {
  Start(Ramp(500, 500, 100));
  EXPECT_EQ(Tick(true, true), kErr);
  EXPECT_EQ(R(11), kError);
  EXPECT_EQ(Tick(false, true), kErr) << "on every later scan";
  EXPECT_EQ(Tick(false, true), kErr);
}

TEST(RampTest, RateModeStopsExactlyAtTheUpperLimit) {
  Start(Ramp(-2000, 20000, 3));
  SetBit(M(1974), true);
  Tick(true, true);
  EXPECT_EQ(R(10), Neg(-2000)) << "a negative Sl from its option bits";
  Tick(false, true);
  EXPECT_EQ(R(10), Neg(-1997));
  SetR(0, 7333);  // Tn: 3 x 7334 passes the span of 22000
  EXPECT_EQ(Tick(false, true), kAsu);
  EXPECT_EQ(R(10), 20000);
  EXPECT_EQ(R(0), 7333) << "Tn becomes span / PV";
}

// RAMP2 in its level form: Om, Ta and Td constants; Rt R20, Rc R21, WR R22-R24; EN X0.
Program Ramp2(uint16_t om, uint16_t ta, uint16_t td) {
  return {LD(X(0)), Fn(0x7E, kLevel | kConst1 | kConst2), 1, om, ta, td, RefR(20), RefR(21), RefR(22)};
}

unsigned Follow(uint16_t ms) {
  SetBit(X(0), true);
  TimedScan(ms, 0, 0);
  return ResultBits();
}

TEST(Ramp2Test, AcceleratesAndDeceleratesTowardsTheTarget) {
  Start(Ramp2(1000, 1000, 1000));
  SetR(20, 500);
  EXPECT_EQ(Follow(10), 1u) << "ACC";
  EXPECT_EQ(R(21), 10) << "one unit per millisecond";
  for (int i = 0; i < 48; ++i) Follow(10);
  EXPECT_EQ(R(21), 490);
  EXPECT_EQ(Follow(10), 0u);
  EXPECT_EQ(R(21), 500);
  EXPECT_EQ(R(23), 500) << "the time position of the output";
  SetR(20, 200);
  EXPECT_EQ(Follow(100), 2u) << "DEC";
  EXPECT_EQ(R(21), 400);
  EXPECT_EQ(Follow(150), 2u);
  EXPECT_EQ(R(21), 250);
  EXPECT_EQ(Follow(100), 0u);
  EXPECT_EQ(R(21), 200);
  SetBit(X(0), false);
  TimedScan(10, 0, 0);
  EXPECT_EQ(R(21), 0) << "EN off clears the output and the work area";
  EXPECT_EQ(R(22), 0);
  EXPECT_EQ(R(23), 0);
}

TEST(Ramp2Test, EachMillisecondCountsOnce) {
  // 15 ms, then the host sets 15 ms pending again, 5 of which were left from the first
  // scan: 25 ms in all, and Rc follows them.
  Start(Ramp2(1000, 1000, 1000));
  SetR(20, 500);
  Follow(15);
  EXPECT_EQ(R(21), 15);
  Follow(15);
  EXPECT_EQ(R(21), 25);
}

TEST(Ramp2Test, ZeroTimesJumpToTheEnd) {
  Start(Ramp2(1000, 0, 0));
  SetR(20, 700);
  EXPECT_EQ(Follow(10), 0u);
  EXPECT_EQ(R(21), 700);
  SetR(20, 100);
  EXPECT_EQ(Follow(10), 0u);
  EXPECT_EQ(R(21), 100);
}

TEST(Ramp2Test, EngineCompiled) {
  // RAMP2 as the engine writes it from a drawing: Om (a constant by the option word),
  // Ta, Td, Rt, Rc and WR in display order.
  const std::vector<uint16_t> code = CompiledNetwork(
      {LD(X(0)), Fn(0x7E, kLevel | kConst1 | kConst2), 1, 1, 1, 1, RefR(90), RefR(91), RefR(92)},
      {{0, 2000}, {1, 1000}, {2, 500}, {3, RefR(40)}, {4, RefR(41)}, {5, RefR(42)}});
  ASSERT_FALSE(code.empty());
  Start(Program(code));
  SetR(40, 1000);
  EXPECT_EQ(Follow(100), 1u);
  EXPECT_EQ(R(41), 200) << "2000 in 1000 ms: two units per millisecond";
  SetR(40, 0);
  EXPECT_EQ(Follow(20), 2u);
  EXPECT_EQ(R(41), 120) << "2000 in 500 ms down: four units per millisecond";
}

}  // namespace
