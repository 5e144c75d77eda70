// Step instructions and CRC16.

#include <gtest/gtest.h>

#include "support/SimHarness.h"

using namespace simtest;
using namespace simvane;

namespace {

constexpr uint16_t kStpi = Fn(0x84), kStpEnd = Fn(0x85), kTo = Fn(0x86), kFrom = Fn(0x87), kStp = Fn(0xF1);
constexpr uint16_t kToUnit = 0xFC86, kFromUnit = 0xFC87;

TEST(StepsTest, TransitionSwitchesTheSourceStepOffInTheSameScan) {
  // Group 0 (its relay S0 off): step A = S10 drives Y0, step B = S11 drives Y1; X0 moves A to B.
  Start({kStpi, S(0), kStp, S(10), OUT(Y(0)), kFrom, S(10), uint16_t(S(10) | 0x6000), AND(X(0)), kTo, S(11),
         kStp, S(11), OUT(Y(1)), kStpEnd});
  // The step relay is set by hand after Start, so the next scan is the first to see S10 on. That
  // is why its rising flag is expected in this scan and gone in the one after.
  SetBit(S(10), true);
  Scan();
  EXPECT_TRUE(Bit(Y(0)));
  EXPECT_FALSE(Bit(Y(1)));
  EXPECT_TRUE(Rising(S(10)));
  Scan();
  EXPECT_FALSE(Rising(S(10)));
  // S10, and with it A's transition, stands before step B in the program. One scan can therefore
  // switch S10 off, S11 on and still run B's outputs.
  SetBit(X(0), true);
  Scan();
  EXPECT_FALSE(Bit(S(10)));
  EXPECT_TRUE(Bit(S(11)));
  EXPECT_FALSE(Bit(Y(0))) << "A's outputs go off in the scan of the transition";
  EXPECT_TRUE(Falling(Y(0)));
  EXPECT_TRUE(Bit(Y(1)));
  // Taking X0 away shows that step B stays on without its transition condition.
  SetBit(X(0), false);
  Scan();
  EXPECT_FALSE(Bit(Y(0)));
  EXPECT_TRUE(Bit(Y(1)));
}

// Both relays are on when the scan begins. The group's relay S0 wins: S10 is cleared before its
// own segment, so Y0 gets no power.
TEST(StepsTest, GroupRelayOnClearsTheOtherSteps) {
  Start({kStpi, S(0), OUT(Y(5)), kStp, S(10), OUT(Y(0)), kStpEnd});
  SetBit(S(0), true);
  SetBit(S(10), true);
  Scan();
  EXPECT_TRUE(Bit(Y(5))) << "the initial step runs with power";
  EXPECT_FALSE(Bit(S(10)));
  EXPECT_FALSE(Bit(Y(0)));
}

TEST(StepsTest, FromPushesTheAndOfItsSources) {
  struct Case {
    bool s10, s12, s14;
    bool power;
  };
  // Apart from the row with all sources on, each row switches off one source. {true, false, true}
  // leaves out the middle unit S12 and must give no power, so no position in the run may be
  // skipped.
  for (Case c : {Case{true, true, true, true}, Case{true, false, true, false}, Case{false, true, true, false},
                 Case{true, true, false, false}}) {
    Start({kFrom, S(10), 0, kFromUnit, S(12), 0, kFromUnit, S(14), 0, OUT(Y(0))});
    SetBit(S(10), c.s10);
    SetBit(S(12), c.s12);
    SetBit(S(14), c.s14);
    Scan();
    EXPECT_EQ(Bit(Y(0)), c.power) << c.s10 << c.s12 << c.s14;
  }
}

TEST(StepsTest, ToWithSeveralTargets) {
  for (bool on : {false, true}) {
    Start({LD(X(0)), kTo, S(20), kToUnit, S(21), kToUnit, S(22), OUT(Y(0))});
    SetBit(X(0), on);
    Scan();
    EXPECT_EQ(Bit(S(20)), on);
    EXPECT_EQ(Bit(S(21)), on);
    EXPECT_EQ(Bit(S(22)), on);
    EXPECT_EQ(Bit(Y(0)), on) << "the run of units is stepped over as a whole";
  }
}

TEST(StepsTest, FullGroupSetsM1968) {
  Program p{kStpi, S(1)};
  // The steps are S100 to S116 and drive Y20 to Y36. The last pass, s = 16, adds S116 with Y36,
  // the step for which the group has no slot left.
  for (unsigned s = 0; s < 17; ++s) p.Add({kStp, S(100 + s), OUT(Y(20 + s))});
  p.Add({kStpEnd});
  Start(p);
  for (unsigned s = 0; s < 17; ++s) SetBit(S(100 + s), true);
  Scan();
  EXPECT_TRUE(Bit(M(1968)));
  EXPECT_TRUE(Bit(Y(36))) << "the step that found no slot still runs";
}

// CRC16 over R40 onward into R50, R51.
void CrcProgram(uint16_t n, uint8_t flags = kLevel | kConst1) {
  Start({kOn, Fn(0x75, flags), n, RefR(40), RefR(50)});
}

TEST(Crc16Test, ModbusCrcOfRegisterLowBytes) {
  const uint8_t frame[] = {0x01, 0x03, 0x00, 0x00, 0x00, 0x01};
  CrcProgram(6);
  // The first entry becomes 0xAB01, of which only 0x01 may enter the CRC.
  for (unsigned i = 0; i < 6; ++i) SetR(40 + i, uint16_t(0xAB00 | frame[i]));  // high bytes are ignored
  Scan();
  // The CRC value is 0x0A84. R50 takes its low byte and R51 its high byte, the order in which
  // Modbus sends them.
  EXPECT_EQ(R(50), 0x84);
  EXPECT_EQ(R(51), 0x0A);
  EXPECT_EQ(ResultBits(), 0u);
  // The second run covers the frame with its own CRC behind it, in R46 and R47. A CRC over such a
  // frame leaves remainder 0, which is reported as result 1.
  CrcProgram(8);
  for (unsigned i = 0; i < 6; ++i) SetR(40 + i, frame[i]);
  SetR(46, 0x84);
  SetR(47, 0x0A);
  Scan();
  EXPECT_EQ(ResultBits(), 1u);
  EXPECT_EQ(R(50), 0);
  EXPECT_EQ(R(51), 0);
}

TEST(Crc16Test, BadCountsAndOperandsGiveResultTwo) {
  struct Case {
    const char* name;
    uint16_t n;
    uint8_t flags;
    bool errorFlag;
  };
  for (Case c : {Case{"count 0", 0, kLevel | kConst1, false}, Case{"count 257", 257, kLevel | kConst1, false},
                 Case{"32-bit form", 4, kLevel | kConst1 | kConst2, false}}) {
    CrcProgram(c.n, c.flags);
    // The marker 0x1234 shows that a refused count or form leaves the destination untouched.
    SetR(50, 0x1234);
    SetBit(M(1969), false);
    Scan();
    EXPECT_EQ(ResultBits(), 2u) << c.name;
    EXPECT_EQ(R(50), 0x1234) << c.name;
    EXPECT_EQ(Bit(M(1969)), c.errorFlag) << c.name;
  }
  // Here the source operand carries bit 0x8000 and R4164 holds 3820. The result is 2 as for the
  // rows above, but this refusal must also raise M1969.
  Start({kOn, Fn(0x75, kLevel | kConst1), 4, uint16_t(0x8000 | RefR(40)), RefR(50)});
  SetR(4164, 3820);
  SetBit(M(1969), false);
  Scan();
  EXPECT_EQ(ResultBits(), 2u);
  EXPECT_TRUE(Bit(M(1969)));
}

}  // namespace
