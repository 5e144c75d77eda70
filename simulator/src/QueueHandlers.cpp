// QUEUE and STACK in a block of registers with a count register, SORT and the zone
// write Z-WR. Odd codes of QUEUE, STACK and SORT are the 32-bit forms.

#include <algorithm>
#include <array>

#include "HandlerSupport.h"

namespace simvane {
namespace {

constexpr uint32_t kMaxLength = 256, kMaxSortLength = 127, kMaxZone = 511;
constexpr uint16_t kEmpty = 1, kFull = 2, kError = 4;

// QUEUE and STACK: IW (a value in word 0, or 0-1), the area, L, Pr (entries in use) and
// OW follow. EN is input bit 1, I/O (write in) bit 0. A queue keeps its newest entry at
// 0, a stack at Pr - 1; both read out their entry Pr - 1.
uint16_t QueueOrStack(bool queue) {
  if (!Input(1)) return kNotExecuted;
  const bool wide = Wide();
  const int area = wide ? 2 : 1;
  if (CheckIndexedRef(area, wide ? 1 : 0)) return Refuse(kNotExecuted);
  uint32_t length;
  if (!LengthOperand(area + 1, 1, 255, length)) return kNotExecuted;
  if (length < 2 || length > kMaxLength) return 0;
  const Entries entries = TableOperand(area, length, wide);
  const int32_t pointer = entries.cell == kNoCell ? kNoCell : OperandCell(area + 2, 1);
  if (pointer == kNoCell) return kNotExecuted;
  const uint32_t n = Get16(uint32_t(pointer));
  if (n > length) return kError;
  uint32_t in;
  if (!ValueOperand(0, 1, wide, in)) return kNotExecuted;
  const int32_t out = OperandCell(area + 3, wide ? 2 : 1);
  if (out == kNoCell) return kNotExecuted;
  uint32_t count = n;
  if (Input(0)) {
    if (n == length) return kFull;
    if (queue) {
      for (uint32_t k = n; k-- > 0;) entries.Set(k + 1, entries.Get(k));
      entries.Set(0, in);
    } else {
      entries.Set(n, in);
    }
    ++count;
  } else {
    if (n == 0) return kEmpty;
    WriteValue(out, entries.Get(n - 1), wide);
    --count;
  }
  Set16(uint32_t(pointer), uint16_t(count));
  return count == 0 ? kEmpty : count == length ? kFull : 0;
}

}  // namespace

uint16_t QueueFunction() { return QueueOrStack(true); }
uint16_t StackFunction() { return QueueOrStack(false); }

// SORT: L registers (or 32-bit entries) from S (word 0) sorted by signed value into D
// (word 1), ascending with A/D (input bit 0) on, else descending; S and D may be the same
// block. L (word 2) is 2..127.
uint16_t SortFunction() {
  if (!Input(1)) return kNotExecuted;
  const bool wide = Wide();
  if (CheckIndexedRef(0, wide ? 1 : 0) || CheckIndexedRef(1, wide ? 1 : 0)) return Refuse(kNotExecuted);
  uint32_t length;
  if (!LengthOperand(2, 1, 126, length)) return kNotExecuted;
  if (length < 2 || length > kMaxSortLength) return 1;
  const Entries s = TableOperand(0, length, wide), d = TableOperand(1, length, wide);
  if (s.cell == kNoCell || d.cell == kNoCell) return kNotExecuted;
  std::array<int64_t, kMaxSortLength> sorted{};
  for (uint32_t i = 0; i < length; ++i) sorted[i] = SignedValue(s.Get(i), wide);
  std::sort(sorted.begin(), sorted.begin() + length);
  for (uint32_t j = 0; j < length; ++j) d.Set(Input(0) ? j : length - 1 - j, uint32_t(sorted[j]));
  return 0;
}

// Z-WR: N (a value in word 0, 1..511) registers from the register of word 1 (head flag
// 0x0200, which marks a register there as it does for SET and RST), or N bits from the
// bit number in word 1, set (1/0, input bit 0, on) or cleared. EN is input bit 1.
uint16_t ZoneWriteFunction() {
  if (!Input(1)) return kNotExecuted;
  uint32_t n;
  if (!ValueOperand(0, 1, false, n)) return kNotExecuted;
  if (n < 1 || n > kMaxZone) return 1;
  const bool on = Input(0);
  if (!(gEngine.headWord & 0x0200)) {
    const uint32_t first = OperandWord(1);
    if (first + n > 4096) return Refuse(kNotExecuted);  // past the bit area
    for (uint32_t i = 0; i < n; ++i) SetBit(first + i, on);
    return 0;
  }
  const int32_t d = BlockCell(1, 1, n);
  if (d == kNoCell) return kNotExecuted;
  for (uint32_t i = 0; i < n; ++i) Set16(uint32_t(d) + 2 * i, on ? 0xFFFF : 0);
  return 0;
}

}  // namespace simvane
