// LCNV linear formulas, MLC interpolation through a table of points and BKCMP ranges.

#include <gtest/gtest.h>

#include <vector>

#include "support/EngineNetwork.h"
#include "support/SimHarness.h"

using namespace simtest;
using namespace simvane;

namespace {

// LCNV: mode, S R0-R1, Ts R10-, D R20-R21, L constant 2.
Program Lcnv(uint16_t mode, uint16_t count = 2) {
  // The count word is L itself, unlike the literal lengths of BKCMP, which hold L - 1.
  return {kOn, Fn(0x7C, kLevel | kConst1), mode, RefR(0), RefR(10), RefR(20), count};
}

// Registers not named are 0, in the expected list too, so a case must repeat its inputs there.
// Register numbers must stay below 24, the size of the vector.
std::vector<uint16_t> Registers(std::initializer_list<std::pair<unsigned, uint16_t>> values) {
  std::vector<uint16_t> r(24, 0);
  for (const auto& [n, v] : values) r[n] = v;
  return r;
}

// Modes 0 and 1 take x1, x2, y1, y2 and give y1 + (S - x1) x (y2 - y1) / (x2 - x1): 25 x 1000 /
// 100 = 250. Mode 0 shares one set among the entries, mode 1 reads the next four registers for
// each.
TEST(ScalingTest, LinearConversion) {
  constexpr uint16_t kKeep = 0x5555;
  // Modes 2 and 3 take a, b, c and give S x a / b + c: 100 x 3 / 2 - 10 = 140. Mode 3 moves on
  // three registers per entry, so its second result is 10 x 3 / 1 + 5 = 35. Where an entry cannot
  // be converted, its D keeps the marker and the result bits stay 0.
  RunRegisterCases({
      {"mode 0", Lcnv(0),
       Registers({{0, 25}, {1, Neg(-10)}, {11, 100}, {13, 1000}, {20, kKeep}, {21, kKeep}}),
       Registers({{0, 25}, {1, Neg(-10)}, {11, 100}, {13, 1000}, {20, 250}, {21, Neg(-100)}}), 0},
      {"mode 0 with x1 = x2 leaves D", Lcnv(0),
       Registers({{0, 25}, {10, 5}, {11, 5}, {13, 1000}, {20, kKeep}}),
       Registers({{0, 25}, {10, 5}, {11, 5}, {13, 1000}, {20, kKeep}, {21, 0}}), 0},
      {"mode 1: a parameter set per entry", Lcnv(1),
       Registers({{0, 1}, {1, 1}, {11, 2}, {13, 20}, {15, 4}, {17, 40}}),
       Registers({{0, 1}, {1, 1}, {11, 2}, {13, 20}, {15, 4}, {17, 40}, {20, 10}, {21, 10}}), 0},
      {"mode 2", Lcnv(2), Registers({{0, 100}, {1, 0xFFFF}, {10, 3}, {11, 2}, {12, Neg(-10)}, {21, kKeep}}),
       Registers({{0, 100}, {1, 0xFFFF}, {10, 3}, {11, 2}, {12, Neg(-10)}, {20, 140}, {21, kKeep}}), 0},
      {"mode 2 keeps a negative result", Lcnv(2), Registers({{0, 1}, {10, 1}, {11, 1}, {12, Neg(-10)}}),
       Registers({{0, 1}, {10, 1}, {11, 1}, {12, Neg(-10)}, {20, Neg(-9)}, {21, Neg(-10)}}), 0},
      {"mode 2 with b = 0 leaves D", Lcnv(2), Registers({{0, 1}, {10, 1}, {20, kKeep}, {21, kKeep}}),
       Registers({{0, 1}, {10, 1}, {20, kKeep}, {21, kKeep}}), 0},
      {"mode 3: a parameter set per entry", Lcnv(3),
       Registers({{0, 10}, {1, 10}, {10, 2}, {11, 1}, {13, 3}, {14, 1}, {15, 5}}),
       Registers({{0, 10}, {1, 10}, {10, 2}, {11, 1}, {13, 3}, {14, 1}, {15, 5}, {20, 20}, {21, 35}}), 0},
      {"mode 4 does nothing", Lcnv(4), Registers({{20, kKeep}}), Registers({{20, kKeep}}), 0},
      {"L = 65 does nothing", Lcnv(0, 65), Registers({{0, 25}, {11, 100}, {13, 1000}, {20, kKeep}}),
       Registers({{0, 25}, {11, 100}, {13, 1000}, {20, kKeep}}), 0},
  });
}

// MLC: Rs R0-R1, N 2, Tx R10-R12, Ty R13-R15, P 3, D R20-R21; inputs EN, X/Y (X0).
Program Mlc() {
  // N and P are plain counts. X0 chooses the direction, off for x to y and on for y to x.
  return {kOn, LDP(X(0)), Fn(0x5E, kLevel | kConst1 | kConst2), RefR(0), 2, RefR(10), RefR(13), 3, RefR(20)};
}

// A value between two points is interpolated on that segment: 15 gives 100 + 5 x 300 / 10 = 250.
// Outside the table the nearest end segment is extended, so 25 gives 100 + 15 x 300 / 10 = 550;
// OVR is raised, but D is still written.
TEST(ScalingTest, InterpolationThroughPoints) {
  struct Case {
    const char* name;
    std::vector<int> tx, ty;
    bool yToX;
    int in0, in1;
    int out0, out1;
    unsigned result;
  };
  // One entry outside is enough for OVR, while a value equal to an end point, such as 20, counts
  // as inside. Falling tables work the same way: 30 gives 400 + 10 x 30 = 700.
  const Case cases[] = {
      {"inside", {0, 10, 20}, {0, 100, 400}, false, 15, 5, 250, 50, 0},
      {"past the last point: OVR", {0, 10, 20}, {0, 100, 400}, false, 25, 20, 550, 400, 1},
      {"below the first point: OVR", {0, 10, 20}, {0, 100, 400}, false, -5, 0, -50, 0, 1},
      {"y to x", {0, 10, 20}, {0, 100, 400}, true, 250, 100, 15, 10, 0},
      {"a falling table", {20, 10, 0}, {400, 100, 0}, false, 15, 0, 250, 0, 0},
      {"a falling table, outside", {20, 10, 0}, {400, 100, 0}, false, 30, -10, 700, -100, 1},
      {"a flat segment", {0, 10, 20}, {7, 7, 9}, false, 5, 15, 7, 8, 0},
  };
  for (const Case& c : cases) {
    Start(Mlc());
    for (unsigned i = 0; i < 3; ++i) {
      // Despite its name, Neg keeps the sign of its argument and only makes it a register word, so
      // it serves positive points as well.
      SetR(10 + i, Neg(c.tx[i]));
      SetR(13 + i, Neg(c.ty[i]));
    }
    SetR(0, Neg(c.in0));
    SetR(1, Neg(c.in1));
    SetBit(X(0), c.yToX);
    Scan();
    EXPECT_EQ(R(20), Neg(c.out0)) << c.name;
    EXPECT_EQ(R(21), Neg(c.out1)) << c.name;
    EXPECT_EQ(ResultBits(), c.result) << c.name;
  }
  // No entries, or a single point that forms no segment, still ends with result 0. Only the
  // disabled function leaves the preset 0xF.
  RunRegisterCases({
      {"N = 0",
       {kOn, kPushOff, Fn(0x5E, kLevel | kConst1 | kConst2), RefR(0), 0, RefR(10), RefR(13), 3, RefR(20)},
       {},
       {},
       0},
      {"P = 1",
       {kOn, kPushOff, Fn(0x5E, kLevel | kConst1 | kConst2), RefR(0), 1, RefR(10), RefR(13), 1, RefR(20)},
       {},
       {},
       0},
      {"enable off",
       {kOff, kPushOff, Fn(0x5E, kLevel | kConst1 | kConst2), RefR(0), 1, RefR(10), RefR(13), 3, RefR(20)},
       {},
       {},
       0xF},
  });
}

TEST(ScalingTest, BlockCompare) {
  // Rs, the range table R10-, L, result bits from M0.
  struct Case {
    const char* name;
    Program program;
    std::vector<int> ranges;
    bool wrap;
    std::vector<bool> bits;
    unsigned result;
  };
  // With these options Rs and a literal L are constants, and the L word holds L - 1: 1 compares
  // two pairs. The 32-bit row marks its Rs with kConst2 instead.
  const uint8_t consts = kLevel | kConst1;
  // Both ends of a range belong to it, so 20 is inside 10-20. With M1975 on, the inverted pair 20,
  // 10 means 20 and above or 10 and below, which takes in 25; with it off, the pair matches
  // nothing and raises result bit 0. 32-bit limits have their low word first: 0, 1 is 65536.
  const Case cases[] = {
      {"upper end inside",
       {kOn, Fn(0xD8, consts), 20, RefR(10), 1, M(0)},
       {10, 20, 30, 40},
       false,
       {true, false},
       0},
      {"inverted pair wraps with M1975",
       {kOn, Fn(0xD8, consts), 25, RefR(10), 0, M(0)},
       {20, 10},
       true,
       {true},
       0},
      {"inverted pair without M1975",
       {kOn, Fn(0xD8, consts), 25, RefR(10), 1, M(0)},
       {20, 10, 0, 30},
       false,
       {false, true},
       1},
      {"signed", {kOn, Fn(0xD8, consts), Neg(-5), RefR(10), 0, M(0)}, {-10, -1}, false, {true}, 0},
      {"32-bit, Rs constant with 0x0200",
       {kOn, Fn(0xD9, kLevel | kConst2), 0x0001, 0x0000, RefR(10), 0, M(0)},
       {0, 1, 0, 2},
       false,
       {true},
       0},
      {"length from a V-indexed register",
       {kOn, Fn(0xD8, consts), 15, RefR(10), uint16_t(0x8000 | RefR(5)), M(0)},
       {0, 9, 10, 20},
       false,
       {false, true},
       0},
  };
  for (const Case& c : cases) {
    Start(c.program);
    for (size_t i = 0; i < c.ranges.size(); ++i) SetR(10 + unsigned(i), Neg(c.ranges[i]));
    // Used only by the row that takes its length from R5. A register holds L itself, so 2 means
    // two pairs.
    SetR(5, 2);
    SetBit(M(1975), c.wrap);
    // Each result bit starts as the opposite of what is expected, so a compare that skips writing
    // a false bit fails as well.
    for (unsigned b = 0; b < c.bits.size(); ++b) SetBit(M(b), !c.bits[b]);
    Scan();
    for (unsigned b = 0; b < c.bits.size(); ++b) EXPECT_EQ(Bit(M(b)), c.bits[b]) << c.name << " M" << b;
    EXPECT_EQ(ResultBits(), c.result) << c.name;
  }
  // A register length of 0 compares nothing and gives result 0. In the second row two pairs need
  // bits 4095 and 4096, one more than the bit area has.
  RunRegisterCases({
      {"L of 0 from a register", {kOn, Fn(0xD8, consts), 1, RefR(10), RefR(0), M(0)}, {0}, {0}, 0},
      {"result bits past the bit area", {kOn, Fn(0xD8, consts), 1, RefR(10), 1, 4095}, {}, {}, 0xF, true},
  });
}

TEST(ScalingTest, EngineCompiledInterpolation) {
  // MLC as the engine writes it from a drawing: Rs, N, Tx, Ty, P, D in display order.
  const std::vector<uint16_t> code =
      CompiledNetwork({LD(X(0)), LDP(X(1)), Fn(0x5E, kLevel | kConst1 | kConst2), RefR(90), 1, RefR(91),
                       RefR(92), 2, RefR(93)},
                      {{0, RefR(0)}, {1, 1}, {2, RefR(10)}, {3, RefR(20)}, {4, 3}, {5, RefR(30)}});
  ASSERT_FALSE(code.empty());
  Start(Program(code));
  const int tx[] = {0, 10, 20}, ty[] = {0, 100, 400};
  for (unsigned i = 0; i < 3; ++i) {
    SetR(10 + i, Neg(tx[i]));
    SetR(20 + i, Neg(ty[i]));
  }
  SetR(0, 15);
  SetBit(X(0), true);
  Scan();
  // This also proves that P arrived as 3. With the 2 from the instruction list, 15 would lie past
  // the last point and give 150 with OVR.
  EXPECT_EQ(R(30), 250);
  EXPECT_EQ(ResultBits(), 0u);
}

}  // namespace
