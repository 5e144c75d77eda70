/*
 * Works out from an instruction's words which bits of the bit area a box may read or write, and
 * whether its operands can be refused. FactsOf finds the rule row by the head's low byte, then a
 * Builder walks the operand slots: Slot interprets a slot's role, Reference and Bit turn words or
 * bit numbers into ranges, and Span clips and stores them. Float boxes get their slots from
 * FloatSlots, because their sub-code decides the layout. CodeRun's handlers write through the
 * resulting spans, so a span that is too narrow hides an effect from the model.
 */
#include "runs/BoxFacts.h"

#include <algorithm>

namespace quillcore {

namespace {

// What an operand word names as a register reference.
enum class Ref { Register, BitWord, Indexed, NoCell };

// The tests run in order, so 0x7000 to 0x7009 fall through to Register and only 0x700A upwards
// counts as indexed.
Ref Classify(uint16_t w) {
  if (w < 0x0100 || (w >= 0x6000 && w <= 0x6FFF)) return Ref::NoCell;
  if (w >= 0x0800 && w <= 0x09FF) return Ref::BitWord;
  if (w >= 0x700A) return Ref::Indexed;
  return Ref::Register;
}

// The byte of the bit area where the word of a bit-word (or no-cell low) reference starts.
int ByteOf(uint16_t w) { return w < 0x0100 ? w : w - 0x0800; }

// Marks spans that come from the family, not from an operand slot. Outputs skips them, and so does
// FreshWrites unless any write is possible, because the handlers set those bits themselves.
constexpr uint8_t kFamilySlot = kSlots;
constexpr uint16_t kToUnit = 0xFC86, kFromUnit = 0xFC87;
constexpr uint16_t kTimerValueFirst = 0x0390, kTimerValueLast = 0x058F;
constexpr uint16_t kCounterValueFirst = 0x0590, kCounterValueLast = 0x071F;
constexpr uint16_t kCounter32ValueFirst = 0x0720, kCounter32ValueLast = 0x07FF;
constexpr uint16_t kTimerContact0 = 512, kCounterContact0 = 768, kCounter32Contact0 = 968;
constexpr int kKeys = 10;

struct Builder {
  BoxFacts& f;
  const uint16_t* words;
  int count;

  // Operand 0 is the word after the head. Past the end it gives 0xFFFF, which matches neither unit
  // code, so the FROM and TO chains below stop there.
  uint16_t Operand(int i) const { return 1 + i < count ? words[1 + i] : uint16_t(0xFFFF); }
  uint16_t Head() const { return words[0]; }

  // Clips to the bit area and drops a range that ends up empty, so callers may pass ranges that
  // run past the end or have length 0.
  void Span(bool write, int first, int last, bool unbounded, uint8_t slot, bool perhaps = false) {
    first = std::max(first, 0);
    last = std::min(last, kBitAreaBits - 1);
    if (first > last) return;
    BitSpan* spans = write ? f.writes : f.reads;
    int& n = write ? f.writeCount : f.readCount;
    if (n >= kMaxSpans) {
      f.havoc = true;  // more than the model keeps: its effect is taken as any
      return;
    }
    spans[n++] = {int16_t(first), int16_t(last), unbounded, perhaps, slot};
  }

  // A reference operand of `words16` words read and/or written, or a block of run-time length.
  void Reference(uint16_t w, int words16, bool read, bool write, bool block, uint8_t slot) {
    switch (Classify(w)) {
      case Ref::Register:
        return;
      case Ref::Indexed:
        f.refusable = true;  // indexed references reach only R and D
        return;
      case Ref::NoCell:
        // The controller's rules leave such a word to the implementer: refused, or (below
        // 0x0100) the word of X bits at that byte.
        f.noCell = true;
        f.refusable = true;
        if (w >= 0x0100) return;
        break;
      case Ref::BitWord:
        break;
    }
    // A reference counts bytes: 0x0802 is byte 2, so one word covers bits 16 to 31. A block has no
    // length known here and runs to the end of the area.
    const int first = 8 * ByteOf(w);
    const int last = block ? kBitAreaBits - 1 : first + 16 * words16 - 1;
    const bool perhaps = w < 0x0100;
    if (read) Span(false, first, last, block, slot, perhaps);
    if (write) Span(true, first, last, block, slot, perhaps);
  }

