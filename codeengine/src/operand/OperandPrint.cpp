// Printing encoded bit and word references back as operand texts.

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "operand/OperandAreas.h"
#include "operand/OperandText.h"

namespace quillcore {
namespace {

// Turns an encoded 16-bit reference into operand text, a display attribute and an ok flag.
// OperandRefToText picks the bit or word printer, then copies the result left-aligned into the
// caller's field. Both printers find the area a reference lies in and derive its number from the
// distance to that area's start.
constexpr int kAttrMarked = 768;
constexpr int kKindCrossRef = -2;

char BitLetter(uint16_t base) {
  switch (base) {
    case 0:
      return 'X';
    case 256:
      return 'Y';
    case 512:
      return 'T';
    case 768:
      return 'C';
    case 1064:
      return 'S';
    default:
      return 'M';
  }
}

// Sets ok on every call, so a caller that prints "?" has to clear it afterwards.
[[gnu::format(printf, 2, 3)]] void Put(RefText& r, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(r.text, sizeof r.text, fmt, args);
  va_end(args);
  r.ok = true;
}

// Bits 8-11 choose the form, the low two nibbles the pointer numbers: 0x7332 prints RP2P3.
bool PrintPointer(uint16_t w, RefText& r) {
  const int n = w & 0xF;
  const int m = (w >> 4) & 0xF;
  switch ((w >> 8) & 0xF) {
    case 0:
      Put(r, "P%d", n);
      break;
    case 2:
      Put(r, "RP%d", n);
      break;
    case 3:
      Put(r, "RP%dP%d", n, m);
      break;
    case 4:
      Put(r, "DP%d", n);
      break;
    case 5:
      Put(r, "DP%dP%d", n, m);
      break;
    default:
      Put(r, "?");
      r.ok = false;
      break;
  }
  return true;
}

}  // namespace

RefText BitRefToText(uint16_t ref, int kind, const OperandEnv& env) {
  RefText r;
  if (kind == 0 || kind == -1) return r;
  const uint16_t base = BitAreaBase(ref);
  const char letter = BitLetter(base);
  const int number = ref - base;
  std::memset(r.text, ' ', 5);
  char digits[8];
  const int n = WriteSigned16(digits, 4, static_cast<int16_t>(number));
  std::memcpy(r.text + 1, digits, 4);
  // The digits end at text[4], so the letter goes just before the first one: number 5 gives n = 1
  // and "   X5".
  r.text[4 - n] = letter;
  r.text[5] = '\0';
  r.ok = true;
  if (((letter == 'X' || letter == 'Y') && number >= 160) || (letter == 'M' && IsV3Relay(number)))
    r.attribute = kAttrMarked;
  (void)env;
  return r;
}

RefText WordRefToText(uint16_t ref, int kind, const OperandEnv& env) {
  RefText r;
  if (kind == 0 || kind == -1) return r;
  IndexReg index;
  // The area tests below need the address without its index bits.
  const uint16_t w = SplitIndexBits(ref, &index);
  if ((w & 0xF000) == 0x7000 && index == IndexReg::None) {
    PrintPointer(w, r);
    return r;
  }
  // Must precede the range test, which would reject low file register words; word 10 prints F5.
  if (kind == 56) {
    Put(r, "F%d", w / 2);
    return r;
  }
  WordArea area;
  if (w < 256 || !WordAreaBase(w, &area)) {
    Put(r, "?");
    r.ok = false;
    return r;
  }
  int number = 0;
  if (area.letter == 'W') {
    // Each address step covers eight bits, so word 2050 becomes bit 16.
    const uint16_t bit = static_cast<uint16_t>((w - 2048) * 8);
    const uint16_t base = BitAreaBase(bit);
    Put(r, "W%c%d", BitLetter(base), bit - base);
  } else if (area.start == 1824) {
    // These counters take four address steps each: 1828 prints C201.
    Put(r, "C%d", (w - 1824) / 4 + 200);
  } else {
    number = (w - area.start) / 2 + area.first;
    // R4164 and R4165 print as V and Z, except in cross references or when they carry an index
    // themselves.
    if (area.letter == 'R' && kind != kKindCrossRef && (number == 4164 || number == 4165) &&
        index == IndexReg::None) {
      Put(r, "%c", number == 4164 ? 'V' : 'Z');
    } else {
      Put(r, "%c%d", area.letter, number);
    }
    if (area.letter == 'D') r.attribute = kAttrMarked;
    if (area.letter == 'R' && (IsV3RegisterNumber(number) || number >= 5000 + env.Ror()))
      r.attribute = kAttrMarked;
  }
  if (index != IndexReg::None && kind != kKindCrossRef) {
    const size_t len = std::strlen(r.text);
    if (len + 1 < sizeof r.text) {
      r.text[len] = index == IndexReg::V ? 'V' : 'Z';
      r.text[len + 1] = '\0';
    }
    r.attribute = kAttrMarked;
  }
  return r;
}

bool OperandRefToText(char* out, int width, bool isWord, int kind, uint16_t value, const OperandEnv& env,
                      int* attribute) {
  // The field is blank-padded without a terminating zero, and longer text is cut at width.
  std::memset(out, ' ', width);
  const RefText r = isWord ? WordRefToText(value, kind, env) : BitRefToText(value, kind, env);
  if (attribute) *attribute = r.attribute;
  const int len = static_cast<int>(std::strlen(r.text));
  std::memcpy(out, r.text, len < width ? len : width);
  SqueezeText(out, width);
  return r.ok;
}

}  // namespace quillcore
