// The pass over a program that fills the used-element maps: contacts and coils, timer
// and counter boxes, the bit and register operands of boxes with their blocks, and the
// inputs and outputs a V4.0 image's hardware configuration takes.
#include <algorithm>
#include <cstring>
#include <optional>

#include "check/OperandCheck.h"
#include "decode/Decoder.h"
#include "frame/EngineParams.h"
#include "frame/Workspace.h"
#include "image/ImageHeader.h"
#include "instr/Predicates.h"
#include "listing/OperandView.h"
#include "operand/OperandAreas.h"
#include "search/Search.h"
#include "tables/OperandLength.h"
#include "tables/OperandOrder.h"
#include "tables/Tables.h"
#include "usemap/UseMaps.h"

namespace quillcore {

namespace {

// An operand indexed by V or Z also counts as an operand use of this register, so its entry is
// marked as well.
constexpr int kR4164 = 4164;  // V
constexpr int kR4165 = 4165;  // Z
// Entry of timer 0. The entries of timer n and counter n follow by adding n, so timer 5 is entry
// 512 + 5 = 517.
constexpr int kTimerContacts = 512;
constexpr int kCounterContacts = 768;
// Entry of the first 32-bit counter, 768 + 200. It needs its own base because these counters take
// four bytes of address each, not two.
constexpr int kCounter32Contacts = 968;  // C200
constexpr int kBitsPerGroupWord = 16;

// Entry bytes.
constexpr int kUse = 0, kMore = 1, kRole = 2, kBlock = 3;

// Hardware configuration bytes of a V4.0 image.
constexpr int kInputsLow = 464;   // X0-X7
constexpr int kInputsHigh = 412;  // X8-X15
constexpr int kOutputs = 292;     // Y0-Y7, two outputs a byte
constexpr uint8_t kSingleOutput = 4;

// The two maps with the marking rules.
class Maps {
 public:
  explicit Maps(UseMaps& m) : m_(m) {}

  // True when at least one of the given bits is set, not only when all are.
  bool Has(int e, int byte, uint8_t bits) const { return (m_.first[e][byte] & bits) != 0; }
  void Set(int e, int byte, uint8_t bits) { m_.first[e][byte] |= bits; }
  void SetSecond(int e, int byte, uint8_t bits) { m_.second[e][byte] |= bits; }
  // A use: in the first map, or in the second when the first already has it.
  void Mark(int e, int byte, uint8_t bit) {
    // The second map therefore gets a bit only from the second use on, and further uses change
    // nothing.
    if (Has(e, byte, bit))
      SetSecond(e, byte, bit);
    else
      Set(e, byte, bit);
  }
  // The element was in use already: a contact or coil, an operand, or a block.
  void RepeatTest(int e) {
    // This must run before the current use is marked, or the use would find its own bit and count
    // as a repeat.
    if (Has(e, kUse, 0x3F) || Has(e, kMore, 0xC0) || Has(e, kBlock, 0x04)) Set(e, kMore, 0x10);
  }
  void KeepLength(int e, int length) {
    // Bytes 2 and 3 of a second-map entry hold the longest length seen, low byte first: 300
    // (0x012C) is stored as 0x2C, 0x01. A shorter block never replaces a longer one.
    const int kept = m_.second[e][kRole] | (m_.second[e][kBlock] << 8);
    if (length <= kept) return;
    // Only two bytes are available, so a larger length is held at 65535 instead of wrapping to a
    // small one.
    length = std::min(length, 0xFFFF);
    m_.second[e][kRole] = uint8_t(length & 0xFF);
    m_.second[e][kBlock] = uint8_t(length >> 8);
  }
  // The role rules: a block or operand marks a role where an earlier use marked one.
  void Roles(int e, bool a, bool b, bool written) {
    // Each role tests its own set of earlier roles before adding its own bit, and a hit sets 0x08
    // in the block byte. The order matters: an operand with both b and a sets the b bit first, so
    // the a test below finds it even on a first use.
    if (b) {
      if (Has(e, kRole, 0x0E)) Set(e, kBlock, 0x08);
      Set(e, kRole, 0x08);
    }
    if (a) {
      if (Has(e, kRole, 0x0C)) Set(e, kBlock, 0x08);
      Set(e, kRole, 0x04);
    }
    // A written element reacts only to an earlier b role; an earlier a role or an earlier write
    // leaves the 0x08 bit alone.
    if (written) {
      if (Has(e, kRole, 0x08)) Set(e, kBlock, 0x08);
      Set(e, kRole, 0x02);
    }
  }

