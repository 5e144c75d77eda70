// Flow control: loops, jumps and calls through their target entries, skip and master
// control blocks.

#include <gtest/gtest.h>

#include "support/SimHarness.h"

using namespace simtest;
using namespace simvane;

namespace {

constexpr uint32_t kVector = 0x9000;  // where the tests keep their jump-target entries
constexpr uint16_t kJmpHead = Fn(0x8C, kLevel | kConst1 | kConst2);
constexpr uint16_t kCallHead = Fn(0x8D, kLevel | kConst1 | kConst2);
constexpr uint16_t kRts = Fn(0x8E), kNext = Fn(0x91), kEnd = Fn(0xFE);
constexpr uint16_t kIncR0 = Fn(0x96);

Program& Label(Program& p) { return p.Add({0xEF41, 0x0000, 0x0000, 0x0000}); }
Program& Jump(Program& p, uint16_t head, uint32_t entry) { return p.Add({head, uint16_t(entry), 0, 0, 0}); }

TEST(FlowTest, ForLoopCounts) {
  struct Case {
    uint16_t n;
    uint16_t runs;
  };
  for (Case c : {Case{0, 1}, Case{1, 1}, Case{3, 3}, Case{16383, 16383}, Case{16384, 1}, Case{20000, 1}}) {
    Start({kOn, Fn(0x90, kLevel | kConst1), c.n, kOn, kIncR0, RefR(0), kNext, kOn, OUT(Y(0))});
    SetR(0, 0);
    Scan();
    EXPECT_EQ(R(0), c.runs) << c.n;
    EXPECT_TRUE(Bit(Y(0)));
  }
}

TEST(FlowTest, NestedLoopsAndCountFromRegister) {
  Start({Fn(0x90), RefR(10), Fn(0x90, kLevel | kConst1), 3, kOn, kIncR0, RefR(0), kNext, kNext});
  SetR(10, 2);
  SetR(0, 0);
  Scan();
  EXPECT_EQ(R(0), 6);
}

TEST(FlowTest, StrayNextReturnAndBreakGoOn) {
  Program p{kNext, kRts, kOn, Fn(0x76), uint16_t(kVector), kOn, OUT(Y(0))};
  Start(p);
  SetCodeEntry(kVector, 0x0300);
  Scan();
  EXPECT_FALSE(Bit(Y(0))) << "BREAK with a target continues there";
  SetCodeEntry(kVector, 0);
  Scan();
  EXPECT_TRUE(Bit(Y(0)));
}

TEST(FlowTest, BreakLeavesTheLoop) {
  for (bool leave : {false, true}) {
    Program p{kOn,      Fn(0x90, kLevel | kConst1), 5, kOn, kIncR0, RefR(0), LD(X(0)),
              Fn(0x76), uint16_t(kVector)};
    const uint16_t next = p.Here();
    p.Add({kNext, kOn, OUT(Y(0))});
    Start(p);
    SetCodeEntry(kVector, next);
    SetBit(X(0), leave);
    SetR(0, 0);
    Scan();
    EXPECT_EQ(R(0), leave ? 1 : 5);
    EXPECT_TRUE(Bit(Y(0)));
  }
}

TEST(FlowTest, JumpOverCode) {
  for (bool jump : {false, true}) {
    Program p{LD(X(0))};
    Jump(p, kJmpHead, kVector).Add({kOn, OUT(Y(0))});
    const uint16_t label = p.Here();
    Label(p).Add({kOn, OUT(Y(1))});
    Start(p);
    SetCodeEntry(kVector, label);
    SetBit(Y(0), false);
    SetBit(X(0), jump);
    Scan();
    EXPECT_EQ(Bit(Y(0)), !jump);
    EXPECT_TRUE(Bit(Y(1)));
  }
}

TEST(FlowTest, CallAndReturn) {
  Program p{kOn};
  Jump(p, kCallHead, kVector).Add({kOn, Fn(0x96), RefR(1), kOn, kEnd});
  const uint16_t sub = p.Here();
  Label(p).Add({kOn, kIncR0, RefR(0), kRts});
  Start(p);
  SetCodeEntry(kVector, sub);
  SetR(0, 0);
  SetR(1, 0);
  Scan();
  EXPECT_EQ(R(0), 1);
  EXPECT_EQ(R(1), 1);
}

TEST(FlowTest, CallWithoutTargetPushesButDoesNotJump) {
  Program p{kOn};
  Jump(p, kCallHead, kVector).Add({kOn, kIncR0, RefR(0), kRts});
  Start(p);
  SetCodeEntry(kVector, 0);
  SetR(0, 0);
  Scan();
  EXPECT_EQ(R(0), 2) << "RTS returns behind the CALL once, then finds the stack empty";
}

TEST(FlowTest, EndlessRecursionEndsTheScan) {
  Program p;
  Label(p).Add({kOn, kIncR0, RefR(0), kOn});
  Jump(p, kCallHead, kVector);
  Start(p);
  SetCodeEntry(kVector, kProgramStart);
  SetR(0, 0);
  Scan();
  EXPECT_GT(R(0), 5);
}

TEST(FlowTest, SkipAndMasterControlBlocks) {
  struct Case {
    const char* name;
    Program program;
    bool x0;
    bool y0, y1, y2;  // Y0-Y2 start on
  };
  const uint16_t skp = Fn(0x8A), skpe = Fn(0x8B), mc = Fn(0x88), mce = Fn(0x89);
  const Case cases[] = {
      {"skip ends at its own number",
       {kOn, skp, 5, kOn, OUT(Y(0)), skpe, 4, kOn, OUT(Y(1)), skpe, 5, LD(X(0)), OUT(Y(2))},
       false,
       true,
       true,
       false},
      {"skip without power", {LD(X(0)), skp, 5, LD(X(0)), OUT(Y(0)), skpe, 5}, false, false, true, true},
      {"MC with power does nothing", {LD(X(0)), mc, 1, LD(X(0)), OUT(Y(0)), mce, 1}, true, true, true, true},
      {"MC off switches the block's coils off",
       {LD(X(0)), mc, 1, kOn, OUT(Y(0)), mce, 1, kOn, OUT(Y(1))},
       false,
       false,
       true,
       true},
      {"MC off without its MCE runs to the end, END included",
       {LD(X(0)), mc, 1, kOn, OUT(Y(0)), mce, 2, kOn, OUT(Y(1)), kOn, kEnd, kOn, OUT(Y(2))},
       false,
       false,
       false,
       false},
      {"a box that does not run in an MC-off block leaves the block to its own MCE",
       {LD(X(0)), mc, 1, kOn, Fn(0x96), RefR(0), mc, 2, kOn, OUT(Y(0)), mce, 2, kOn, OUT(Y(1)), mce, 1, kOn,
        OUT(Y(2))},
       false,
       false,
       false,
       true},
      {"the same with power: END ends the scan",
       {LD(X(0)), mc, 1, kOn, OUT(Y(0)), mce, 2, kOn, OUT(Y(1)), kOn, kEnd, LD(M(0)), OUT(Y(2))},
       true,
       true,
       true,
       true},
  };
  for (const Case& c : cases) {
    Start(c.program);
    for (unsigned i = 0; i < 3; ++i) SetBit(Y(i), true);
    SetBit(X(0), c.x0);
    Scan();
    EXPECT_EQ(Bit(Y(0)), c.y0) << c.name;
    EXPECT_EQ(Bit(Y(1)), c.y1) << c.name;
    EXPECT_EQ(Bit(Y(2)), c.y2) << c.name;
  }
}

TEST(FlowTest, FunctionsInASwitchedOffBlockRunWithoutPower) {
  // A pulse-form (+1) inside a master-control block. While the block is off its enable
  // is off; with M1918 edge processing is off there and the input history keeps its 1,
  // so switching the block on again gives no new edge.
  for (bool m1918 : {false, true}) {
    Start({LDI(X(0)), Fn(0x88), 1, kOn, Fn(0x96, 0), RefR(0), Fn(0x89), 1});
    SetBit(M(1918), m1918);
    SetR(0, 0);  // the start's scan counted once with the block on
    SetBit(X(0), true);
    Scan();  // block off
    SetBit(X(0), false);
    Scan();  // block on again
    EXPECT_EQ(R(0), m1918 ? 0 : 1) << m1918;
  }
}

TEST(FlowTest, EveryPulseFunctionOfAnOffBlockKeepsItsHistory) {
  // Two pulse-form (+1) of R0 and R1 in one block. The first one, not executed while
  // the block is off, must not let the second one take edges there: leaving the block
  // with their inputs on counts neither when the block keeps the history.
  struct Case {
    const char* name;
    Program program;  // X0 on turns the block off
    bool m1918;
    uint16_t r0, r1;  // after the block is on again
  };
  const uint16_t inc = Fn(0x96, 0);
  const Case cases[] = {
      {"skip block", {LD(X(0)), Fn(0x8A), 1, kOn, inc, RefR(0), kOn, inc, RefR(1), Fn(0x8B), 1}, false, 0, 0},
      {"master control off with M1918",
       {LDI(X(0)), Fn(0x88), 1, kOn, inc, RefR(0), kOn, inc, RefR(1), Fn(0x89), 1},
       true,
       0,
       0},
      {"master control off without M1918: both see their input off",
       {LDI(X(0)), Fn(0x88), 1, kOn, inc, RefR(0), kOn, inc, RefR(1), Fn(0x89), 1},
       false,
       1,
       1},
  };
  for (const Case& c : cases) {
    Start(c.program);
    SetBit(M(1918), c.m1918);
    SetR(0, 0);  // the start's scan counted both once with the block on
    SetR(1, 0);
    SetBit(X(0), true);
    Scan();  // block off
    SetBit(X(0), false);
    Scan();  // block on again
    EXPECT_EQ(R(0), c.r0) << c.name;
    EXPECT_EQ(R(1), c.r1) << c.name;
  }
}

}  // namespace
