// Table instructions: entries under a pointer, searches and whole tables.

#include <gtest/gtest.h>

#include <vector>

#include "support/EngineNetwork.h"
#include "support/SimHarness.h"

using namespace simtest;
using namespace simvane;

namespace {

// Box inputs from X0 (the highest, EN), X1 and X2 (bit 0), so they can change between scans.
constexpr uint16_t kIn3[] = {LD(X(0)), LDP(X(1)), LDP(X(2))};

// Puts the loads of kIn3 in front of the box, so that the values given to ScanWithInputs reach the
// inputs in the same order: {true, true, false} means X0 and X1 on, X2 off.
Program ThreeInputBox(std::initializer_list<uint16_t> box) {
  Program p{kIn3[0], kIn3[1], kIn3[2]};
  p.Add(box);
  return p;
}

TEST(TableTest, RegisterToTableUnderThePointer) {
  // Rs K7, Td R0-R2, L 3 (word 2), Pr R10; EN, INC, CLR.
  Start(ThreeInputBox({Fn(0x06, kLevel | kConst1), 7, RefR(0), 2, RefR(10)}));
  // The scans below build on each other through the pointer in R10: 2, then 3 (past the table), 0
  // after CLR, 1 after a write with INC, and 1 again without INC. Changing one step shifts the
  // expectations of those behind it.
  SetR(10, 2);
  EXPECT_EQ(ScanWithInputs({true, true, false}), 1u) << "the last entry: END";
  EXPECT_EQ(R(2), 7);
  EXPECT_EQ(R(10), 3);
  EXPECT_EQ(ScanWithInputs({true, true, false}), 2u) << "the pointer is past the table: ERR";
  EXPECT_EQ(R(3), 0);
  // ScanWithInputs raises all four result relays before the scan, so 0xF means that the
  // instruction wrote none of them.
  EXPECT_EQ(ScanWithInputs({false, false, true}), 0xFu) << "EN off: not executed";
  EXPECT_EQ(R(10), 0) << "CLR works without EN";
  EXPECT_EQ(ScanWithInputs({true, true, false}), 0u);
  EXPECT_EQ(R(0), 7);
  EXPECT_EQ(R(10), 1);
  EXPECT_EQ(ScanWithInputs({true, false, false}), 0u);
  EXPECT_EQ(R(10), 1) << "without INC the pointer stays";
}

// An immediate length word holds the index of the last entry, so 2 is a table of three. A length
// taken from a register is the number of entries itself: 1 and 2049 are refused with result 2.
// Operands that cannot be used leave the relays at 0xF and raise the error flag instead. In the
// 32-bit rows an entry takes two registers, low word first: constant 0x0001, 0x0002 at pointer 1
// ends up as R2 = 2, R3 = 1.
TEST(TableTest, PointerTransfers) {
  RunRegisterCases({
      {"T->R",
       {kOn, kPushOff, kPushOff, Fn(0x08), RefR(0), 2, RefR(10), RefR(11)},
       {5, 6, 7, 0, 0, 0, 0, 0, 0, 0, 1, 0},
       {5, 6, 7, 0, 0, 0, 0, 0, 0, 0, 1, 6},
       0},
      {"T->T at the last entry",
       {kOn, kPushOff, kPushOff, Fn(0x0A), RefR(0), RefR(3), 2, RefR(10)},
       {5, 6, 7, 0, 0, 0, 0, 0, 0, 0, 2},
       {5, 6, 7, 0, 0, 7, 0, 0, 0, 0, 2},
       1},
      {"R->T 32-bit",
       {kOn, kPushOn, kPushOff, Fn(0x07, kLevel | kConst1), 0x0001, 0x0002, RefR(0), 2, RefR(10)},
       {9, 9, 9, 9, 9, 9, 0, 0, 0, 0, 1},
       {9, 9, 2, 1, 9, 9, 0, 0, 0, 0, 2},
       0},
      {"T->R 32-bit",
       {kOn, kPushOff, kPushOff, Fn(0x09), RefR(0), 1, RefR(10), RefR(12)},
       {1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 1, 0, 9, 9},
       {1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 1, 0, 3, 4},
       1},
      {"R->T pointer past L",
       {kOn, kPushOff, kPushOff, Fn(0x06, kLevel | kConst1), 7, RefR(0), 2, RefR(10)},
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3},
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3},
       2},
      {"R->T register L of 1",
       {kOn, kPushOff, kPushOff, Fn(0x06, kLevel | kConst1), 7, RefR(0), RefR(11), RefR(10)},
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
       2},
      {"R->T register L of 2049",
       {kOn, kPushOff, kPushOff, Fn(0x06, kLevel | kConst1), 7, RefR(0), RefR(11), RefR(10)},
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2049},
       {0},
       2},
      {"R->T length word 0 names no register",
       {kOn, kPushOff, kPushOff, Fn(0x06, kLevel | kConst1), 7, RefR(0), 0, RefR(10)},
       {0},
       {0},
       0xF,
       true},
      {"R->T refused pointer",
       {kOn, kPushOff, kPushOn, Fn(0x06, kLevel | kConst1), 7, RefR(0), 2, 0xC100},
       {0},
       {0},
       0xF,
       true},
  });
  // An immediate length word of 2047 is a table of 2048 entries.
  Start({kOn, kPushOn, kPushOff, Fn(0x06, kLevel | kConst1), 7, RefR(0), 2047, RefR(3000)});
  // The pointer register lies outside the table R0 to R2047, so the write to the last entry cannot
  // change it. It starts on that entry and steps to 2048.
  SetR(3000, 2047);
  // The box is powered by fixed loads, so no X input is given. The call still serves to raise the
  // result relays and clear M1969 before the scan.
  EXPECT_EQ(ScanWithInputs({}), 1u);
  EXPECT_EQ(R(2047), 7);
  EXPECT_EQ(R(3000), 2048);
}

