// Breakpoints and the break condition: where a scan stops, how mode 3 continues, and
// the transitions on which each condition kind stops.

#include <gtest/gtest.h>
#include <time.h>

#include "support/SimHarness.h"

using namespace simtest;
using namespace simvane;

namespace {

// Scans are stopped on purpose, by a list of program addresses or by a condition on a watched
// value, and then resumed. Both are set up by writing cells of the simulated memory, and a stop is
// reported there too: the state holds the one-based list index, or 0xFFFF for the condition, and
// the address names the instruction not yet run. Solve with the continue mode finishes a stopped
// scan, while Scan begins a new one. The condition remembers earlier values, so its tests start a
// run first and then need one scan to give it a starting point.
constexpr uint16_t kEdgeContact = 0xE000;  // the next contact reads an edge image

// The count is separate from the list, so a test can give one that does not match. Entries beyond
// the new list keep their old addresses.
void SetBreakpoints(std::initializer_list<uint16_t> addresses, uint16_t count) {
  Set16(kBreakCount, count);
  unsigned i = 0;
  for (uint16_t a : addresses) Set16(kBreakAddresses + 2 * i++, a);
}

TEST(BreakpointsTest, LowerIndexWinsOnTheSameAddress) {
  Start({LD(X(0)), OUT(Y(0)), LD(X(0)), OUT(Y(1))});
  // The program starts at 0x200 and each instruction here takes two bytes, so 0x204 is the second
  // LD. It stands in entries two and three, and the state must report 2; 0x210 lies behind the
  // last instruction.
  SetBreakpoints({0x210, 0x204, 0x204}, 3);
  SetBit(X(0), true);
  Scan();
  EXPECT_EQ(Get16(kBreakState), 2);
  EXPECT_EQ(Get16(kBreakAddress), 0x204);
  EXPECT_TRUE(Bit(Y(0)));
  EXPECT_FALSE(Bit(Y(1)));
}

TEST(BreakpointsTest, FirstInstructionStopsEveryScanAndModeThreeGoesOn) {
  Start({LD(X(0)), OUT(Y(0)), LD(X(0)), OUT(Y(1))});
  SetBreakpoints({0x200, 0x204}, 2);
  SetBit(X(0), true);
  Scan();
  EXPECT_EQ(Get16(kBreakState), 1);
  EXPECT_EQ(Get16(kBreakAddress), 0x200);
  EXPECT_FALSE(Bit(Y(0)));
  Solve(kModeContinue);  // runs the stopped instruction, then stops at the next break
  EXPECT_EQ(Get16(kBreakState), 2);
  EXPECT_TRUE(Bit(Y(0)));
  EXPECT_FALSE(Bit(Y(1)));
  // No breakpoint is left ahead, so the scan runs to its end and the state returns to 0.
  Solve(kModeContinue);
  EXPECT_EQ(Get16(kBreakState), 0);
  EXPECT_TRUE(Bit(Y(1)));
  Scan();
  EXPECT_EQ(Get16(kBreakState), 1);
}

TEST(BreakpointsTest, StoppedScanKeepsHostEdgesAndCountsNoStoppedTime) {
  // The host switches M5 on; the scan stops before the edge contact reads it. The
  // continuation still sees the edge, and the time spent stopped is not counted.
  Start({kEdgeContact, LD(M(5)), OUT(Y(2))});
  SetBreakpoints({0x200}, 1);
  SetBit(M(5), true);
  Scan();
  ASSERT_EQ(Get16(kBreakState), 1);
  // Three times the 10 ms tick, so that stopped time, if counted, would show in the tick count.
  timespec wait{0, 30'000'000};
  nanosleep(&wait, nullptr);
  // The breakpoint goes before the scan resumes, so the next full scan can pass 0x200 as well.
  SetBreakpoints({}, 0);
  Solve(kModeContinue);
  EXPECT_TRUE(Bit(Y(2))) << "the host change still shows as a rising edge";
  Scan();
  EXPECT_EQ(Get16(kTicks), 0) << "no 10 ms tick for the 30 ms spent stopped";
  EXPECT_FALSE(Bit(Y(2)));
}

TEST(BreakpointsTest, CountBeyondTwentyReadsOnlyTheList) {
  Start({kOn, OUT(Y(0))});
  Set16(kBreakCount, 0xFFFF);
  for (unsigned i = 0; i < 20; ++i) Set16(kBreakAddresses + 2 * i, 0x300);
  Scan();
  EXPECT_EQ(Get16(kBreakState), 0);
  EXPECT_TRUE(Bit(Y(0)));
  // The last of the twenty entries moves onto the OUT at 0x202. The stop proves that a count of
  // 0xFFFF is cut to twenty rather than ignored.
  Set16(kBreakAddresses + 2 * 19, 0x202);
  Scan();
  EXPECT_EQ(Get16(kBreakState), 20);
}

// Watch kind 1 with index 10 selects R10. The mask limits which bits take part in the comparison.
void WatchR10(uint8_t condition, uint32_t compare, uint32_t mask = 0xFFFF) {
  Image()[kConditionKind] = condition;
  Image()[kWatchKind] = 1;
  Set16(kWatchIndex, 10);
  Set32(kCompareValue, compare);
  Set32(kCompareMask, mask);
}

// One scan per value of R10; the break state after each.
struct ConditionCase {
  const char* name;
  uint8_t condition;
  std::vector<uint16_t> values;
  std::vector<uint16_t> stops;  // BreakState after each scan (0 or 0xFFFF)
};

TEST(BreakpointsTest, ConditionKindsStopOnTheirTransitions) {
  // A stop needs a change from false to true. For "equal" with 5, the first two scans do not stop
  // because the condition held from the start; 6 makes it false and the next 5 stops. For
  // "change", the first scan only records the value.
  const ConditionCase cases[] = {
      {"equal, already true when set", 1, {5, 5, 6, 5, 5}, {0, 0, 0, 0xFFFF, 0}},
      {"not equal", 2, {5, 7, 7, 5, 8}, {0, 0xFFFF, 0, 0, 0xFFFF}},
      {"change", 3, {1, 1, 2, 2, 3}, {0, 0, 0xFFFF, 0, 0xFFFF}},
  };
  for (const ConditionCase& c : cases) {
    Start({kOn, OUT(Y(0))});
    Solve(kModeRunStart);  // the condition's memory starts afresh
    WatchR10(c.condition, 5);
    for (size_t i = 0; i < c.values.size(); ++i) {
      SetR(10, c.values[i]);
      Scan();
      EXPECT_EQ(Get16(kBreakState), c.stops[i]) << c.name << " scan " << i;
      if (Get16(kBreakState)) {
        EXPECT_EQ(Get16(kBreakAddress), 0x200) << c.name;
        Solve(kModeContinue);
        EXPECT_EQ(Get16(kBreakState), 0) << c.name << ": the same value stops no more";
      }
    }
  }
}

TEST(BreakpointsTest, ChangedMaskReArmsTheWait) {
  for (bool changeMask : {false, true}) {
    Start({kOn, OUT(Y(0))});
    Solve(kModeRunStart);
    WatchR10(1, 5);
    SetR(10, 6);
    Scan();
    SetR(10, 5);
    // The value 5 still matches under the narrower mask, but the new mask makes the condition
    // start over, and one that is true at its start does not stop.
    if (changeMask) Set32(kCompareMask, 0x00FF);
    Scan();
    EXPECT_EQ(Get16(kBreakState), changeMask ? 0 : 0xFFFF) << changeMask;
  }
}

TEST(BreakpointsTest, ConditionOnABitStopsBeforeTheNextInstruction) {
  Start({LD(X(0)), OUT(Y(0)), LD(X(0)), OUT(Y(1))});
  Solve(kModeRunStart);
  Image()[kConditionKind] = 1;
  Image()[kWatchKind] = 0;
  Set16(kWatchIndex, 0x20);  // Y0-Y31
  Set32(kCompareValue, 1);
  Set32(kCompareMask, 1);
  // With X0 off this scan records Y0 as off; without it, Y0 would be on at the first look and
  // cause no stop.
  Scan();
  SetBit(X(0), true);
  Scan();
  EXPECT_EQ(Get16(kBreakState), 0xFFFF);
  EXPECT_EQ(Get16(kBreakAddress), 0x204);
  EXPECT_FALSE(Bit(Y(1)));
}

TEST(BreakpointsTest, WatchedElementsOutOfRangeNeverStop) {
  struct Case {
    uint8_t kind;
    uint16_t index;
  };
  for (Case c : {Case{0, 600}, Case{1, 4500}, Case{1, 9000}, Case{2, 5000}, Case{3, 256}, Case{4, 200},
                 Case{5, 56}, Case{6, 9000}, Case{7, 0}}) {
    Start({kOn, OUT(Y(0))});
    Solve(kModeRunStart);
    Image()[kConditionKind] = 3;
    Image()[kWatchKind] = c.kind;
    Set16(kWatchIndex, c.index);
    Set32(kCompareMask, 0xFFFFFFFF);
    for (int i = 0; i < 3; ++i) {
      // The last bytes of the memory image change before every scan, so an index that led to a
      // read there would look like a change and stop.
      Image()[kRegImageSize - 1 - i] ^= 0xFF;
      Scan();
      EXPECT_EQ(Get16(kBreakState), 0) << int(c.kind) << "/" << c.index;
    }
  }
}

TEST(BreakpointsTest, WatchedTimerAndCounterValues) {
  struct Case {
    uint8_t kind;
    uint16_t index;
    uint32_t cell;
  };
  // Each cell offset is the index times the element size: two bytes for most kinds, but four for
  // kind 5, whose index counts from C200, so 3 gives 12.
  for (Case c : {Case{3, 7, kRegT0 + 14}, Case{4, 9, kRegC0 + 18}, Case{5, 3, kRegC200 + 12},
                 Case{6, 100, kRegF0 + 200}, Case{2, 4095, kRegD0 + 8190}}) {
    Start({kOn, OUT(Y(0))});
    Solve(kModeRunStart);
    Image()[kConditionKind] = 3;
    Image()[kWatchKind] = c.kind;
    Set16(kWatchIndex, c.index);
    Set32(kCompareMask, 0xFFFF);
    Scan();
    Set16(c.cell, 42);
    Scan();
    EXPECT_EQ(Get16(kBreakState), 0xFFFF) << int(c.kind);
  }
}

}  // namespace