  // Takes a bit number, not a register reference. A number outside the area leaves no span and is
  // noted as refused.
  void Bit(uint16_t n, bool read, bool write, int width = 1) {
    if (n >= kBitAreaBits) {
      f.bitOperandRefused = true;
      return;
    }
    if (read) Span(false, n, n + width - 1, false, kFamilySlot);
    if (write) Span(true, n, n + width - 1, false, kFamilySlot);
  }

  // For the value roles the slot's `words` field is a mask over head bits 8 and 9, not a width: 1
  // tests 0x0100 and 2 tests 0x0200.
  bool IsConstant(uint8_t mask) const { return mask != 0 && (Head() & (mask << 8)) != 0; }

  void Slot(const OperandUse& s, uint8_t index, bool constantByOption = false) {
    const uint16_t w = Operand(s.word);
    switch (s.role) {
      case UseRole::Value:
        if (!IsConstant(s.words) && !constantByOption) Reference(w, 1, true, false, false, index);
        return;
      case UseRole::Value32:
        // The reference stands in the second word of the pair; the first is only the high half of
        // a constant.
        if (!IsConstant(s.words)) Reference(Operand(s.word + 1), 2, true, false, false, index);
        return;
      case UseRole::Read:
        return Reference(w, s.words, true, false, false, index);
      case UseRole::Write:
        return Reference(w, s.words, false, true, false, index);
      case UseRole::Modify:
        return Reference(w, s.words, true, true, false, index);
      case UseRole::Count:
        // Up to 0xFF the word is the count itself; above that it names the register holding it.
        if (w > 0xFF) Reference(w, 1, true, false, false, index);
        return;
      case UseRole::Table:
        return Reference(w, 1, true, false, true, index);
      case UseRole::TableOut:
        return Reference(w, 1, true, true, true, index);
      case UseRole::KeyBits:
        // Out-of-range key bits are skipped silently here; the TenKey case in FactsOf records the
        // refusal.
        if (w <= kBitAreaBits - kKeys) Bit(w, true, false, kKeys);
        return;
      case UseRole::LatchBits:
        if (w <= kBitAreaBits - kKeys) Bit(w, false, true, kKeys);
        return;
      default:
        return;
    }
  }