TEST(TableTest, SearchContinuesAfterTheLastFind) {
  // R-T_S: Rs R10, Ts R0-R3, L 4, Pr R11; inputs EN, FHD, D/S.
  Start(ThreeInputBox({Fn(0x0C), RefR(10), RefR(0), 3, RefR(11)}));
  for (unsigned i = 0; i < 4; ++i) SetR(i, uint16_t(std::vector<int>{5, 7, 5, 9}[i]));
  SetR(10, 5);
  struct Step {
    bool fhd;
    uint16_t pointer;
    unsigned result;
  };
  // Searching 5 in {5, 7, 5, 9}: FHD starts at entry 0 and finds it there. The next scan goes on
  // from entry 1 and finds entry 2. The third sees only 9 and stops on the last entry with END
  // alone. With the pointer on the last entry, the fourth starts over at entry 0.
  const Step steps[] = {{true, 0, 1}, {false, 2, 1}, {false, 3, 2}, {false, 0, 1}};
  for (const Step& s : steps) {
    EXPECT_EQ(ScanWithInputs({true, s.fhd, false}), s.result) << "pointer " << s.pointer;
    EXPECT_EQ(R(11), s.pointer);
  }
  SetR(10, 9);
  EXPECT_EQ(ScanWithInputs({true, true, false}), 3u) << "found in the last entry: FND and END";
  EXPECT_EQ(R(11), 3);
  // The value sought is still 9, and entry 0 holds 5, so the search for a difference stops at
  // once.
  EXPECT_EQ(ScanWithInputs({true, true, true}), 1u) << "D/S: the first entry that differs";
  EXPECT_EQ(R(11), 0);
  // The last entry is 3, so pointer 4 is refused and must stay as it is.
  SetR(11, 4);
  EXPECT_EQ(ScanWithInputs({true, true, true}), 4u) << "pointer past the table: ERR";
  EXPECT_EQ(R(11), 4);
}

// The pointer ends on the entry that matched, or on the last one if none did. Result 1 is a find,
// 2 the end of the table, and 3 a find in the last entry. In the 32-bit compare, R0-R1 equal
// R4-R5, but R2-R3 hold 3, 4 against 3, 5, so entry 1, also the last, differs. The search that is
// switched off leaves the relays at the 0xF they were given.
TEST(TableTest, TablesCompared) {
  RunRegisterCases({
      {"T-T_C equal at 1",
       {kOn, kPushOn, kPushOff, Fn(0x10), RefR(0), RefR(3), 2, RefR(10)},
       {1, 2, 3, 9, 2, 8, 0, 0, 0, 0, 0},
       {1, 2, 3, 9, 2, 8, 0, 0, 0, 0, 1},
       1},
      {"T-T_C none equal",
       {kOn, kPushOn, kPushOff, Fn(0x10), RefR(0), RefR(3), 2, RefR(10)},
       {1, 2, 3, 9, 9, 9, 0, 0, 0, 0, 0},
       {1, 2, 3, 9, 9, 9, 0, 0, 0, 0, 2},
       2},
      {"T-T_C 32-bit differ",
       {kOn, kPushOn, kPushOn, Fn(0x11), RefR(0), RefR(4), 1, RefR(10)},
       {1, 2, 3, 4, 1, 2, 3, 5, 0, 0, 0},
       {1, 2, 3, 4, 1, 2, 3, 5, 0, 0, 1},
       3},
      {"R-T_S 32-bit",
       {kOn, kPushOn, kPushOff, Fn(0x0D), 0, RefR(10), RefR(0), 1, RefR(12)},
       {1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 3, 4, 0},
       {1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 3, 4, 1},
       3},
      {"R-T_S enable off", {kOff, kPushOn, kPushOff, Fn(0x0C), RefR(10), RefR(0), 3, RefR(11)}, {}, {}, 0xF},
  });
}