 private:
  UseMaps& m_;
};

void ListElementUse(Maps& maps, const DecodedInstr& d) {
  const uint16_t w = d.operands[0];
  // Operand words beyond the bit entries are dropped here, because w is used directly as an index
  // into the maps.
  if (w == kFo3Operand || w >= kUseBitEntries) return;
  switch (d.kind) {
    case ekContact:
    case ekContactNot:
    case ekContactUp:
    case ekContactDown:
      // The distance from ekContact selects the bit, so the other contact kinds must keep
      // following ekContact in the enumeration.
      maps.Mark(w, kUse, uint8_t(1u << (d.kind - ekContact)));
      break;
    case ekOut:
    case ekOutSet:
      // Only coils run the repeat test: a coil after a contact on the same element sets the repeat
      // bit, a contact after a coil does not.
      maps.RepeatTest(w);
      maps.Mark(w, kUse, 0x10);
      break;
    case ekOutNot:
    case ekOutReset:
      maps.RepeatTest(w);
      maps.Mark(w, kUse, 0x20);
      break;
    default:
      break;  // TR, FO, runs and power-flow elements name no element
  }
}

void TimerCounterUse(Maps& maps, const DecodedInstr& d) {
  if (!IsSpecial(d) || (!IsTimerKind(d.kind) && !IsCounterKind(d.kind))) return;
  const int n = d.operands[1];
  // A timer number of 256 or more would land in the counter entries, since 512 + 256 = 768.
  if (n > 255) return;  // no element of that number: a damaged timer or counter word
  const int e = (IsTimerKind(d.kind) ? kTimerContacts : kCounterContacts) + n;
  maps.RepeatTest(e);
  maps.Mark(e, kUse, 0x10);
}

// Where the entries of an area end.
int AreaEnd(int e) {
  // Blocks are cut at the end of the area they start in, so a long block of bits does not spill
  // into the register entries that follow.
  if (e < kUseRegisterArea) return kUseRegisterArea;
  if (e < kUseDArea) return kUseDArea;
  return kUseDArea + kUseDEntries;
}

// The element gets its own marks first, then the block that starts at it is walked. The length
// comes from codeOrder because the block rules count operands in code order, while d keeps the
// order it was decoded in.
void BitOperandUse(Maps& maps, const DecodedInstr& d, const DecodedInstr& codeOrder, const OperandView& v) {
  const int w = v.word;
  if (w >= kUseBitEntries) return;
  const bool written = IsDestinationKind(v.kind);
  maps.RepeatTest(w);
  if (written) maps.Set(w, kRole, 0x02);
  if (IsSpecial(d)) {
    if (d.kind == skSet) maps.Mark(w, kMore, 0x01);
    if (d.kind == skRst) maps.Mark(w, kMore, 0x02);
  } else {
    if (d.kind == 4) maps.Mark(w, kMore, 0x04);
    if (d.kind == 5) maps.Mark(w, kMore, 0x08);
    if (d.kind == 10) maps.Mark(w, kUse, 0x80);
  }
  maps.Mark(w, kMore, 0x40);
  // A length of 0 still leaves the named element itself, so at least one entry is walked.
  const int length = std::max(1, OperandBlockLength(codeOrder, v.codePosition));
  if (length > 1) maps.KeepLength(w, length);
  for (int j = 0; j < length && w + j < kUseBitEntries; ++j) {
    const int e = w + j;
    if (j == 0) {
      // The first element was already marked above; this adds the second-map bit when another
      // block covers it.
      if (maps.Has(e, kBlock, 0x04)) maps.SetSecond(e, kMore, 0x40);
    } else {
      // Inner elements get the covered bit 0x04, not the operand bit. For a block of 8 at entry
      // 1000, entry 1000 has 0x40 and 1001-1007 have 0x04; the same block again sets 0x40 in the
      // second map for all eight.
      if (maps.Has(e, kMore, 0x40) || maps.Has(e, kBlock, 0x04)) maps.SetSecond(e, kMore, 0x40);
      maps.Set(e, kBlock, 0x04);
    }
    if (written) maps.Set(e, kRole, 0x02);
  }
}

// The entry of a register operand's word (index bits removed), -1 when it names none.
int RegisterEntry(uint16_t plain, bool* isGroup) {
  bool c32 = false;
  WordArea area;
  // The word must come without its index bits, since both lookups and the offset below use it as a
  // plain address.
  if (!WordRefKind(plain, CurrentOperandEnv(), isGroup, &c32) || !WordAreaBase(plain, &area)) return -1;
  const int offset = plain - area.start;
  int e = -1;
  int areaEnd = kUseBitEntries;
  switch (area.letter) {
    case 'W':
      // The offset counts bytes and each byte holds eight bit entries, so offset 2 gives entry 16.
      e = offset * 8;
      break;
    case 'T':
      e = kTimerContacts + offset / 2;
      // A timer's register shares the entry of its contact: offset 10 gives 512 + 5 = 517, the
      // entry TimerCounterUse marks for timer 5.
      break;
    case 'C':
      e = area.start == kCounter32First ? kCounter32Contacts + offset / 4 : kCounterContacts + offset / 2;
      break;
    case 'D':
      e = kUseDArea + area.first + offset / 2;
      areaEnd = kUseDArea + kUseDEntries;
      break;
    default:
      e = kUseRegisterArea + area.first + offset / 2;
      areaEnd = kUseDArea;
      break;
  }
  // An address past its area gives -1, so the caller can index the maps with any other result.
  return e >= 0 && e < areaEnd ? e : -1;
}

// The block length of a register operand with the bits that tell where it came from.
int RegisterBlockLength(Maps& maps, int e, const DecodedInstr& codeOrder, const OperandView& v) {
  const bool special = IsSpecial(codeOrder);
  const int number = codeOrder.kind;
  const int position = v.codePosition;
  // Records whether a length was found (0x01) or not (0x02); an unknown length counts as a single
  // register.
  auto found = [&](int length) {
    if (length == 0) {
      maps.Set(e, kBlock, 0x02);
      return 1;
    }
    maps.Set(e, kBlock, 0x01);
    return length;
  };
  int length = 1;
  if (!special && number == fnLcnv && InRange(position, 1, 3)) {
    // The linearisation sizes its tables by its mode.
    length = found(OperandBlockLength(codeOrder, position));
  } else {
    // The rule falls into one of three cases: a row in the block table, a count operand with a
    // limit, or a length of its own. The role bits 0x40 and 0x80 tell the first two apart.
    const BlockRule rule = GetBlockRule(special, IsDouble(codeOrder), number, position);
    const FunctionRow* row = special ? nullptr : FindFunction(number);
    const bool tableRow = row != nullptr && row->blockRow != kNone8 && rule.lengthOperand >= 0;
    const bool counted = !tableRow && rule.lengthOperand >= 0 && rule.limit > 0;
    const bool own = rule.fixed >= 2 || (rule.lengthOperand >= 0 && !tableRow && !counted);
    const int first = own ? OperandBlockLength(codeOrder, position) : 0;
    // A nonzero own length wins over the other cases. If it is 0 and no other case applies, the
    // length stays 1 and no origin bit is set.
    if (first != 0) {
      maps.Set(e, kBlock, 0x01);
      length = first;
    } else if (tableRow) {
      maps.Set(e, kRole, 0x40);
      length = found(OperandBlockLength(codeOrder, position));
    } else if (counted) {
      maps.Set(e, kRole, 0x80);
      length = found(OperandBlockLength(codeOrder, position));
    }
  }
  // Lengths so far count values; a double operand takes two registers for each, so 10 values
  // become 20 registers.
  if (IsDoubleOperand(special, IsDouble(codeOrder), number, position)) length *= 2;
  return length;
}

void RegisterOperandUse(Maps& maps, const DecodedInstr& d, const DecodedInstr& codeOrder,
                        const OperandView& v, int i) {
  if (v.kind == kFRegisterKind) return;
  IndexReg index;
  const uint16_t plain = SplitIndexBits(v.word, &index);
  bool isGroup = false;
  const int e = RegisterEntry(plain, &isGroup);
  if (e < 0) return;
  // The roles are looked up by the operand's place i in the loop, while the block length uses the
  // code position held in v.
  const OperandRoles roles = GetOperandRoleFlags(IsSpecial(d), d.kind, i);
  const bool written = IsDestinationKind(v.kind);
  if (roles.c) maps.Set(e, kBlock, 0x02);
  if (roles.a) maps.Set(e, kRole, 0x10);
  if (roles.b) maps.Set(e, kRole, 0x20);
  // The repeat test and the roles look at earlier uses, so both must come before the operand mark.
  maps.RepeatTest(e);
  maps.Roles(e, roles.a, roles.b, written);
  maps.Mark(e, kMore, 0x80);
  if (index != IndexReg::None) {
    maps.Mark(kUseRegisterArea + (index == IndexReg::V ? kR4164 : kR4165), kMore, 0x80);
    maps.Set(e, kRole, 0x01);
  }
  // This is called for indexed operands too, because it also sets the origin bits of the entry.
  int length = RegisterBlockLength(maps, e, codeOrder, v);
  // With an index register the real address depends on that register's value, so only the named
  // register is counted.
  if (index != IndexReg::None) length = 1;
  // A group names bits in words, and its entries are bits: a length of 2 words becomes 32 entries.
  if (isGroup) length *= kBitsPerGroupWord;
  if (length > 1) maps.KeepLength(e, length);
  const int end = AreaEnd(e);
  for (int j = 0; j < length && e + j < end; ++j) {
    const int x = e + j;
    // The roles of the first entry were applied above. Applying them again would find its own a or
    // b bit and set the 0x08 bit for a single use.
    if (j == 0) {
      if (maps.Has(x, kBlock, 0x04)) maps.SetSecond(x, kMore, 0x80);
      continue;
    }
    if (maps.Has(x, kMore, 0x80) || maps.Has(x, kBlock, 0x04)) maps.SetSecond(x, kMore, 0x80);
    maps.Set(x, kBlock, 0x04);
    maps.Roles(x, roles.a, roles.b, written);
  }
}

void FunctionOperandsUse(Maps& maps, const DecodedInstr& d) {
  // A copy is reordered, so d stays as decoded for ViewOperand while the block lengths read the
  // copy.
  DecodedInstr codeOrder = d;
  ReorderOperands(codeOrder, OrderDirection::ToCode);
  const int count = std::min(GetOperandCount(IsSpecial(d), d.kind), kOperands);
  for (int i = 0; i < count; ++i) {
    const OperandView v = ViewOperand(d, i);
    // Omitted operands, constants and kinds of 0 or below, such as the -1 for no operand, name no
    // element.
    if (v.omitted || v.constant || v.kind <= 0) continue;
    if (v.role == OperandRole::Bit)
      BitOperandUse(maps, d, codeOrder, v);
    else if (v.role == OperandRole::Register)
      RegisterOperandUse(maps, d, codeOrder, v, i);
  }
}

void HardwareUse(Maps& maps, const CodeImage& image) {
  // A configuration byte of 0xFF leaves its input unmarked; each other value marks it as taken by
  // the hardware.
  for (int i = 0; i < 8; ++i) {
    if (image.bytes[kInputsLow + i] != 0xFF) maps.Set(i, kBlock, 0x10);
    if (image.bytes[kInputsHigh + i] != 0xFF) maps.Set(8 + i, kBlock, 0x10);
  }
  constexpr int kY0 = 256;
  for (int i = 0; i < 4; ++i) {
    const uint8_t b = image.bytes[kOutputs + i];
    // Each byte covers a pair: byte 1 stands for entries 258 and 259, and with the value
    // kSingleOutput only 258 is marked.
    if (b == 0xFF) continue;
    maps.Set(kY0 + 2 * i, kBlock, 0x10);
    if (b != kSingleOutput) maps.Set(kY0 + 2 * i + 1, kBlock, 0x10);
  }
}

}  // namespace

void BuildUseMaps(Workspace& ws) {
  UseMaps& m = ws.useMaps;
  // Cleared before the header check, so an image with a bad header leaves empty maps and not those
  // of an earlier program.
  std::memset(&m, 0, sizeof m);
  if (CheckImageHeader(ws) != 0) return;
  Maps maps(m);
  for (int32_t pos = ws.program.progStartWord; pos < ws.program.progEndWord;) {
    const std::optional<DecodedInstr> d = DecodeInstr(ws.image, pos);
    // A word that does not decode is stepped over alone, and the pass tries again at the next
    // word.
    if (!d) {
      ++pos;
      continue;
    }
    // At least one word is taken each time, so the loop moves on even for a word count of 0.
    pos += std::max(1, d->wordCount);
    if (d->cls == icFunction) {
      TimerCounterUse(maps, *d);
      FunctionOperandsUse(maps, *d);
    } else if (d->cls != icLayout && d->cls != icAndLd && d->cls != icOrLd) {
      ListElementUse(maps, *d);
    }
  }
  if (ws.program.ladVersion == 3) HardwareUse(maps, ws.image);
}

}  // namespace quillcore