  void Slots(const std::array<OperandUse, kSlots>& slots) {
    for (uint8_t i = 0; i < kSlots; ++i) Slot(slots[i], i);
  }
};

}  // namespace

// Fills `s` with the operands of a float sub-code and returns how many, at most three. Positions
// start at 1 because operand 0 is the sub-code word itself.
int FloatSlots(uint16_t head, uint16_t word0, OperandUse* s) {
  using R = UseRole;
  const uint8_t sub = uint8_t(word0);
  const bool headWide = head & 0x0200, compareWide = word0 & 0x0100;
  const auto set = [&](std::initializer_list<OperandUse> list) {
    int n = 0;
    for (const OperandUse& o : list) s[n++] = o;
    return n;
  };
  switch (sub) {
    case 0:  // I->F
      // Head bit 0x0200 is the integer's width here, not a constant flag. A 16-bit source sits in
      // operand 2, so the result stays at operand 3 either way.
      return headWide ? set({{R::Value32, 1, 1}, {R::Write, 3, 2}})
                      : set({{R::Value, 2, 1}, {R::Write, 3, 2}});
    case 1:  // F->I
      return set({{R::Read, 1, 2}, {R::Write, 2, uint8_t(headWide ? 2 : 1)}});
    case 2:
    case 3:
    case 4:
    case 5:
    case 17:  // FADD, FSUB, FMUL, FDIV, FPOW
      return set({{R::Value32, 1, 1}, {R::Value32, 3, 2}, {R::Write, 5, 2}});
    case 6:  // FCMP
      return set({{R::Value32, 1, 1}, {R::Value32, 3, 2}});
    case 7:  // FZCP
      return set({{R::Value32, 1, 1}, {R::Value32, 3, 2}, {R::Read, 5, 2}});
    case 9:
    case 10:
    case 11:  // FSIN, FCOS, FTAN
      return set({{R::Value, 1, 1}, {R::Write, 2, 2}});
    case 12:
    case 13:  // FNEG, FABS
      return set({{R::Modify, 1, 2}});
    case 45:  // text definition
      return 0;
    default:
      if (sub <= 20) return set({{R::Value32, 1, 1}, {R::Write, 3, 2}});
      // compare contacts and the sub-codes past them read A and B
      return compareWide ? set({{R::Value32, 1, 1}, {R::Value32, 3, 2}})
                         : set({{R::Value, 1, 1}, {R::Value, 2, 2}});
  }
}

BoxFacts FactsOf(const uint16_t* words, int count, bool foreign) {
  BoxFacts f{};
  const uint16_t head = words[0];
  f.code = uint8_t(head);
  f.rule = &RuleOf(f.code);
  Builder b{f, words, count};
  // A foreign instruction is treated as Unknown whatever its code, though `f.rule` still points at
  // the row of that code.
  const BoxFamily family = foreign ? BoxFamily::Unknown : f.rule->family;
  const bool wide = head & 1;
  switch (family) {
    case BoxFamily::Unknown:
      f.havoc = true;
      // With the meaning of the operands open, a word that could name bits is taken as read and
      // written from there to the end of the area.
      for (int i = 0; i + 1 < count; ++i)
        if (Classify(b.Operand(i)) == Ref::BitWord)
          b.Reference(b.Operand(i), 1, true, true, true, uint8_t(i));
      b.Bit(kOperandErrorBit, false, true);
      break;
    case BoxFamily::Float: {
      OperandUse slots[kSlots];
      const int n = FloatSlots(head, b.Operand(0), slots);
      for (int i = 0; i < n; ++i) b.Slot(slots[i], uint8_t(i));
      break;
    }
    case BoxFamily::SetReset:
      if (head & 0x0100)
        b.Reference(b.Operand(0), wide ? 2 : 1, false, true, false, 0);
      else
        b.Bit(b.Operand(0), false, true);
      break;
    case BoxFamily::Toggle:
    case BoxFamily::Difu:
    case BoxFamily::Difd:
      b.Bit(b.Operand(0), family == BoxFamily::Toggle, true);
      break;
    case BoxFamily::StepInit:
    case BoxFamily::Step:
      b.Bit(b.Operand(0), true, true);
      b.Bit(kStepFullBit, false, true);
      break;
    case BoxFamily::StepFrom:
      b.Bit(b.Operand(0), true, false);
      // Further steps follow in groups of three words, the unit code first and the step number
      // next; StepFrom in CodeRun::Handle walks the same stride.
      for (int i = 2; b.Operand(i) == kFromUnit; i += 3) b.Bit(b.Operand(i + 1), true, false);
      break;
    case BoxFamily::StepTo:
      b.Bit(b.Operand(0), false, true);
      for (int i = 1; b.Operand(i) == kToUnit; i += 2) b.Bit(b.Operand(i + 1), false, true);
      // the source steps it clears are those the last FROM named, wherever it stood
      b.Span(true, kStepFirstBit, kStepLastBit, true, kFamilySlot);
      break;
    case BoxFamily::ContactTimer: {
      b.Slots(f.rule->slots);
      const uint16_t value = b.Operand(1);
      // Each timer value takes two addresses, so 0x0394 is timer 2 and its contact is bit 514.
      if (value >= kTimerValueFirst && value <= kTimerValueLast)
        b.Bit(uint16_t(kTimerContact0 + (value - kTimerValueFirst) / 2), false, true);
      break;
    }
    case BoxFamily::Counter: {
      b.Slots(f.rule->slots);
      // A 32-bit preset takes two words and pushes the value operand to position 2. Wide counters
      // use four addresses each: 0x0728 gives contact 970.
      const uint16_t value = b.Operand(wide ? 2 : 1);
      if (!wide && value >= kCounterValueFirst && value <= kCounterValueLast)
        b.Bit(uint16_t(kCounterContact0 + (value - kCounterValueFirst) / 2), false, true);
      if (wide && value >= kCounter32ValueFirst && value <= kCounter32ValueLast)
        b.Bit(uint16_t(kCounter32Contact0 + (value - kCounter32ValueFirst) / 4), false, true);
      break;
    }
    case BoxFamily::RegisterTimer:
    case BoxFamily::Gray:
      if (head & 0x0200) {
        b.Slot({UseRole::Value32, 0, 1}, 0);
        b.Slot({family == BoxFamily::Gray ? UseRole::Write : UseRole::Modify, 2, 2}, 1);
      } else {
        b.Slots(f.rule->slots);
      }
      break;
    case BoxFamily::Ramp: {
      // the option word's bit 0 makes RAMP's upper limit (word 4) or RAMP2's rate (word 1)
      // a constant
      const bool byOption = b.Operand(0) & 1;
      for (uint8_t i = 0; i < kSlots; ++i) {
        const OperandUse& s = f.rule->slots[i];
        // A mask of 0 means no head bit governs the slot, so the option word decides.
        b.Slot(s, i, s.role == UseRole::Value && s.words == 0 && byOption);
      }
      break;
    }
    case BoxFamily::ZoneWrite: {
      b.Slots(f.rule->slots);
      const bool known = head & 0x0100;
      const uint16_t n = b.Operand(0);
      // Head bit 0x0200 makes the target a word reference, otherwise it is a bit number. With a
      // constant length 8 at bit 100 the span is 100 to 107; a length from a register leaves it
      // open to the end.
      if (head & 0x0200)
        b.Reference(b.Operand(1), known ? n : 1, false, true, !known, 1);
      else if (known && n >= 1 && b.Operand(1) + n <= kBitAreaBits)
        b.Span(true, b.Operand(1), b.Operand(1) + n - 1, false, 1);
      else if (!known && b.Operand(1) < kBitAreaBits)
        b.Span(true, b.Operand(1), kBitAreaBits - 1, true, 1);
      break;
    }
    case BoxFamily::BlockCompare: {
      b.Slots(f.rule->slots);
      const int table = wide ? 2 : 1;
      const uint16_t length = b.Operand(table + 1), first = b.Operand(table + 2);
      // One more bit than the length is written: length 8 from bit 100 covers 100 to 108, so the
      // fit test adds 1.
      if (length <= 0xFF && first + length + 1 <= kBitAreaBits)
        b.Span(true, first, first + length, false, uint8_t(table + 2));
      else if (length > 0xFF && first < kBitAreaBits)
        b.Span(true, first, kBitAreaBits - 1, true, uint8_t(table + 2));
      else
        f.bitOperandRefused = true;
      break;
    }
    case BoxFamily::TenKey:
      b.Slots(f.rule->slots);
      if (b.Operand(0) > kBitAreaBits - kKeys || b.Operand(2) > kBitAreaBits - kKeys)
        f.bitOperandRefused = true;
      break;
    default:
      b.Slots(f.rule->slots);
      break;
  }
  // Must follow the switch, since the operands visited there may have set either refusal flag, and
  // a box that can refuse also writes the operand error bit.
  f.refusable = f.refusable || f.rule->mayRefuse;
  if (f.refusable || f.bitOperandRefused) b.Bit(kOperandErrorBit, false, true);
  return f;
}

}  // namespace quillcore