// A shift moves the entries by one, puts the new value into the free end and hands the lost entry
// to the last operand: {1, 2, 3} with 9 gives {2, 3, 9} and 1 in R10. Rows with the same source
// and destination check that no entry is overwritten before it is read. BT_M with a register
// length of 1 or 257 copies nothing and raises no error flag, while length word 0 does raise it.
// Result 0 is expected even with the enable off, although the relays were raised before the scan.
TEST(TableTest, WholeTables) {
  RunRegisterCases({
      {"T_SHF towards the start",
       {kOn, kPushOff, Fn(0x46, kLevel | kConst1), 9, RefR(0), RefR(3), 2, RefR(10)},
       {1, 2, 3, 0, 0, 0},
       {1, 2, 3, 2, 3, 9, 0, 0, 0, 0, 1},
       0},
      {"T_SHF towards the end, in place",
       {kOn, kPushOn, Fn(0x46, kLevel | kConst1), 9, RefR(0), RefR(0), 2, RefR(10)},
       {1, 2, 3},
       {9, 1, 2, 0, 0, 0, 0, 0, 0, 0, 3},
       0},
      {"T_SHF 32-bit",
       {kOn, kPushOff, Fn(0x47, kLevel | kConst1), 0, 9, RefR(0), RefR(0), 1, RefR(10)},
       {1, 2, 3, 4},
       {3, 4, 9, 0, 0, 0, 0, 0, 0, 0, 1, 2},
       0},
      {"T_ROT towards the end", {kOn, kPushOn, Fn(0x58), RefR(0), RefR(0), 2}, {1, 2, 3}, {3, 1, 2}, 0},
      {"T_ROT towards the start",
       {kOn, kPushOff, Fn(0x58), RefR(0), RefR(3), 2},
       {1, 2, 3},
       {1, 2, 3, 2, 3, 1},
       0},
      {"BT_M", {kOn, Fn(0xCE), RefR(0), RefR(3), 2}, {1, 2, 3}, {1, 2, 3, 1, 2, 3}, 0},
      {"BT_M register length 1",
       {kOn, Fn(0xCE), RefR(0), RefR(3), RefR(9)},
       {1, 2, 3, 0, 0, 0, 0, 0, 0, 1},
       {1, 2, 3, 0},
       0},
      {"BT_M register length 257",
       {kOn, Fn(0xCE), RefR(0), RefR(3), RefR(9)},
       {1, 2, 3, 0, 0, 0, 0, 0, 0, 257},
       {1, 2, 3, 0},
       0},
      {"BT_M 32-bit", {kOn, Fn(0xCF), RefR(0), RefR(4), 1}, {1, 2, 3, 4}, {1, 2, 3, 4, 1, 2, 3, 4}, 0},
      {"T_SWP", {kOn, Fn(0xC2), RefR(0), RefR(2), 1}, {1, 2, 3, 4}, {3, 4, 1, 2}, 0},
      {"T_FIL", {kOn, Fn(0xF8, kLevel | kConst1), 0xAB, RefR(0), 2}, {1, 2, 3, 4}, {0xAB, 0xAB, 0xAB, 4}, 0},
      {"T_FIL 32-bit", {kOn, Fn(0xF9, kLevel | kConst1), 1, 2, RefR(0), 1}, {}, {2, 1, 2, 1}, 0},
      {"T_FIL enable off", {kOff, Fn(0xF8, kLevel | kConst1), 0xAB, RefR(0), 2}, {1}, {1}, 0},
      {"BT_M length word 0 names no register",
       {kOn, Fn(0xCE), RefR(0), RefR(3), 0},
       {1},
       {1, 0, 0, 0},
       0,
       true},
  });
}

// The first list only gives the box its shape. Its constant, R90, length and R91 are replaced by
// 0x55, R20, 4 and R30. Pointer 4 then writes R24, since 20 + 4 = 24.
TEST(TableTest, EngineCompiledRegisterToTable) {
  // R->T as the engine writes it from a drawing: Rs, Td, L, Pr in display order.
  const std::vector<uint16_t> code =
      CompiledNetwork({LD(X(0)), LDP(X(1)), LDP(X(2)), Fn(0x06, kLevel | kConst1), 1, RefR(90), 1, RefR(91)},
                      {{0, 0x55}, {1, RefR(20)}, {2, 4}, {3, RefR(30)}});
  // CompiledNetwork returns no words when the engine refuses the drawing. Without this stop the
  // scans below would run a program that has no box in it.
  ASSERT_FALSE(code.empty());
  Start(Program(code));
  SetR(30, 4);
  EXPECT_EQ(ScanWithInputs({true, true, false}), 1u);
  EXPECT_EQ(R(24), 0x55) << "L is 5: entry 4 is the last";
  EXPECT_EQ(R(30), 5);
}

}  // namespace
