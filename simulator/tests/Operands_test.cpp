// Operand access, seen through MOV: plain and indexed references, the range checks of
// indexed references and the operand error flag.

#include <gtest/gtest.h>

#include <vector>

#include "support/SimHarness.h"

using namespace simtest;
using namespace simvane;

namespace {

// Runs short programs whose operands are plain, indexed or pointer references, constants or
// meaningless words, and checks which image cell each one reaches or that it is refused. Small
// helpers turn register numbers into image addresses and add the index bits to a reference. Each
// test starts its program first and sets the index registers afterwards, then scans and looks at
// the destination and at M1969, the operand error flag. Because that flag outlasts a scan, the
// table-driven tests clear it just before the scan they judge.
constexpr int32_t kRefused = -1;

// Registers take two bytes each, and those from R5000 up lie in an area of their own. The number
// is not checked, so one between the areas gives an address that belongs to no valid target.
uint32_t RCell(unsigned n) { return n >= 5000 ? kRegR5000 + 2 * (n - 5000) : kRegR0 + 2 * n; }
uint32_t DCell(unsigned n) { return kRegD0 + 2 * n; }
// The pointer registers are the D registers from D4080 on, so P3 is D4083.
uint32_t PCell(unsigned n) { return DCell(4080 + n); }
const uint32_t kV = RCell(4164), kZ = RCell(4165);

// The cell is an image address and not a register number, which lets one setup list mix R, D and
// pointer registers.
struct Reg {
  uint32_t cell;
  uint16_t value;
};

struct OperandCase {
  const char* name;
  uint16_t word;  // source operand word
  bool wide;      // a 2-word access
  std::vector<Reg> setup;
  int32_t target;  // image cell the source resolves to, or kRefused
};

// The top two bits choose the index: 10 for V, 11 for Z. The reference must leave them clear, as
// 0x2814 (R5010) does when it becomes 0xA814.
uint16_t VForm(uint16_t ref) { return uint16_t(0x8000 | ref); }
uint16_t ZForm(uint16_t ref) { return uint16_t(0xC000 | ref); }

// The index is signed and counts registers: V = -1 takes R3840 to R3839. The whole access has to
// fit, so two words at R3838 pass, while at R3839 the second would fall on R3840. Two pointers are
// added, 1000 + 24 giving D1024.
TEST(OperandsTest, SourceResolution) {
  const OperandCase cases[] = {
      {"R100 plain", RefR(100), false, {}, int32_t(RCell(100))},
      {"R100 V=3700 -> R3800", VForm(RefR(100)), false, {{kV, 3700}}, int32_t(RCell(3800))},
      {"R100 V=3800 lands on a special register", VForm(RefR(100)), false, {{kV, 3800}}, kRefused},
      {"R100 V=-200", VForm(RefR(100)), false, {{kV, uint16_t(-200)}}, kRefused},
      {"R100 Z=5", ZForm(RefR(100)), false, {{kZ, 5}}, int32_t(RCell(105))},
      {"R100 V=4950 reaches R5050", VForm(RefR(100)), false, {{kV, 4950}}, int32_t(RCell(5050))},
      {"R100 V=4500 between the areas", VForm(RefR(100)), false, {{kV, 4500}}, kRefused},
      {"R5010 V=5", VForm(0x2800 + 20), false, {{kV, 5}}, int32_t(RCell(5015))},
      {"R3840 V=-1 -> R3839", VForm(0x0100), false, {{kV, uint16_t(-1)}}, int32_t(RCell(3839))},
      {"R0 V=8071 last register", VForm(RefR(0)), false, {{kV, 8071}}, int32_t(RCell(8071))},
      {"R0 V=8072 past the end", VForm(RefR(0)), false, {{kV, 8072}}, kRefused},
      {"2 words at R3839", VForm(RefR(100)), true, {{kV, 3739}}, kRefused},
      {"2 words at R3838", VForm(RefR(100)), true, {{kV, 3738}}, int32_t(RCell(3838))},
      {"2 words at R8070", VForm(RefR(0)), true, {{kV, 8070}}, int32_t(RCell(8070))},
      {"2 words at R8071", VForm(RefR(0)), true, {{kV, 8071}}, kRefused},
      {"D by P5=4095, 2 words", 0x7405, true, {{PCell(5), 4095}}, kRefused},
      {"D by P5=4094, 2 words", 0x7405, true, {{PCell(5), 4094}}, int32_t(DCell(4094))},
      {"D by P2+P3", 0x7523, false, {{PCell(2), 1000}, {PCell(3), 24}}, int32_t(DCell(1024))},
      {"D by negative P3", 0x7403, false, {{PCell(3), uint16_t(-1)}}, kRefused},
      {"R by P10", 0x700A, false, {{PCell(10), 100}}, int32_t(RCell(100))},
      {"R by P1+P2", 0x7312, false, {{PCell(1), 5000}, {PCell(2), 7}}, int32_t(RCell(5007))},
      {"R by P1+P2 into special registers", 0x7312, false, {{PCell(1), 3800}, {PCell(2), 50}}, kRefused},
      {"P3 itself", 0x7003, false, {}, int32_t(DCell(4083))},
      {"WS from S0", 0x0885, false, {}, int32_t(kBitArea + 0x85)},
      {"WS from S8", 0x0886, false, {}, int32_t(kBitArea + 0x86)},
      {"WY from Y0", 0x0820, false, {}, int32_t(kBitArea + 0x20)},
      {"WM from M0", 0x0902, false, {}, int32_t(kBitArea + 0x102)},
      {"WX from X8", 0x0801, false, {}, int32_t(kBitArea + 0x01)},
      {"T5 value", RefT(5), false, {}, int32_t(kRegT0 + 10)},
      {"C200 value", RefC32(200), true, {}, int32_t(kRegC200)},
      {"a small word that is no constant", 0x0042, false, {}, kRefused},
      {"a word that names nothing", 0x6123, false, {}, kRefused},
  };
  for (const OperandCase& c : cases) {
    // The 32-bit form has an extra word before the source, the high half of a constant; a
    // reference leaves it 0.
    const Program move =
        c.wide ? Program{kOn, Fn(0xAD), 0, c.word, RefD(0)} : Program{kOn, Fn(0xAC), c.word, RefD(0)};
    Start(move);
    for (const Reg& r : c.setup) Set16(r.cell, r.value);
    if (c.target != kRefused) {
      // Two different marks show that both words arrive, and in the right order.
      Set16(uint32_t(c.target), 0xBEEF);
      if (c.wide) Set16(uint32_t(c.target) + 2, 0xCAFE);
    }
    // This filler tells a refused move, which must leave D0 alone, from a completed one, and shows
    // that a 16-bit move does not spill into D1.
    SetD(0, 0xDEAD);
    SetD(1, 0xDEAD);
    SetBit(M(1969), false);  // the start's own scan ran with the index registers still 0
    Scan();
    if (c.target == kRefused) {
      EXPECT_EQ(D(0), 0xDEAD) << c.name;
      EXPECT_TRUE(Bit(M(1969))) << c.name;
    } else {
      EXPECT_EQ(D(0), 0xBEEF) << c.name;
      EXPECT_EQ(D(1), c.wide ? 0xCAFE : 0xDEAD) << c.name;
      EXPECT_FALSE(Bit(M(1969))) << c.name;
    }
  }
}

// The product 3 * 5 = 15 lands in the first word of the block. In the 32-bit form a block at R3836
// ends exactly on R3839 and passes, but one at R3837 would reach R3840; likewise R8068 is the last
// start that ends by R8071.
TEST(OperandsTest, WideDestinationsObeyTheRangeTable) {
  // The destination of (*) is 2 words (16-bit form) or 4 words (32-bit form); R0 indexed
  // by V starts the block at R(V). A block may not cross R3839/R3840 nor pass R8071.
  struct Case {
    bool wide;
    uint16_t v;
    bool refused;
  };
  const Case cases[] = {
      {false, 3838, false}, {false, 3839, true}, {false, 8070, false}, {false, 8071, true},
      {true, 3836, false},  {true, 3837, true},  {true, 3839, true},   {true, 5000, false},
      {true, 8068, false},  {true, 8069, true},
  };
  for (const Case& c : cases) {
    const uint8_t flags = kLevel | kConst1 | kConst2;
    // Each 32-bit constant takes two words, high half first, so 0, 3 is the value 3.
    const Program p = c.wide ? Program{kOn, LDP(X(0)), Fn(0x67, flags), 0, 0, 3, 0, 5, VForm(RefR(0))}
                             : Program{kOn, LDP(X(0)), Fn(0x66, flags), 3, 5, VForm(RefR(0))};
    Start(p);
    SetR(4164, c.v);
    SetBit(M(1969), false);
    Scan();
    EXPECT_EQ(Bit(M(1969)), c.refused) << c.wide << " R" << c.v;
    EXPECT_EQ(R(c.v), c.refused ? 0 : 15) << c.wide << " R" << c.v;
  }
}

TEST(OperandsTest, IndexedDestinationIsCheckedToo) {
  Start({kOn, Fn(0xAC, kLevel | kConst1), 1234, VForm(RefR(100))});
  SetR(4164, 3800);
  Scan();
  EXPECT_TRUE(Bit(M(1969)));
  EXPECT_EQ(R(3900), 0);
  // R105 is a valid target, so the move works again; only then does the flag still being on prove
  // that success does not clear it.
  SetR(4164, 5);
  Scan();
  EXPECT_EQ(R(105), 1234);
  EXPECT_TRUE(Bit(M(1969))) << "the flag stays until the next RUN start";
  // The index is in range by now, so nothing in this solve raises the flag again after the start
  // has cleared it.
  Solve(kModeRunStart);
  EXPECT_FALSE(Bit(M(1969)));
}

// The same word 0x0042 is refused as a source in the table above; here the constant flag in the
// head makes it a plain value.
TEST(OperandsTest, ConstantOperandsAreValuesNotReferences) {
  Start({kOn, Fn(0xAC, kLevel | kConst1), 0x0042, RefD(0), kOn, Fn(0xAD, kLevel | kConst1), 0x1234, 0x5678,
         RefD(2)});
  Scan();
  EXPECT_EQ(D(0), 0x0042);
  EXPECT_EQ(D(2), 0x5678);
  EXPECT_EQ(D(3), 0x1234);
  EXPECT_FALSE(Bit(M(1969)));
}

}  // namespace
