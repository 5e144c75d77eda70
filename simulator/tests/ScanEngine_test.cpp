// The scan engine: contacts and coils with their edge images, edge processing of
// function instructions, the per-scan preparation, time base, clock and the ways a
// scan ends.

#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <iterator>

#include "support/SimHarness.h"

using namespace simtest;
using namespace simvane;

namespace {

constexpr uint16_t kEdge = 0xE000;  // the next contact reads an edge image
constexpr uint16_t kAndBlock = 0xE200, kOrBlock = 0xE400, kFallPower = 0xE800, kRisePower = 0xEA00,
                   kNot = 0xEC00;

struct ContactCase {
  const char* name;
  Program program;  // ends with OUT Y0
  unsigned x;       // X0-X3 as bits
  bool y0;
};

TEST(ScanEngineTest, ContactsAndBlocks) {
  const ContactCase cases[] = {
      {"LD on", {LD(X(0)), OUT(Y(0))}, 0b1, true},
      {"LD off", {LD(X(0)), OUT(Y(0))}, 0b0, false},
      {"LDI", {LDI(X(0)), OUT(Y(0))}, 0b0, true},
      {"AND both", {LD(X(0)), AND(X(1)), OUT(Y(0))}, 0b11, true},
      {"AND one", {LD(X(0)), AND(X(1)), OUT(Y(0))}, 0b01, false},
      {"ANI", {LD(X(0)), uint16_t(0x9000 | X(1)), OUT(Y(0))}, 0b01, true},
      {"OR", {LD(X(0)), OR(X(1)), OUT(Y(0))}, 0b10, true},
      {"ORI", {LD(X(0)), uint16_t(0xB000 | X(1)), OUT(Y(0))}, 0b10, false},
      {"OUT NOT", {LD(X(0)), OUTN(Y(0))}, 0b0, true},
      {"AND block", {LD(X(0)), OR(X(1)), LDP(X(2)), OR(X(3)), kAndBlock, OUT(Y(0))}, 0b0101, true},
      {"AND block off", {LD(X(0)), OR(X(1)), LDP(X(2)), OR(X(3)), kAndBlock, OUT(Y(0))}, 0b0011, false},
      {"OR block", {LD(X(0)), AND(X(1)), LDP(X(2)), AND(X(3)), kOrBlock, OUT(Y(0))}, 0b1100, true},
      {"OR block off", {LD(X(0)), AND(X(1)), LDP(X(2)), AND(X(3)), kOrBlock, OUT(Y(0))}, 0b0101, false},
      {"NOT", {LD(X(0)), kNot, OUT(Y(0))}, 0b0, true},
      {"one-byte no-ops", {LD(X(0)), 0x2030, OUT(Y(0))}, 0b1, true},  // 0x20 and 0x30 are one byte each
      {"label word", {LD(X(0)), 0xEF41, 0x1234, 0x5678, 0x9ABC, OUT(Y(0))}, 0b1, true},
  };
  for (const ContactCase& c : cases) {
    Start(c.program);
    for (unsigned i = 0; i < 4; ++i) SetBit(X(i), (c.x >> i) & 1);
    Scan();
    EXPECT_EQ(Bit(Y(0)), c.y0) << c.name;
  }
}

TEST(ScanEngineTest, OutCoilFollowsInputWithEdgeBits) {
  Start({LD(X(0)), OUT(Y(0))});
  Scan();
  EXPECT_FALSE(Bit(Y(0)));
  SetBit(X(0), true);
  Scan();
  EXPECT_TRUE(Bit(Y(0)));
  EXPECT_TRUE(Rising(Y(0)));
  EXPECT_FALSE(Falling(Y(0)));
  Scan();  // already on: the rising bit goes
  EXPECT_TRUE(Bit(Y(0)));
  EXPECT_FALSE(Rising(Y(0)));
  SetBit(X(0), false);
  Scan();
  EXPECT_FALSE(Bit(Y(0)));
  EXPECT_TRUE(Falling(Y(0)));
  Scan();
  EXPECT_FALSE(Falling(Y(0)));
}

TEST(ScanEngineTest, ForcedBitKeepsValueAndShowsNoEdge) {
  Start({LD(X(0)), OUT(Y(0)), LD(X(0)), SETC(Y(1)), LDI(X(0)), RSTC(Y(2))});
  SetDisabled(Y(0), true);
  SetDisabled(Y(1), true);
  SetDisabled(Y(2), true);
  SetBit(Y(2), true);
  SetBit(X(0), true);
  Scan();
  EXPECT_FALSE(Bit(Y(0)));
  EXPECT_FALSE(Bit(Y(1)));
  EXPECT_FALSE(Rising(Y(0)) || Rising(Y(1)) || Falling(Y(0)));
  SetBit(X(0), false);
  Scan();
  EXPECT_TRUE(Bit(Y(2)));
  EXPECT_FALSE(Falling(Y(2)));
}

TEST(ScanEngineTest, SetAndResetCoils) {
  Start({LD(X(0)), SETC(Y(0)), LD(X(1)), RSTC(Y(0))});
  SetBit(X(0), true);
  Scan();
  EXPECT_TRUE(Bit(Y(0)));
  EXPECT_TRUE(Rising(Y(0)));
  SetBit(X(0), false);
  Scan();
  EXPECT_TRUE(Bit(Y(0)));  // latched
  EXPECT_FALSE(Rising(Y(0)));
  SetBit(X(1), true);
  Scan();
  EXPECT_FALSE(Bit(Y(0)));
  EXPECT_TRUE(Falling(Y(0)));
}

TEST(ScanEngineTest, EdgeContactsAndPowerEdges) {
  // Rising-edge contact of X0, falling-edge contact of X0, rising and falling edge of power.
  Start({kEdge, LD(X(0)), OUT(Y(0)), kEdge, LDI(X(0)), OUT(Y(1)), LD(X(0)), kRisePower, OUT(Y(2)), LD(X(0)),
         kFallPower, OUT(Y(3))});
  struct Step {
    bool x0;
    bool y0, y1, y2, y3;
  };
  const Step steps[] = {{true, true, false, true, false},
                        {true, false, false, false, false},
                        {false, false, true, false, true},
                        {false, false, false, false, false}};
  int n = 0;
  for (const Step& s : steps) {
    SetBit(X(0), s.x0);
    Scan();
    EXPECT_EQ(Bit(Y(0)), s.y0) << "scan " << n;
    EXPECT_EQ(Bit(Y(1)), s.y1) << "scan " << n;
    EXPECT_EQ(Bit(Y(2)), s.y2) << "scan " << n;
    EXPECT_EQ(Bit(Y(3)), s.y3) << "scan " << n;
    ++n;
  }
}

TEST(ScanEngineTest, HostChangedBitsShowEdgesForOneScan) {
  Start({kEdge, LD(M(5)), OUT(Y(2)), kEdge, LDI(Y(7)), OUT(Y(3))});
  Scan();
  SetBit(M(5), true);
  SetBit(Y(7), true);
  Scan();
  EXPECT_TRUE(Bit(Y(2)));
  Scan();
  EXPECT_FALSE(Bit(Y(2)));
  EXPECT_FALSE(Rising(M(5)));
  SetBit(Y(7), false);
  Scan();
  EXPECT_TRUE(Bit(Y(3)));
}

TEST(ScanEngineTest, PulseFormRunsOnceLevelFormEveryScan) {
  for (bool level : {false, true}) {
    Start({LD(X(0)), Fn(0x96, level ? kLevel : 0), RefR(0)});
    SetBit(X(0), true);
    for (int i = 0; i < 3; ++i) Scan();
    EXPECT_EQ(R(0), level ? 3 : 1) << level;
    SetBit(X(0), false);
    Scan();
    SetBit(X(0), true);
    Scan();
    EXPECT_EQ(R(0), level ? 4 : 2) << level;
  }
}

TEST(ScanEngineTest, FunctionNotExecutedLeavesItsOutputs) {
  // (+) with the enable off gives 128; its output routing (push-LD of bit 4092, OUT Y1)
  // is stepped over unless M1919 asks for result 0.
  const Program p{LD(M(0)), LDP(M(0)),        Fn(0x62),  RefR(0), RefR(1),
                  RefR(2),  LDP(kBitResult0), OUT(Y(1)), kOn,     OUT(Y(2))};
  for (bool m1919 : {false, true}) {
    Start(p);
    SetBit(Y(1), true);
    SetBit(M(1919), m1919);
    Scan();
    EXPECT_EQ(Bit(Y(1)), !m1919) << m1919;
    EXPECT_FALSE(Rising(Y(1)));
    EXPECT_TRUE(Bit(Y(2))) << "execution goes on after the output routing";
  }
}

TEST(ScanEngineTest, M1912HoldsTheProgramButNotThePreparation) {
  Start({LD(X(0)), OUT(Y(0))});
  Scan();
  SetBit(M(1912), true);
  SetBit(X(0), true);
  const bool m1925 = Bit(M(1925));
  TimedScan(30, 0, 0);
  EXPECT_FALSE(Bit(Y(0)));
  EXPECT_TRUE(Rising(X(0)));
  EXPECT_NE(Bit(M(1925)), m1925);
  EXPECT_EQ(Get16(kTicks), 3) << "the time base still advances";
  SetBit(M(1912), false);
  Scan();
  EXPECT_TRUE(Bit(Y(0)));
}

TEST(ScanEngineTest, ClearRequestsEveryScan) {
  // Retentive: R0-R4, M1398-M1399, S997-S999, C0, C200. Each probe is set before the
  // scan; the row says which ones the request clears.
  struct Probe {
    const char* name;
    bool isBit;
    unsigned bit;
    uint32_t cell;
  };
  const Probe probes[] = {
      {"M0", true, M(0), 0},          {"M1398", true, M(1398), 0},        {"M1500", true, M(1500), 0},
      {"S0", true, S(0), 0},          {"S999", true, S(999), 0},          {"T0 contact", true, TC(0), 0},
      {"C0 contact", true, CC(0), 0}, {"C1 contact", true, CC(1), 0},     {"forced M5", true, M(5), 0},
      {"R4", false, 0, kRegR0 + 8},   {"R5", false, 0, kRegR0 + 10},      {"T0", false, 0, kRegT0},
      {"C0", false, 0, kRegC0},       {"C1", false, 0, kRegC0 + 2},       {"C201", false, 0, kRegC200 + 4},
      {"D0", false, 0, kRegD0},       {"D4000", false, 0, kRegD0 + 8000}, {"R5000", false, 0, kRegR5000},
  };
  struct Case {
    unsigned request;
    const char* cleared;  // one character per probe
  };
  const Case cases[] = {
      {1914, "101101010000000000"},
      {1915, "010010000000000000"},
      {1916, "000000000011011000"},
      {1917, "000000000100100101"},
  };
  for (const Case& c : cases) {
    Start({});
    Code()[0x1E0] = 5;
    Code()[0x1E2] = 2;
    Code()[0x1E4] = 3;
    Code()[0x1E8] = 1;
    Code()[0x1E9] = 1;
    SetDisabled(M(5), true);
    for (const Probe& p : probes) {
      if (p.isBit)
        SetBit(p.bit, true);
      else
        Set16(p.cell, 0x1234);
    }
    SetBit(M(c.request), true);
    Scan();
    for (size_t i = 0; i < std::size(probes); ++i) {
      const Probe& p = probes[i];
      const bool cleared = p.isBit ? !Bit(p.bit) : Get16(p.cell) == 0;
      EXPECT_EQ(cleared, c.cleared[i] == '1') << "M" << c.request << " " << p.name;
    }
  }
}

TEST(ScanEngineTest, SkippedPulseFunctionKeepsItsHistory) {
  // A pulse-form (+1) inside a skip block: skipped, its input history stays as it was,
  // so leaving the block with the input still on gives no new edge.
  Start({LD(X(0)), Fn(0x8A), 1, kOn, Fn(0x96, 0), RefR(0), Fn(0x8B), 1});
  SetR(0, 0);  // the start's scan counted once
  SetBit(X(0), true);
  Scan();  // skipped
  SetBit(X(0), false);
  Scan();
  EXPECT_EQ(R(0), 0);
}

TEST(ScanEngineTest, TwentyMillisecondsToggleTheTenMillisecondRelayOnce) {
  Start({});
  Lib().PlcTimerPause();
  Scan();
  const bool before = Bit(M(1920));
  timespec wait{0, 20'000'000};
  nanosleep(&wait, nullptr);
  Scan();
  EXPECT_NE(Bit(M(1920)), before);
  // The toggle used 5 of the 20 ms and the 15 left (10 or more) were dropped, so a scan
  // that counts no time finds nothing left to toggle on.
  Lib().PlcTimerPause();
  Scan();
  EXPECT_NE(Bit(M(1920)), before) << "the accumulator was reset after the toggle";
}

TEST(ScanEngineTest, MillisecondAccumulatorsGiveTicks) {
  Start({});
  TimedScan(25, 250, 2500);
  EXPECT_EQ(Get16(kTicks), 2);
  EXPECT_EQ(Get16(kTicks + 2), 2);
  EXPECT_EQ(Get16(kTicks + 4), 2);
  EXPECT_EQ(Get16(kMsAccumulators), 5);
  EXPECT_EQ(Get16(kMsAccumulators + 4), 500);
}

uint32_t ClockSeconds() { return R(4130) * 3600u + R(4129) * 60u + R(4128); }

void SetClockRegs(unsigned year, unsigned month, unsigned day, unsigned hour, unsigned min, unsigned sec) {
  const uint16_t v[7] = {
      uint16_t(sec), uint16_t(min), uint16_t(hour), uint16_t(day), uint16_t(month), uint16_t(year - 2000), 0};
  for (unsigned i = 0; i < 7; ++i) SetR(4128 + i, v[i]);
}

TEST(ScanEngineTest, ClockSettingIsCheckedByHand) {
  struct Case {
    const char* name;
    unsigned year, month, day, hour, min, sec;
    bool refused;
  };
  const Case cases[] = {
      {"leap day", 2024, 2, 29, 12, 0, 0, false}, {"29 Feb not leap", 2023, 2, 29, 12, 0, 0, true},
      {"30 Feb", 2024, 2, 30, 12, 0, 0, true},    {"day 0", 2024, 3, 0, 12, 0, 0, true},
      {"month 13", 2024, 13, 1, 12, 0, 0, true},  {"second 61", 2024, 3, 1, 12, 0, 61, true},
      {"31 April", 2024, 4, 31, 0, 0, 0, true},   {"31 Dec 2099", 2099, 12, 31, 23, 59, 59, false},
  };
  for (const Case& c : cases) {
    Start({});
    Scan();
    SetBit(M(1952), true);
    Scan();
    SetClockRegs(c.year, c.month, c.day, c.hour, c.min, c.sec);
    Scan();
    SetBit(M(1952), false);
    Scan();
    EXPECT_EQ(Bit(M(1955)), c.refused) << c.name;
    Scan();
    if (!c.refused) {
      EXPECT_EQ(R(4131), c.day) << c.name;
      EXPECT_EQ(R(4132), c.month) << c.name;
      EXPECT_EQ(R(4133), c.year - 2000) << c.name;
      EXPECT_LE(ClockSeconds() - (c.hour * 3600 + c.min * 60 + c.sec), 2u) << c.name;
      EXPECT_EQ(R(4135), R(4130) * 256 + R(4129));
    }
  }
}

TEST(ScanEngineTest, RefusedClockSettingLeavesTheClockRunning) {
  Start({});
  Scan();
  EXPECT_TRUE(Bit(M(1954)));
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  SetBit(M(1952), true);
  Scan();
  SetR(4128, 61);
  Scan();
  SetBit(M(1952), false);
  Scan();
  EXPECT_TRUE(Bit(M(1955)));
  Scan();
  EXPECT_EQ(R(4133), unsigned(local.tm_year - 100));
  EXPECT_EQ(R(4134), unsigned(local.tm_wday));
  const uint32_t pc = unsigned(local.tm_hour) * 3600 + unsigned(local.tm_min) * 60 + unsigned(local.tm_sec);
  const uint32_t sim = ClockSeconds();
  EXPECT_TRUE(sim - pc <= 2 || pc - sim <= 2) << sim << " vs " << pc;
}

TEST(ScanEngineTest, ScanEndsAtCodesWithoutAWayOn) {
  struct Case {
    const char* name;
    Program program;
    bool y0;
  };
  const Case cases[] = {
      {"unknown variable-length code ends the scan", {Fn(0x04), kOn, OUT(Y(0))}, false},
      {"unknown fixed-length code is stepped over", {Fn(0x03), 0x1111, 0x2222, kOn, OUT(Y(0))}, true},
      {"END with power", {kOn, Fn(0xFE), kOn, OUT(Y(0))}, false},
      {"END without power", {LD(M(0)), Fn(0xFE), kOn, OUT(Y(0))}, true},
      {"end-of-code word", {kEndOfCode, kOn, OUT(Y(0))}, false},
  };
  for (const Case& c : cases) {
    Start(c.program);
    Scan();
    EXPECT_EQ(Bit(Y(0)), c.y0) << c.name;
  }
}

TEST(ScanEngineTest, UnclosedSkipBlockStopsAtTheEndOfTheArea) {
  Start({kOn, Fn(0x8A), 5, kOn, OUT(Y(0))});
  // Fill the rest of the area with contacts so nothing ends the skip on the way.
  for (uint32_t a = 0x220; a < kProgramAreaSize; a += 2) {
    Code()[a] = 0x40;
    Code()[a + 1] = 0x00;
  }
  Scan();
  EXPECT_FALSE(Bit(Y(0)));
  EXPECT_EQ(Get16(kBreakState), 0);
}

TEST(ScanEngineTest, RunawayProgramEndsItsScan) {
  // JMP back to itself: its target entry points 8 bytes before the first instruction.
  Program p{kOn, Fn(0x96), RefR(0), Fn(0x8C, kLevel | kConst1 | kConst2), 0x9000, 0, 0, 0};
  Start(p);
  SetCodeEntry(0x9000, 0x01F8);
  Scan();
  EXPECT_GT(R(0), 0);  // it ran many rounds and came back
  Scan();
}

TEST(ScanEngineTest, CodeBeforeTheFirstInstructionHasNoHistory) {
  // A jump into the header: a pulse-form (+1) there finds no power-history bit, so it
  // never sees an edge and writes no history.
  Start({kOn, Fn(0x8C, kLevel | kConst1 | kConst2), 0x9000, 0, 0, 0});
  SetCodeEntry(0x9000, 0x00F8);
  const uint16_t header[] = {kOn, Fn(0x96, 0), RefR(0), Fn(0xFE)};
  for (unsigned i = 0; i < 4; ++i) {
    Code()[0x100 + 2 * i] = uint8_t(header[i] >> 8);
    Code()[0x101 + 2 * i] = uint8_t(header[i]);
  }
  for (int i = 0; i < 3; ++i) Scan();
  EXPECT_EQ(R(0), 0);
  EXPECT_EQ(Image()[kPowerHistory], 0);
  EXPECT_EQ(Image()[kPowerHistory - 1], 0);
}

TEST(ScanEngineTest, ContinueWithoutABreakDoesNotSkipTheNextCheck) {
  Start({kOn, OUT(Y(0))});
  Solve(kModeContinue);
  Set16(kBreakCount, 1);
  Set16(kBreakAddresses, 0x200);
  Scan();
  EXPECT_EQ(Get16(kBreakState), 1);
}

TEST(ScanEngineTest, ContinueFromAStoredPositionOutsideTheAreaEndsTheScan) {
  // The position a continuation starts from is image memory the host (or an old status
  // file) may have written anything into; a continuation from outside the program area
  // reads nothing there and ends its scan.
  for (uint32_t pc : {0xFFFFFFFFu, 0xFFFFFFFEu, 0x80000000u, kProgramAreaSize, kProgramAreaSize - 1}) {
    Start({kOn, OUT(Y(0))});
    SetBit(Y(0), false);
    Set16(kBreakCount, 1);
    Set16(kBreakAddresses, 0x202);
    Scan();
    ASSERT_EQ(Get16(kBreakState), 1);
    Set16(kBreakCount, 0);
    Set32(kProgramCounterCell, pc);
    Solve(kModeContinue);
    EXPECT_EQ(Get16(kBreakState), 0) << pc;
    EXPECT_FALSE(Bit(Y(0))) << pc;
    Scan();
    EXPECT_TRUE(Bit(Y(0))) << "the next scan starts at the first instruction again";
  }
}

TEST(ScanEngineTest, JumpsOutsideTheProgramAreaStayInside) {
  for (uint16_t target : {uint16_t(0xFFF8), uint16_t(0xFFFE), uint16_t(0x0002)}) {
    Start({kOn, Fn(0x8C, kLevel | kConst1 | kConst2), 0x9000, 0, 0, 0});
    SetCodeEntry(0x9000, target);
    Scan();
    SUCCEED();
  }
  // A target entry half outside the area reads its missing byte as unprogrammed 0xFF:
  // target 0xFF00, where the end-of-code words end the scan.
  Start({kOn, Fn(0x8C, kLevel | kConst1 | kConst2), 0xFFFF, 0, 0, 0, kOn, OUT(Y(0))});
  Code()[0xFFFF] = 0;
  Scan();
  EXPECT_FALSE(Bit(Y(0)));
}

}  // namespace
