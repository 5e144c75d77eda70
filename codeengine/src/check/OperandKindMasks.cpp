// Class masks of the operand kinds: which word and bit classes each kind takes.

#include <array>

#include "check/OperandCheck.h"

namespace quillcore {
namespace {

// Spreads a compact list of kind ranges into two tables at compile time, one word mask and one bit
// mask per operand kind. CheckOperandKind compares an operand's classes with these masks, so a row
// changed here changes what is accepted. Kinds with no row keep masks of 0 and match no class.
struct MaskRange {
  uint8_t from, to;
  uint16_t word;
  uint8_t bit;
};

// clang-format off
constexpr MaskRange kMaskRanges[] = {
  {1, 15, 0x7FFF, 0},    {16, 20, 0x7840, 0},   {21, 21, 0x7FC0, 0},   {22, 22, 0x7840, 0},
  {23, 25, 0x7FC0, 0},   {26, 35, 0x7840, 0},   {41, 41, 0x3FFF, 0},   {42, 42, 0x337E, 0},
  {43, 43, 0x384F, 0},   {44, 44, 0x304E, 0},   {51, 51, 0x3FC0, 0},   {52, 52, 0x3040, 0},
  {53, 53, 0x0010, 0},   {54, 54, 0x3840, 0},   {55, 55, 0x38C0, 0},   {56, 56, 0x8000, 0},
  {57, 57, 0x0080, 0},   {58, 58, 0x3140, 0},   {61, 70, 0x3040, 0},   {71, 80, 0x3840, 0},
  {81, 113, 0x4000, 0},  {121, 121, 0, 0x26},   {122, 122, 0, 0x2E},   {123, 123, 0, 0x01},
  {124, 124, 0, 0x02},   {125, 125, 0, 0x03},   {126, 126, 0, 0x01},   {127, 127, 0, 0x02},
  {128, 129, 0, 0x26},   {130, 130, 0, 0x01},   {131, 132, 0, 0x20},   {133, 134, 0, 0x02},
  {135, 135, 0, 0x03},   {136, 136, 0, 0x01},   {137, 137, 0, 0x02},   {141, 143, 0x4000, 0},
  {147, 147, 0x337E, 0x2E}, {151, 151, 0, 0xFF}, {152, 152, 0, 0xEF}, {153, 153, 0, 0x2E},
  {154, 154, 0, 0x02},
};

struct HintRange { uint8_t kind, range; };
constexpr HintRange kHintRanges[] = {{1, 1}, {31, 1}, {2, 2}, {9, 3}, {10, 4}, {12, 5}, {14, 6}};
// clang-format on

constexpr int kKinds = 156;

struct Masks {
  std::array<uint16_t, kKinds> word{};
  std::array<uint8_t, kKinds> bit{};
};

consteval Masks BuildMasks() {
  Masks m;
  for (const MaskRange& r : kMaskRanges)
    for (int k = r.from; k <= r.to; ++k) {
      // Both ends of a range are included, and a later row would overwrite an earlier one for the
      // same kind.
      m.word[k] = r.word;
      m.bit[k] = r.bit;
    }
  return m;
}

constexpr Masks kMasks = BuildMasks();
static_assert(kMasks.word[42] == 0x337E && kMasks.bit[152] == 0xEF && kMasks.word[80] == 0x3840);

// Guards the array access: a kind of -1, or of 156 and up, yields mask 0, which fails any class
// test.
bool InKinds(int kind) { return kind >= 0 && kind < kKinds; }

}  // namespace

uint16_t KindWordMask(int kind) { return InKinds(kind) ? kMasks.word[kind] : 0; }
uint8_t KindBitMask(int kind) { return InKinds(kind) ? kMasks.bit[kind] : 0; }

bool IsBitOperandKind(int kind) {
  return kind == 121 || kind == 122 || kind == 131 || kind == 147 || (kind >= 151 && kind <= 154);
}

// The answer is derived from the word mask, so changing a mask can also change whether the
// indexed-destination rule in CheckOperandKind applies.
bool IsDestinationKind(int kind) {
  return ((kind >= 1 && kind <= 80) || kind == 147) && !(KindWordMask(kind) & wcR3840);
}

int OperandHintRange(int kind) {
  for (const HintRange& h : kHintRanges)
    if (h.kind == kind) return h.range;
  return 0;
}

}  // namespace quillcore
