// The host edits the program area directly between scans (online edits while
// simulating); the next scan runs the code as it stands, whatever ran before.

#include <gtest/gtest.h>

#include "support/SimHarness.h"

using namespace simtest;
using namespace simvane;

namespace {

void SetCodeWord(unsigned index, uint16_t w) {
  Code()[kProgramStart + 2 * index] = uint8_t(w >> 8);
  Code()[kProgramStart + 2 * index + 1] = uint8_t(w);
}

struct EditCase {
  const char* name;
  Program program;
  unsigned index;  // the code word the host changes after the first scan
  uint16_t word;
  unsigned bit;  // the bit that shows the edit took effect...
  bool before, after;
};

TEST(ProgramEditTest, OneChangedWordRunsInTheNextScan) {
  const EditCase cases[] = {
      {"contact bit", {LD(X(0)), OUT(Y(0))}, 0, LD(X(1)), Y(0), true, false},
      {"contact kind", {LD(X(0)), OUT(Y(0))}, 0, LDI(X(0)), Y(0), true, false},
      {"coil bit", {LD(X(0)), OUT(Y(0)), LD(X(1)), OUT(Y(1))}, 1, OUT(Y(2)), Y(2), false, true},
      {"coil kind", {LD(X(0)), OUT(Y(0)), LD(X(1)), OUT(Y(3))}, 3, OUTN(Y(3)), Y(3), false, true},
      // A function's constant operand: MOV K1 -> Y0-Y15 becomes MOV K4 -> Y0-Y15.
      {"operand word", {kOn, Fn(0xAC, kLevel | kConst1), 1, 0x0820}, 2, 4, Y(2), false, true},
      // The end-of-code word behind the result routing that Start adds (8 words), never
      // run beyond so far, becomes OUT NOT Y4 (the power there is result bit 3, off).
      {"behind the end", {LD(X(0)), OUT(Y(0))}, 10, OUTN(Y(4)), Y(4), false, true},
  };
  for (const EditCase& c : cases) {
    Start(c.program);
    SetBit(X(0), true);
    Scan();
    EXPECT_EQ(Bit(c.bit), c.before) << c.name;
    SetCodeWord(c.index, c.word);
    Scan();
    Scan();
    EXPECT_EQ(Bit(c.bit), c.after) << c.name;
  }
}

TEST(ProgramEditTest, EditWhileStoppedRunsInTheContinuation) {
  Start({LD(X(0)), OUT(Y(0)), OUT(Y(1))});
  SetBit(X(0), true);
  Set16(kBreakCount, 1);
  Set16(kBreakAddresses, kProgramStart + 4);  // before OUT Y1
  Scan();
  ASSERT_EQ(Get16(kBreakState), 1);
  EXPECT_TRUE(Bit(Y(0)));
  SetCodeWord(2, OUT(Y(5)));
  Solve(kModeContinue);
  EXPECT_TRUE(Bit(Y(5)));
  EXPECT_FALSE(Bit(Y(1)));
}

TEST(ProgramEditTest, ProgramLoadedAfterAnotherRunsAsLoaded) {
  Start({LD(X(0)), OUT(Y(0))});
  SetBit(X(0), true);
  Scan();
  Start({LD(X(0)), OUT(Y(1))});  // a second program at the same addresses
  SetBit(X(0), true);
  Scan();
  EXPECT_FALSE(Bit(Y(0)));
  EXPECT_TRUE(Bit(Y(1)));
}

}  // namespace
