// RW-FR (blocks between registers and the file registers F0-F8191) and TKEY (ten key
// inputs typed into a decimal number).

#include <cstring>

#include "HandlerSupport.h"

namespace simvane {
namespace {

constexpr uint32_t kMaxBlock = 511;
constexpr uint32_t kFileLimit = 8191;  // a block must end below this many file registers
constexpr unsigned kKeys = 10;
constexpr unsigned kLastKeyBase = 4096 - kKeys;  // ten consecutive bits inside the bit area

// The key states of the previous TKEY execution, shared by every TKEY of the program and
// kept for as long as the library is loaded; not part of the register image.
struct KeyState {
  bool first = true;
  bool previous[kKeys] = {};
};
KeyState gKeys;

void ClearLatches(unsigned latch) {
  for (unsigned i = 0; i < kKeys; ++i) SetBit(latch + i, false);
}

}  // namespace

// RW-FR: L registers (32-bit registers with head flag 0x0200) from Sa (word 0) to or from
// (R/W, input bit 1, on) the file registers that start i = Pr x L entries after the file
// register at byte offset Sb (word 1). Pr is the register of word 2, L a value in word 3
// (1..511); INC (input bit 0) steps Pr to the next block. EN is input bit 2.
uint16_t FileRegisterFunction() {
  if (!Input(2)) return kNotExecuted;
  const int32_t pointer = OperandCell(2, 1);
  if (pointer == kNoCell) return kNotExecuted;
  uint32_t length;
  if (!ValueOperand(3, 1, false, length)) return kNotExecuted;
  if (length == 0 || length > kMaxBlock) return 1;
  const uint32_t entryWords = gEngine.headWord & 0x0200 ? 2 : 1;
  const uint32_t i = (uint32_t(Get16(uint32_t(pointer))) * length) & 0xFFFF;
  if (entryWords * (i + length) > kFileLimit) return 1;
  const uint32_t bytes = 2 * entryWords * length;
  // The block of file registers must not run past F8191 from Sb's file register either.
  const int32_t first = FRegAddr(OperandWord(1));
  const uint32_t file = uint32_t(first) + 2 * entryWords * i;
  if (first == kNoCell || file + bytes > kDisableFlags) return Refuse(1);
  const int32_t registers = BlockCell(0, int(entryWords), entryWords * length);
  if (registers == kNoCell) return kNotExecuted;
  uint8_t* reg = gMemory.image + registers;
  uint8_t* fr = gMemory.image + file;
  if (Input(1))
    std::memmove(reg, fr, bytes);
  else
    std::memmove(fr, reg, bytes);
  if (Input(0)) Set16(uint32_t(pointer), uint16_t(Get16(uint32_t(pointer)) + 1));
  return 0;
}

// TKEY: keys 0-9 are the ten bits from the bit number in word 0, the latch bits the ten
// from word 2; D (word 1, 32-bit for the odd code) takes the digit of one newly pressed
// key while no key is held, and that key's latch bit. KPR when exactly one key is held.
// Keys or latch bits past the bit area are an operand error; latch bits past it are never
// written, since their numbers would wrap round to X0.
uint16_t TenKeyFunction() {
  const unsigned in = OperandWord(0), latch = OperandWord(2);
  const bool latchInside = latch <= kLastKeyBase;
  if (!Input(0)) {
    if (latchInside) ClearLatches(latch);
    return 0;
  }
  if (in > kLastKeyBase || !latchInside) {
    if (latchInside) ClearLatches(latch);
    return Refuse(0);
  }
  const bool wide = Wide();
  const int32_t d = OperandCell(1, wide ? 2 : 1);
  if (d == kNoCell) {
    ClearLatches(latch);
    return 0;
  }
  uint64_t v = ReadValue(d, wide);
  if (gKeys.first) {
    for (unsigned i = 0; i < kKeys; ++i) gKeys.previous[i] = GetBit(in + i);
    ClearLatches(latch);
    gKeys.first = false;
  }
  unsigned held = 0;
  for (unsigned i = 0; i < kKeys; ++i) held += GetBit(in + i) && gKeys.previous[i];
  for (unsigned i = 0; i < kKeys; ++i) {
    const bool now = GetBit(in + i);
    if (held == 0 && now && !gKeys.previous[i]) {
      v = (v * 10 + i) % (wide ? 100'000'000u : 10'000u);
      WriteValue(d, uint32_t(v), wide);
      ClearLatches(latch);
      SetBit(latch + i, true);
      ++held;
    }
    gKeys.previous[i] = now;
  }
  return held == 1 ? 1 : 0;
}

}  // namespace simvane
