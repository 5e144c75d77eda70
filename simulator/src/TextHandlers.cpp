// Text conversions: ->ASC (a constant text into registers), ->HEX (hexadecimal
// characters to a number) and ->ASCII (a number to hexadecimal characters). Characters
// are one to a register, in its low byte.

#include <array>

#include "HandlerSupport.h"

namespace simvane {
namespace {

constexpr uint32_t kMaxDigits = 511;
constexpr unsigned kAscTextWords = 6;

// Value of a hexadecimal digit character ("0"-"9", "A"-"F"), or -1.
int HexDigit(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

char HexCharacter(unsigned v) { return "0123456789ABCDEF"[v & 15]; }

}  // namespace

// ->ASC: up to 12 characters of the text in words 0-6 into the 6 registers from D
// (word 7). Words 1-6 hold two characters each, the odd one from bit 7 up (its lowest
// bit is bit m of word 0), the even one in the low byte. An odd character replaces
// register m, an even one is added into its high byte; zero characters write nothing.
uint16_t TextToAsciiFunction() {
  if (!Input(0)) return 0;
  const int32_t d = BlockCell(7, 1, kAscTextWords);
  if (d == kNoCell) return 0;
  const uint16_t lowBits = OperandWord(0);
  for (unsigned m = 0; m < kAscTextWords; ++m) {
    const uint16_t w = OperandWord(int(m) + 1);
    const uint16_t odd = uint16_t(((lowBits >> m) & 1) + (w >> 7)), even = w & 0xFF;
    const uint32_t cell = uint32_t(d) + 2 * m;
    if (odd != 0) Set16(cell, odd);
    if (even != 0) Set16(cell, uint16_t(Get16(cell) + (even << 8)));
  }
  return 0;
}

// ->HEX: N characters from S (word 1), the last the least significant digit, into D
// (word 2) four digits to a register, lowest first; the top register keeps its bits
// above its digits. All characters are checked before anything is written.
uint16_t HexTextToNumberFunction() {
  if (!Input(0)) return kNotExecuted;
  uint32_t n;
  if (!ValueOperand(0, 1, false, n)) return kNotExecuted;
  if (n < 1 || n > kMaxDigits) return 1;
  const int32_t s = BlockCell(1, 1, n);
  if (s == kNoCell) return kNotExecuted;
  const uint32_t words = (n - 1) / 4 + 1;
  const int32_t d = BlockCell(2, 1, words);
  if (d == kNoCell) return kNotExecuted;
  std::array<uint16_t, (kMaxDigits + 3) / 4> value{};
  for (uint32_t i = 0; i < n; ++i) {
    const int digit = HexDigit(uint8_t(Get16(uint32_t(s) + 2 * i)));
    if (digit < 0) return 1;
    const uint32_t p = n - 1 - i;  // digit position, 0 = least significant
    value[p / 4] = uint16_t(value[p / 4] | digit << (4 * (p % 4)));
  }
  for (uint32_t j = 0; j < words; ++j) {
    const uint32_t digits = n - 4 * j < 4 ? n - 4 * j : 4;
    const uint16_t mask = uint16_t((1u << (4 * digits)) - 1);
    const uint32_t cell = uint32_t(d) + 2 * j;
    Set16(cell, uint16_t((Get16(cell) & ~mask) | value[j]));
  }
  return 0;
}

// ->ASCII: the N low hexadecimal digits of S (word 1, four digits to a register, lowest
// first) as N characters from D (word 2), the most significant first.
uint16_t NumberToHexTextFunction() {
  if (!Input(0)) return 0;
  uint32_t n;
  if (!ValueOperand(0, 1, false, n)) return 0;
  if (n < 1 || n > kMaxDigits) return 1;
  const uint32_t words = (n - 1) / 4 + 1;
  const int32_t s = BlockCell(1, 1, words);
  if (s == kNoCell) return 0;
  const int32_t d = BlockCell(2, 1, n);
  if (d == kNoCell) return 0;
  std::array<uint16_t, (kMaxDigits + 3) / 4> value{};  // S is read before D is written
  for (uint32_t j = 0; j < words; ++j) value[j] = Get16(uint32_t(s) + 2 * j);
  for (uint32_t p = 0; p < n; ++p) {
    const unsigned digit = value[p / 4] >> (4 * (p % 4));
    Set16(uint32_t(d) + 2 * (n - 1 - p), uint8_t(HexCharacter(digit)));
  }
  return 0;
}

}  // namespace simvane
