// Number-code conversions: BCD, Gray code, decoders and encoders, seven-segment
// patterns, hexadecimal text and time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/EngineNetwork.h"
#include "support/SimHarness.h"

using namespace simtest;
using namespace simvane;

namespace {

// Conversion instructions are run on constants and registers, and their registers, result bits and
// error flag are compared with worked values. Most tests hand a table to RunRegisterCases, whose
// rows give the program, the registers from R0 before and after, the result bits and an optional
// mark for a refused operand. Input that cannot be converted is expected to leave the destination
// as it was, so those rows start it with a recognisable value. Two tests load programs themselves,
// to check that instructions of different length follow each other correctly and that code written
// by the engine runs.
constexpr uint16_t kBadRef = 0xC100;  // Z-indexed R3840: always refused
constexpr uint8_t kConsts = kLevel | kConst1 | kConst2;

// Puts one character in each register, without a terminator. The braces choose the iterator-range
// constructor, since string iterators cannot become uint16_t elements.
std::vector<uint16_t> Characters(const std::string& text) { return {text.begin(), text.end()}; }

TEST(ConversionTest, BcdAndBinary) {
  // The limits are four digits, or eight in the 32-bit form: 9999 fits, 10000 gives 1. The source
  // is unsigned, so -1 counts as 65535 and is too large. In the other direction every digit must
  // be 0 to 9; the 32-bit row has its only bad digit, A, at the very top. A 32-bit constant stands
  // high word first, while a register source follows an unused word.
  RunRegisterCases({
      {"->BCD 1234", {kOn, Fn(0xA6, kConsts), 1234, RefR(0)}, {}, {0x1234}, 0},
      {"->BCD 9999", {kOn, Fn(0xA6, kConsts), 9999, RefR(0)}, {}, {0x9999}, 0},
      {"->BCD 10000", {kOn, Fn(0xA6, kConsts), 10000, RefR(0)}, {7}, {7}, 1},
      {"->BCD of -1 (unsigned 65535)", {kOn, Fn(0xA6), RefR(1), RefR(0)}, {7, 0xFFFF}, {7, 0xFFFF}, 1},
      {"->BCD 32-bit 12345678", {kOn, Fn(0xA7, kConsts), 0x00BC, 0x614E, RefR(0)}, {}, {0x5678, 0x1234}, 0},
      {"->BCD 32-bit 100000000", {kOn, Fn(0xA7, kConsts), 0x05F5, 0xE100, RefR(0)}, {7, 7}, {7, 7}, 1},
      {"->BCD enable off", {kOff, Fn(0xA6, kConsts), 1, RefR(0)}, {7}, {7}, 0xF},
      {"->BIN 0x1234", {kOn, Fn(0xA4, kConsts), 0x1234, RefR(0)}, {}, {1234}, 0},
      {"->BIN 0x12A4", {kOn, Fn(0xA4, kConsts), 0x12A4, RefR(0)}, {7}, {7}, 1},
      {"->BIN 32-bit register",
       {kOn, Fn(0xA5), 0, RefR(2), RefR(0)},
       {0, 0, 0x9999, 0x9999},
       {0xE0FF, 0x05F5, 0x9999, 0x9999},
       0},
      {"->BIN 32-bit checks every digit",
       {kOn, Fn(0xA5), 0, RefR(2), RefR(0)},
       {7, 7, 0x0000, 0xA000},
       {7, 7, 0x0000, 0xA000},
       1},
      {"->BIN refused destination", {kOn, Fn(0xA4, kConsts), 0x1234, kBadRef}, {}, {}, 0xF, true},
  });
}

// B->G is the value XOR itself shifted right by one: 7 XOR 3 = 4. G->B folds each bit into all
// those below it, so 0x8000 becomes 0xFFFF. In this pair kConst2 chooses the 32-bit form and says
// nothing about a second source.
TEST(ConversionTest, GrayCode) {
  // One code each; head flag 0x0200 selects the 32-bit form, 8 bytes instead of 6. The
  // OUT after each shows that the next instruction was found.
  RunRegisterCases({
      {"B->G 7", {kOn, Fn(0x7A, kLevel | kConst1), 7, RefR(0), OUT(Y(0))}, {}, {4}, 0},
      {"G->B 4", {kOn, Fn(0x79, kLevel | kConst1), 4, RefR(0), OUT(Y(0))}, {}, {7}, 0},
      {"G->B 0x8000", {kOn, Fn(0x79), RefR(1), RefR(0), OUT(Y(0))}, {0, 0x8000}, {0xFFFF, 0x8000}, 0},
      {"B->G 32-bit", {kOn, Fn(0x7A, kConsts), 0x8000, 0x0000, RefR(0), OUT(Y(0))}, {}, {0x0000, 0xC000}, 0},
      {"G->B 32-bit", {kOn, Fn(0x79, kConsts), 0xC000, 0x0000, RefR(0), OUT(Y(0))}, {}, {0x0000, 0x8000}, 0},
      {"G->B 32-bit register",
       {kOn, Fn(0x79, kLevel | kConst2), 0, RefR(2), RefR(0), OUT(Y(0))},
       {0, 0, 0x0001, 0x0001},
       {0xFFFE, 0x0001, 0x0001, 0x0001},
       0},
      {"B->G enable off", {kOff, Fn(0x7A, kLevel | kConst1), 7, RefR(0), OUT(Y(0))}, {9}, {9}, 0},
  });
  // Both lengths stand in one program. If the 16-bit or the 32-bit form were measured wrongly, the
  // contact and OUT behind it would be misread and Y0 or Y1 would stay off.
  Start({kOn, Fn(0x7A, kLevel | kConst1), 7, RefR(0), kOn, OUT(Y(0)), kOn, Fn(0x79, kConsts), 0, 4, RefR(1),
         kOn, OUT(Y(1))});
  Scan();
  EXPECT_TRUE(Bit(Y(0)));
  EXPECT_TRUE(Bit(Y(1)));
  EXPECT_EQ(R(0), 4);
  EXPECT_EQ(R(1), 7);
}

TEST(ConversionTest, DecodeAndEncode) {
  // Eight selected bits can name 256 positions, which fill sixteen registers. All of them start at
  // 0xFFFF to show that the instruction clears the whole span, not just the register that gets the
  // bit.
  std::vector<uint16_t> sixteenOnes(16, 0xFFFF), decoded8(16, 0);
  sixteenOnes.insert(sixteenOnes.begin(), 0x00A3);  // R0 = S, R1-R16 = D
  decoded8.insert(decoded8.begin(), 0x00A3);
  // 0xA3 is 163, that is bit 3 of the eleventh destination register; the extra 1 skips the source
  // in R0.
  decoded8[1 + 0xA3 / 16] = uint16_t(1u << (0xA3 % 16));
  // DECOD reads Nl bits from bit Ns and may run on into the next register: from bit 14, the bits
  // 1, 1, 0, 1 give 11, so 0x0800. ENCOD takes an immediate length less one, so 15 means sixteen
  // bits, but a register holds the length itself. INB off gives the offset of the lowest set bit.
  // INB on gives the highest one's offset plus one: bit 4 of 0x0011 gives 5. With no bit set the
  // result is 1 and D keeps its value.
  RunRegisterCases({
      {"DECOD Nl = 8 clears 16 registers", {kOn, Fn(0xA8), RefR(0), RefR(1), 0, 8}, sixteenOnes, decoded8, 0},
      {"DECOD Nl = 1 clears D alone",
       {kOn, Fn(0xA8), RefR(0), RefR(1), 1, 1},
       {0x0002, 0xFFFF, 0xFFFF},
       {0x0002, 0x0002, 0xFFFF},
       0},
      {"DECOD Nl = 4 from bit 12",
       {kOn, Fn(0xA8), RefR(0), RefR(2), 12, 4},
       {0x7000, 0, 0xFFFF},
       {0x7000, 0, 0x0080},
       0},
      {"DECOD across two registers",
       {kOn, Fn(0xA8), RefR(0), RefR(2), 14, 4},
       {0xC000, 0x0002, 7},
       {0xC000, 0x0002, 0x0800},
       0},
      {"DECOD Ns from a register above 15",
       {kOn, Fn(0xA8), RefR(0), RefR(1), RefR(2), 1},
       {1, 7, 16},
       {1, 7, 16},
       1},
      {"DECOD Nl from a register holding 9",
       {kOn, Fn(0xA8), RefR(0), RefR(1), 0, RefR(2)},
       {1, 7, 9},
       {1, 7, 9},
       1},
      {"DECOD enable off", {kOff, Fn(0xA8), RefR(0), RefR(1), 0, 1}, {1, 7}, {1, 7}, 0xF},
      {"ENCOD lowest", {kOn, kPushOff, Fn(0x4D), RefR(0), RefR(1), 0, 15}, {0x0011, 9}, {0x0011, 0}, 0},
      {"ENCOD highest", {kOn, kPushOn, Fn(0x4D), RefR(0), RefR(1), 0, 15}, {0x0011, 9}, {0x0011, 5}, 0},
      {"ENCOD no bit set", {kOn, kPushOn, Fn(0x4D), RefR(0), RefR(1), 4, 3}, {0x000F, 9}, {0x000F, 9}, 1},
      {"ENCOD into the next register",
       {kOn, kPushOn, Fn(0x4D), RefR(0), RefR(2), 12, 7},
       {0x0000, 0x0008, 9},
       {0x0000, 0x0008, 8},
       0},
      {"ENCOD Nl of 1", {kOn, kPushOn, Fn(0x4D), RefR(0), RefR(1), 0, 0}, {1, 9}, {1, 9}, 2},
      {"ENCOD Nl from a register holding 257",
       {kOn, kPushOn, Fn(0x4D), RefR(0), RefR(1), 0, RefR(2)},
       {1, 9, 257},
       {1, 9, 257},
       2},
      {"ENCOD enable off", {kOff, kPushOn, Fn(0x4D), RefR(0), RefR(1), 0, 15}, {1, 9}, {1, 9}, 0xF},
  });
}

TEST(ConversionTest, SevenSegment) {
  // N is the number of digits less one. The lowest digit goes to the low byte of the first
  // register, so 0x12 gives 0x6D for the 2 below 0x30 for the 1. An unused upper byte is cleared,
  // as 0xFFFF becoming 0x0072 shows. An N of 4 would mean five digits from one register and gives
  // 1.
  RunRegisterCases({
      {"->7SG 0x12, N = 1", {kOn, Fn(0xE6, kConsts), 0x0012, RefR(0), 1}, {}, {0x306D}, 0},
      {"->7SG N = 0", {kOn, Fn(0xE6, kConsts), 0x0017, RefR(0), 0}, {0xFFFF, 9}, {0x0072, 9}, 0},
      {"->7SG N = 2", {kOn, Fn(0xE6, kConsts), 0x0F80, RefR(0), 2}, {0, 0xFFFF}, {0x7F7E, 0x0047}, 0},
      {"->7SG N = 3", {kOn, Fn(0xE6, kConsts), 0xABCD, RefR(0), 3}, {}, {0x4E3D, 0x771F}, 0},
      {"->7SG N from a register holding 4", {kOn, Fn(0xE6, kConsts), 1, RefR(0), RefR(1)}, {9, 4}, {9, 4}, 1},
  });
}

TEST(ConversionTest, HexadecimalText) {
  std::vector<uint16_t> good = Characters("12AF"), lower = Characters("12Af"), five = Characters("12345");
  good.push_back(0);
  // A non-zero target shows that the bad last character is found before anything is stored, not
  // after the first three digits.
  lower.push_back(0x7777);
  // Five digits need a second target register. It starts as 0xAAAA because only its lowest nibble
  // belongs to the result: 0x12345 is stored as 0x2345 and 0xAAA1.
  five.insert(five.end(), {0, 0xAAAA});
  RunRegisterCases({
      {"->HEX 12AF", {kOn, Fn(0xBF, kConsts), 4, RefR(0), RefR(4)}, good, {'1', '2', 'A', 'F', 0x12AF}, 0},
      {"->HEX 12Af: lower case refused, nothing written",
       {kOn, Fn(0xBF, kConsts), 4, RefR(0), RefR(4)},
       lower,
       lower,
       1},
      {"->HEX five digits: the top register keeps its upper bits",
       {kOn, Fn(0xBF, kConsts), 5, RefR(0), RefR(5)},
       five,
       {'1', '2', '3', '4', '5', 0x2345, 0xAAA1},
       0},
      {"->HEX N = 0", {kOn, Fn(0xBF, kConsts), 0, RefR(0), RefR(4)}, good, good, 1},
      {"->HEX N = 512", {kOn, Fn(0xBF, kConsts), 512, RefR(0), RefR(4)}, good, good, 1},
      {"->ASCII five digits",
       {kOn, Fn(0xA9, kConsts), 5, RefR(0), RefR(2)},
       {0x2345, 0xFFF1},
       {0x2345, 0xFFF1, '1', '2', '3', '4', '5'},
       0},
      {"->ASCII hex letters", {kOn, Fn(0xA9, kConsts), 2, RefR(0), RefR(1)}, {0x00AF}, {0x00AF, 'A', 'F'}, 0},
      {"->ASCII N = 0", {kOn, Fn(0xA9, kConsts), 0, RefR(0), RefR(1)}, {0x00AF, 9}, {0x00AF, 9}, 1},
      {"->ASCII enable off", {kOff, Fn(0xA9, kConsts), 2, RefR(0), RefR(1)}, {0x00AF, 9}, {0x00AF, 9}, 0},
  });
}

TEST(ConversionTest, TextIntoRegisters) {
  // Words 1-6 hold two characters each: the odd one from bit 7 up with its lowest bit
  // in word 0, the even one in the low byte. "ABCDE" and then nothing.
  const auto pair = [](char odd, char even) { return uint16_t((odd & ~1) << 7 | even); };
  // Bit 0 belongs to the first odd-placed character, bit 1 to the second and so on. A, C and E
  // have odd codes, so this is 7.
  const uint16_t lowBits = uint16_t(('A' & 1) | ('C' & 1) << 1 | ('E' & 1) << 2);
  // Two characters share a register, the first in the low byte, so A and B become 0x4241. The zero
  // after E ends the text: the upper byte beside E is cleared and the registers after it keep
  // their 9.
  RunRegisterCases({
      {"->ASC ABCDE",
       {kOn, Fn(0xF0), lowBits, pair('A', 'B'), pair('C', 'D'), pair('E', 0), 0, 0, 0, RefR(0)},
       {9, 9, 9, 9, 9, 9, 9},
       {'A' | 'B' << 8, 'C' | 'D' << 8, 'E', 9, 9, 9, 9},
       0},
      {"->ASC enable off", {kOff, Fn(0xF0), 0, pair('A', 'B'), 0, 0, 0, 0, 0, RefR(0)}, {9}, {9}, 0},
  });
}

TEST(ConversionTest, Time) {
  // Seconds, minutes and hours stand in that order and are signed: 59 + 59 * 60 + 3600 = 7199. The
  // hours must fit in 16 bits, which sets the range of ->HMS from -117,968,399 (-32768 h, -59 min,
  // -59 s) to 117,964,799 (32767 h, 59 min, 59 s). One second beyond either end gives 2 and writes
  // nothing. Negative times truncate toward zero, so -61 becomes -1 s, -1 min and 0 h.
  RunRegisterCases({
      {"->SEC 59 s 59 min 1 h", {kOn, Fn(0xDC), RefR(0), RefR(3)}, {59, 59, 1}, {59, 59, 1, 7199, 0}, 0},
      {"->SEC all zero", {kOn, Fn(0xDC), RefR(0), RefR(3)}, {0, 0, 0, 9, 9}, {0, 0, 0, 0, 0}, 1},
      {"->SEC signed parts",
       {kOn, Fn(0xDC), RefR(0), RefR(3)},
       {uint16_t(-1), 0, uint16_t(-32768)},
       {0xFFFF, 0, 0x8000, uint16_t(-117964801), uint16_t(-117964801 >> 16)},
       0},
      {"->HMS 3661", {kOn, Fn(0xDD, kConsts), 0, 3661, RefR(0)}, {}, {1, 1, 1}, 0},
      {"->HMS 0", {kOn, Fn(0xDD, kConsts), 0, 0, RefR(0)}, {9, 9, 9}, {0, 0, 0}, 1},
      {"->HMS 117,964,799", {kOn, Fn(0xDD, kConsts), 0x0707, 0xFFFF, RefR(0)}, {}, {59, 59, 32767}, 0},
      {"->HMS 117,964,800", {kOn, Fn(0xDD, kConsts), 0x0708, 0x0000, RefR(0)}, {9, 9, 9}, {9, 9, 9}, 2},
      {"->HMS -117,968,399",
       {kOn, Fn(0xDD, kConsts), 0xF8F7, 0xF1F1, RefR(0)},
       {},
       {uint16_t(-59), uint16_t(-59), 0x8000},
       0},
      {"->HMS -117,968,400: the hours would not fit",
       {kOn, Fn(0xDD, kConsts), 0xF8F7, 0xF1F0, RefR(0)},
       {9, 9, 9},
       {9, 9, 9},
       2},
      {"->HMS from a register",
       {kOn, Fn(0xDD), 0, RefR(4), RefR(0)},
       {9, 9, 9, 9, uint16_t(-61), 0xFFFF},
       {uint16_t(-1), uint16_t(-1), 0},
       0},
      {"->HMS enable off", {kOff, Fn(0xDD, kConsts), 0, 3661, RefR(0)}, {9, 9, 9}, {9, 9, 9}, 0xF},
  });
}

TEST(ConversionTest, EngineCompiledTime) {
  // ->HMS as the engine writes it: S a 32-bit constant in two words (flagged in both head
  // bits), D three registers.
  const std::vector<uint16_t> code =
      CompiledNetwork({LD(X(0)), Fn(0xDD, kConsts), 0, 1, RefR(90)}, {{0, 0x0E11, 0x0001}, {1, RefR(20)}});
  ASSERT_FALSE(code.empty());
  Start(Program(code));
  SetBit(X(0), true);
  Scan();  // 0x10E11 = 69137 s = 19 h 12 min 17 s
  // The constant was passed to the engine low word first. Swapped words would give another time,
  // so the three registers also check the word order in the compiled code.
  EXPECT_EQ(R(20), 17);
  EXPECT_EQ(R(21), 12);
  EXPECT_EQ(R(22), 19);
}

}  // namespace
