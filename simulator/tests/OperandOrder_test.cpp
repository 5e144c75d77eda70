// Instructions whose box shows the operands in another order than their words stand in:
// each is drawn with distinct operands, compiled by the code engine and run here, so an
// operand the engine writes to the wrong word (or with its constant flag on the wrong
// operand) shows as a wrong result. The box's operand kinds must also take a constant
// exactly where the handler reads a value, and refuse it where the handler needs a register.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "quillcore/Quillcore18.h"
#include "support/EngineNetwork.h"
#include "support/SimHarness.h"

using namespace simtest;

namespace {

// What the handler makes of an operand's word.
enum class Need {
  Register,  // a register reference only
  Value,     // a constant (by its head flag or as an immediate) or a register
  Constant,  // a constant only (a mode the head word carries)
  Either,    // the box takes a constant, though the handler reads a register (see the case)
};

struct Operand {
  int shown;  // position in the box
  uint16_t word;
  int32_t high;  // high word of a two-word operand, -1: the drawing's own
  Need need;
  const char* text;  // an operand text the box takes at this position
};

struct Reg {
  unsigned n;
  uint16_t v;
};

struct OrderCase {
  const char* name;
  int function;
  bool d32;
  std::vector<uint16_t> box;  // the box's inputs and the box as a drawing starts from
  std::vector<Operand> operands;
  std::vector<uint16_t> words;  // the words after the head, as the handler reads them
  std::vector<bool> inputs;     // X0, X1, ... (the first is the highest input)
  std::vector<Reg> before, after;
  unsigned result;
  std::vector<unsigned> bitsSet = {};  // bits of the bit area on after the scan (all others
                                       // from the first to the last of them off)
};

uint16_t Hi(float f) { return uint16_t(std::bit_cast<uint32_t>(f) >> 16); }
uint16_t Lo(float f) { return uint16_t(std::bit_cast<uint32_t>(f)); }

constexpr uint16_t kHeadD = 0x0C;  // head bits 3 and 2 (the timers' defaults)

Operand Reg16(int shown, unsigned r) { return {shown, RefR(r), -1, Need::Register, "R5"}; }
Operand Val(int shown, uint16_t word, const char* text) { return {shown, word, -1, Need::Value, text}; }
Operand Val32(int shown, uint32_t v, const char* text) {
  return {shown, uint16_t(v), int32_t(v >> 16), Need::Value, text};
}
// A value operand drawn as the register R<r>.
Operand ValReg(int shown, unsigned r) { return {shown, RefR(r), -1, Need::Value, "1234"}; }

const uint16_t X0 = LD(X(0)), X1 = LDP(X(1)), X2 = LDP(X(2));

// clang-format off
const std::vector<OrderCase> kCases = {
  // UDCTR shows CV, PV; the preset comes first.
  {"UDCTR", 7, false, {X0, X1, X2, Fn(0x00, kConst1), 5, RefR(90)},
   {Reg16(0, 20), Val(1, 5, "5")}, {5, RefR(20)}, {true, true, false}, {{20, 4}}, {{20, 5}}, 1},
  {"UDCTR 32-bit", 7, true, {X0, X1, X2, Fn(0x01, kConst1 | kConst2), 0, 5, RefR(90)},
   {Reg16(0, 20), Val32(1, 0x00010005, "65541")}, {1, 5, RefR(20)}, {true, true, false},
   {{20, 4}, {21, 1}}, {{20, 5}, {21, 1}}, 1},
  // SUM and MEAN show S, N, D; N comes first.
  {"SUM", 24, false, {X0, Fn(0xC0, kLevel | kConst1), 3, RefR(90), RefR(91)},
   {Reg16(0, 20), Val(1, 3, "3"), Reg16(2, 30)}, {3, RefR(20), RefR(30)}, {true},
   {{20, 1}, {21, 2}, {22, 3}}, {{30, 6}}, 0},
  {"SUM 32-bit", 24, true, {X0, Fn(0xC1, kLevel | kConst1), 3, RefR(90), RefR(91)},
   {Reg16(0, 20), Val(1, 3, "3"), Reg16(2, 30)}, {3, RefR(20), RefR(30)}, {true},
   {{20, 1}, {21, 0}, {22, 2}, {23, 0}, {24, 0}, {25, 1}}, {{30, 3}, {31, 1}}, 0},
  {"MEAN", 25, false, {X0, Fn(0xE2, kLevel | kConst1), 1, RefR(90), RefR(91)},
   {Reg16(0, 20), Val(1, 1, "2"), Reg16(2, 30)}, {1, RefR(20), RefR(30)}, {true},
   {{20, 4}, {21, 8}}, {{30, 6}}, 0},
  {"MEAN 32-bit", 25, true, {X0, Fn(0xE3, kLevel | kConst1), 1, RefR(90), RefR(91)},
   {Reg16(0, 20), Val(1, 1, "2"), Reg16(2, 30)}, {1, RefR(20), RefR(30)}, {true},
   {{20, 4}, {21, 0}, {22, 8}, {23, 0}}, {{30, 6}, {31, 0}}, 0},
  // CRC16 shows the mode (a head bit), S, N, D; N comes first.
  {"CRC16", 31, false, {X0, Fn(0x75, kLevel | kConst1), 2, RefR(90), RefR(91)},
   {{0, 0, -1, Need::Constant, "0"}, Reg16(1, 20), Val(2, 2, "2"), Reg16(3, 30)},
   {2, RefR(20), RefR(30)}, {true}, {{20, 1}, {21, 2}}, {{30, 0x81}, {31, 0xE1}}, 0},
  // ZNCMP and FZCP show S, Su, Sl; the limits come first, two words each when 32-bit.
  {"ZNCMP", 37, false, {X0, Fn(0xDA, kLevel | kConst1 | kConst2), 10, 0, RefR(90)},
   {Reg16(0, 20), Val(1, 10, "10"), Val(2, 2, "2")}, {10, 2, RefR(20)}, {true}, {{20, 11}}, {}, 2},
  {"ZNCMP 32-bit", 37, true, {X0, Fn(0xDB, kLevel | kConst1 | kConst2), 0, 0, 10, 0, 2, RefR(90)},
   {Reg16(0, 20), Val32(1, 0x00010000, "65536"), Val32(2, 0xFFFFFFFF, "-1")},
   {0x00F0, 1, 0, 0xFFFF, 0xFFFF, RefR(20)}, {true}, {{20, 1}, {21, 1}}, {}, 2},
  {"FZCP", 207, false, {X0, Fn(0x7F, kLevel | kConst1 | kConst2), 7, Hi(9), Lo(9), Hi(8), Lo(8), RefR(90)},
   {Reg16(0, 20), {1, Lo(2.0f), Hi(2.0f), Need::Value, "2.0"}, {2, Lo(1.0f), Hi(1.0f), Need::Value, "1.0"}},
   {7, Hi(2.0f), Lo(2.0f), Hi(1.0f), Lo(1.0f), RefR(20)}, {true},
   {{20, Lo(3.0f)}, {21, Hi(3.0f)}}, {}, 2},
  // BITWR, SHFL, SHFR, ROTL, ROTR and Z-WR show D, N; N comes first.
  {"BITWR", 41, false, {X0, X1, Fn(0x44, kLevel | kConst1), 3, RefR(90)},
   {Reg16(0, 20), Val(1, 3, "3")}, {3, RefR(20)}, {true, true}, {{20, 0}}, {{20, 8}}, 0},
  {"BITWR 32-bit", 41, true, {X0, X1, Fn(0x45, kLevel | kConst1), 3, RefR(90)},
   {Reg16(0, 20), Val(1, 20, "20")}, {20, RefR(20)}, {true, true}, {{20, 0}, {21, 0}}, {{20, 0}, {21, 0x10}}, 0},
  {"SHFL", 51, false, {X0, X1, Fn(0x50, kLevel | kConst1), 1, RefR(90)},
   {Reg16(0, 20), Val(1, 1, "1")}, {1, RefR(20)}, {true, true}, {{20, 0x8001}}, {{20, 0x0003}}, 1},
  {"SHFL 32-bit", 51, true, {X0, X1, Fn(0x51, kLevel | kConst1), 1, RefR(90)},
   {Reg16(0, 20), Val(1, 4, "4")}, {4, RefR(20)}, {true, true},
   {{20, 0x0001}, {21, 0x1000}}, {{20, 0x001F}, {21, 0}}, 1},
  {"SHFR", 52, false, {X0, X1, Fn(0x52, kLevel | kConst1), 1, RefR(90)},
   {Reg16(0, 20), Val(1, 1, "1")}, {1, RefR(20)}, {true, false}, {{20, 0x8001}}, {{20, 0x4000}}, 1},
  {"SHFR 32-bit", 52, true, {X0, X1, Fn(0x53, kLevel | kConst1), 1, RefR(90)},
   {Reg16(0, 20), Val(1, 4, "4")}, {4, RefR(20)}, {true, false}, {{20, 0x0018}, {21, 0}}, {{20, 1}, {21, 0}}, 1},
  {"ROTL", 53, false, {X0, Fn(0xA2, kLevel | kConst1), 1, RefR(90)},
   {Reg16(0, 20), Val(1, 4, "4")}, {4, RefR(20)}, {true}, {{20, 0x1234}}, {{20, 0x2341}}, 1},
  {"ROTL 32-bit", 53, true, {X0, Fn(0xA3, kLevel | kConst1), 1, RefR(90)},
   {Reg16(0, 20), Val(1, 8, "8")}, {8, RefR(20)}, {true}, {{20, 0x5678}, {21, 0x1234}},
   {{20, 0x7812}, {21, 0x3456}}, 0},
  {"ROTR", 54, false, {X0, Fn(0xAA, kLevel | kConst1), 1, RefR(90)},
   {Reg16(0, 20), Val(1, 4, "4")}, {4, RefR(20)}, {true}, {{20, 0x1234}}, {{20, 0x4123}}, 0},
  {"ROTR 32-bit", 54, true, {X0, Fn(0xAB, kLevel | kConst1), 1, RefR(90)},
   {Reg16(0, 20), Val(1, 8, "8")}, {8, RefR(20)}, {true}, {{20, 0x5678}, {21, 0x1234}},
   {{20, 0x3456}, {21, 0x7812}}, 0},
  // BITMV, NBMV and BYMV show S, Ns, D, Nd; D comes second.
  {"BITMV", 42, false, {X0, Fn(0xB0, kLevel), RefR(90), RefR(91), 0, 0},
   {ValReg(0, 20), Val(1, 3, "3"), Reg16(2, 30), Val(3, 5, "5")}, {RefR(20), RefR(30), 3, 5}, {true},
   {{20, 0x0008}, {30, 0}}, {{30, 0x0020}}, 0},
  {"BITMV 32-bit", 42, true, {X0, Fn(0xB1, kLevel), 0, RefR(90), RefR(91), 0, 0},
   {ValReg(0, 20), Val(1, 3, "3"), Reg16(2, 30), Val(3, 20, "20")}, {0, RefR(20), RefR(30), 3, 20}, {true},
   {{20, 0x0008}, {21, 0}, {30, 0}, {31, 0}}, {{30, 0}, {31, 0x0010}}, 0},
  {"NBMV", 43, false, {X0, Fn(0xB2, kLevel), RefR(90), RefR(91), 0, 0},
   {ValReg(0, 20), Val(1, 3, "3"), Reg16(2, 30), Val(3, 0, "0")}, {RefR(20), RefR(30), 3, 0}, {true},
   {{20, 0x1234}, {30, 0xFFFF}}, {{30, 0xFFF1}}, 0},
  {"NBMV 32-bit", 43, true, {X0, Fn(0xB3, kLevel), 0, RefR(90), RefR(91), 0, 0},
   {ValReg(0, 20), Val(1, 7, "7"), Reg16(2, 30), Val(3, 1, "1")}, {0, RefR(20), RefR(30), 7, 1}, {true},
   {{20, 0}, {21, 0x5000}, {30, 0}, {31, 0}}, {{30, 0x0050}, {31, 0}}, 0},
  {"BYMV", 44, false, {X0, Fn(0xB4, kLevel), RefR(90), RefR(91), 0, 0},
   {ValReg(0, 20), Val(1, 1, "1"), Reg16(2, 30), Val(3, 0, "0")}, {RefR(20), RefR(30), 1, 0}, {true},
   {{20, 0x1234}, {30, 0xFFFF}}, {{30, 0xFF12}}, 0},
  {"BYMV 32-bit", 44, true, {X0, Fn(0xB5, kLevel), 0, RefR(90), RefR(91), 0, 0},
   {ValReg(0, 20), Val(1, 3, "3"), Reg16(2, 30), Val(3, 1, "1")}, {0, RefR(20), RefR(30), 3, 1}, {true},
   {{20, 0}, {21, 0xAB00}, {30, 0}, {31, 0}}, {{30, 0xAB00}, {31, 0}}, 0},
  // UNIT, BUNIT, BDIST, ->HEX and ->ASCII show S, N, D; N comes first.
  {"UNIT", 47, false, {X0, Fn(0xBC, kLevel | kConst1), 2, RefR(90), RefR(91)},
   {Reg16(0, 20), Val(1, 2, "2"), Reg16(2, 30)}, {2, RefR(20), RefR(30)}, {true},
   {{20, 0x15}, {21, 0xF7}}, {{30, 0x75}}, 0},
  {"BUNIT", 49, false, {X0, Fn(0x77, kLevel | kConst1), 3, RefR(90), RefR(91)},
   {Reg16(0, 20), Val(1, 3, "3"), Reg16(2, 30)}, {3, RefR(20), RefR(30)}, {true},
   {{20, 0x0141}, {21, 0x0142}, {22, 0x0143}}, {{30, 0x4142}, {31, 0x4300}}, 0},
  {"BDIST", 50, false, {X0, Fn(0x78, kLevel | kConst1), 3, RefR(90), RefR(91)},
   {Reg16(0, 20), Val(1, 3, "3"), Reg16(2, 30)}, {3, RefR(20), RefR(30)}, {true},
   {{20, 0x4142}, {21, 0x4344}}, {{30, 0x41}, {31, 0x42}, {32, 0x43}}, 0},
  {"->HEX", 63, false, {X0, Fn(0xBF, kLevel | kConst1), 4, RefR(90), RefR(91)},
   {Reg16(0, 20), Val(1, 4, "4"), Reg16(2, 30)}, {4, RefR(20), RefR(30)}, {true},
   {{20, '1'}, {21, '2'}, {22, 'A'}, {23, 'F'}}, {{30, 0x12AF}}, 0},
  {"->ASCII", 64, false, {X0, Fn(0xA9, kLevel | kConst1), 4, RefR(90), RefR(91)},
   {Reg16(0, 20), Val(1, 4, "4"), Reg16(2, 30)}, {4, RefR(20), RefR(30)}, {true},
   {{20, 0x12AF}}, {{30, '1'}, {31, '2'}, {32, 'A'}, {33, 'F'}}, 0},
  // DECOD and ENCOD show S, Ns, Nl, D; D comes second. DECOD's box takes a constant S,
  // which the handler reads as a register reference.
  {"DECOD", 57, false, {X0, Fn(0xA8, kLevel), RefR(90), RefR(91), 0, 1},
   {{0, RefR(20), -1, Need::Either, "R5"}, Val(1, 4, "4"), Val(2, 2, "2"), Reg16(3, 30)},
   {RefR(20), RefR(30), 4, 2}, {true}, {{20, 0x0030}, {30, 0xFFFF}}, {{30, 0x0008}}, 0},
  {"ENCOD", 58, false, {X0, X1, Fn(0x4D, kLevel), RefR(90), RefR(91), 0, 1},
   {Reg16(0, 20), Val(1, 0, "0"), Val(2, 15, "16"), Reg16(3, 30)}, {RefR(20), RefR(30), 0, 15},
   {true, true}, {{20, 0x0011}, {30, 0xFFFF}}, {{30, 5}}, 0},
  // ->7SG shows S, N, D; D comes second.
  {"->7SG", 59, false, {X0, Fn(0xE6, kLevel), RefR(90), RefR(91), 0},
   {ValReg(0, 20), Val(1, 1, "1"), Reg16(2, 30)}, {RefR(20), RefR(30), 1}, {true},
   {{20, 0x0012}}, {{30, 0x306D}}, 0},
  // Z-WR shows D, N; N comes first. D is a register when its head flag is set.
  {"Z-WR registers", 114, false, {X0, X1, Fn(0x5C, kLevel | kConst1 | kConst2), 2, RefR(90)},
   {Reg16(0, 20), Val(1, 2, "2")}, {2, RefR(20)}, {true, true}, {{20, 0}, {21, 0}, {22, 0}},
   {{20, 0xFFFF}, {21, 0xFFFF}, {22, 0}}, 0},
  {"Z-WR bits", 114, false, {X0, X1, Fn(0x5C, kLevel | kConst1), 2, M(90)},
   {{0, M(100), -1, Need::Register, "M100"}, Val(1, 2, "2")}, {2, M(100)}, {true, true}, {}, {}, 0,
   {M(100), M(101)}},
  // The register timers show CV, PV; the preset comes first.
  {"T.01S", 87, false, {X0, X1, Fn(0x41, kHeadD | kConst1), 3, RefR(90)},
   {Reg16(0, 20), Val(1, 3, "3")}, {3, RefR(20)}, {true, true}, {{20, 0}}, {{20, 3}}, 1},
  {"T.1S", 88, false, {X0, X1, Fn(0x42, kHeadD | kConst1), 3, RefR(90)},
   {Reg16(0, 20), Val(1, 3, "3")}, {3, RefR(20)}, {true, true}, {{20, 0}}, {{20, 3}}, 1},
  {"T1S", 89, false, {X0, X1, Fn(0x43, kHeadD | kConst1), 3, RefR(90)},
   {Reg16(0, 20), Val(1, 3, "3")}, {3, RefR(20)}, {true, true}, {{20, 0}}, {{20, 3}}, 1},
  {"T.01S 32-bit", 87, true, {X0, X1, Fn(0x41, kHeadD | kConst1 | kConst2), 0, 3, RefR(90)},
   {Reg16(0, 20), Val32(1, 3, "3")}, {0, 3, RefR(20)}, {true, true}, {{20, 0}, {21, 0}}, {{20, 3}, {21, 0}}, 1},
  // RAMP shows Tn, PV, Sl, Su, D; PV comes first, behind the option word.
  {"RAMP", 95, false, {X0, X1, X2, Fn(0x16, 0x08 | kConst1 | kConst2), 1, 50, RefT(90), 100, 200, RefR(90)},
   {{0, RefT(5), -1, Need::Register, "T5"}, Val(1, 50, "50"), Val(2, 100, "100"), Val(3, 200, "200"),
    Reg16(4, 30)},
   {0x0001, 50, RefT(5), 100, 200, RefR(30)}, {true, false, true}, {{30, 0}, {31, 0}}, {{30, 100}, {31, 1}}, 0},
};
// clang-format on

// The compiled instruction's head: the first word of a function instruction.
size_t HeadOf(const std::vector<uint16_t>& code) {
  for (size_t i = 0; i < code.size(); ++i)
    if ((code[i] & 0xF000) == 0xF000) return i;
  return code.size();
}

class OperandOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(OperandOrder, EachOperandStandsWhereTheHandlerReadsIt) {
  const OrderCase& c = GetParam();
  std::vector<BoxOperand> drawn;
  for (const Operand& o : c.operands) drawn.push_back({o.shown, o.word, o.high});
  const std::vector<uint16_t> code = CompiledNetwork(c.box, drawn);
  ASSERT_FALSE(code.empty());
  const size_t head = HeadOf(code);
  ASSERT_LT(head + c.words.size(), code.size() + 1);
  EXPECT_EQ((code[head] & 0x03FF), (c.box[HeadOf(c.box)] & 0x03FF)) << "code byte and constant flags";
  EXPECT_EQ(
      std::vector<uint16_t>(code.begin() + long(head) + 1, code.begin() + long(head + 1 + c.words.size())),
      c.words);

  Start(Program(code));
  for (const Reg& r : c.before) SetR(r.n, r.v);
  for (size_t i = 0; i < c.inputs.size(); ++i) SetBit(X(unsigned(i)), c.inputs[i]);
  SetBit(M(1969), false);
  Image()[0x1FF] |= 0xF0;
  TimedScan(30, 300, 3000);  // three ticks of each time base
  for (const Reg& r : c.after) EXPECT_EQ(R(r.n), r.v) << "R" << r.n;
  if (!c.bitsSet.empty()) {
    for (unsigned b = c.bitsSet.front() - 1; b <= c.bitsSet.back() + 1; ++b)
      EXPECT_EQ(Bit(b), std::count(c.bitsSet.begin(), c.bitsSet.end(), b) == 1) << "bit " << b;
  }
  EXPECT_EQ(ResultBits(), c.result);
  EXPECT_FALSE(Bit(M(1969))) << "operand error flag";
}

// A constant is refused with "wrong class" where the handler needs a register, and taken
// where it reads a value; a register is taken everywhere.
TEST_P(OperandOrder, BoxTakesAConstantWhereTheHandlerReadsAValue) {
  const OrderCase& c = GetParam();
  SetLadSysPara(0, 5, kEngineOs, 0);
  for (const Operand& o : c.operands) {
    SCOPED_TRACE("operand " + std::to_string(o.shown));
    EXPECT_EQ(CheckFunParaCR(o.text, 0, c.d32, c.function, uint8_t(o.shown), 0, 0), 0) << o.text;
    const int32_t constant = CheckFunParaCR("5", 0, c.d32, c.function, uint8_t(o.shown), 0, 0);
    const int32_t reg = CheckFunParaCR("R5", 0, c.d32, c.function, uint8_t(o.shown), 0, 0);
    if (o.need == Need::Register) {
      EXPECT_EQ(constant, 606);
    } else if (o.need == Need::Value) {
      EXPECT_EQ(reg, 0);
    } else if (o.need == Need::Constant) {
      EXPECT_EQ(reg, 606);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Instructions, OperandOrder, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name;
  for (char ch : std::string(info.param.name))
    name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
});

}  // namespace
