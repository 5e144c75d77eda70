// The match rules of the search: box operands by reference, block and constant, plain
// elements by the mask's kind filter, boxes by name, label and category.
#include "search/SearchMatch.h"

#include <cstring>
#include <optional>
#include <string_view>

#include "check/OperandCheck.h"
#include "decode/Decoder.h"
#include "frame/Workspace.h"
#include "instr/Predicates.h"
#include "ladder/NodeGrid.h"
#include "listing/OperandView.h"
#include "operand/OperandAreas.h"
#include "search/Search.h"
#include "search/SearchGroups.h"
#include "tables/OperandLength.h"
#include "tables/OperandOrder.h"
#include "tables/Tables.h"
#include "vocab/Vocabulary.h"

namespace quillcore {

namespace {

// Decides whether one cell of a network fits the pattern that ParseSearchText left in SearchState.
// The walk calls MatchOperand for the slots of a box while an operand search is on, then MatchCell
// for the cell itself. MatchOperand works out what a slot holds and hands it to the constant,
// reference or block rule, as far as the mask allows. MatchCell tries names first, then elements
// or whole boxes. The pattern must be parsed beforehand; only the result flags boxLevel,
// instruction and namePrefix are written here.
constexpr uint16_t kIndexBits = 0xC000;
constexpr uint16_t kWordOfV = 904;  // R4164
constexpr uint16_t kWordOfZ = 906;  // R4165
constexpr int kDecimalWidth = 7;

// Operand modes of one slot: a constant, a reference, or a bit inside a word operand.
enum class Mode { Constant, Reference, BitElement };

const NodeCell& CellAt(const Workspace& ws, int row, int column) {
  return ws.rows[size_t(row)].cells[column];
}

// An empty stored text is the start of every text, so MatchInstructionName turns away length 0
// before it compares names. The size test keeps memcmp inside a text that is shorter than the
// stored one.
bool StartsWithStored(const SearchState& s, std::string_view text) {
  return text.size() >= size_t(s.textLength) && std::memcmp(text.data(), s.text, size_t(s.textLength)) == 0;
}

// A name against the stored text: the same text, or with the wildcard its start.
bool NameMatches(const SearchState& s, std::string_view name, bool* byPrefix = nullptr) {
  if (int(name.size()) == s.textLength && StartsWithStored(s, name)) return true;
  if (s.wildcard && StartsWithStored(s, name)) {
    if (byPrefix) *byPrefix = true;
    return true;
  }
  return false;
}

// What a slot holds by its operand kind and the cell's attribute bits.
OperandRole SlotRole(int kind, uint8_t attrs, Slot slot) {
  const uint8_t wide = slot == Slot::A ? saAWide : saBWide;
  const uint8_t constant = slot == Slot::A ? saAConst : saBConst;
  // Kinds 1 to 40 lie in both the constant and the register range, so the constant test has to
  // come first. Kind 20 with the slot's constant bit set is a constant, and without it a register.
  if (InRange(kind, 81, 120) || (InRange(kind, 1, 40) && (attrs & constant))) return OperandRole::Constant;
  if (InRange(kind, 1, 80) || (kind == kRegisterOrBitKind && (attrs & wide))) return OperandRole::Register;
  if (InRange(kind, 121, 140) || kind == kRegisterOrBitKind) return OperandRole::Bit;
  return OperandRole::None;
}

// The operand's text as the listing prints it, against the stored text.
bool ListingTextStarts(const SearchState& s, bool isWord, int kind, uint16_t w, const OperandEnv& env) {
  char text[kDecimalWidth + 1];
  OperandRefToText(text, kDecimalWidth, isWord, kind, w, env);
  return StartsWithStored(s, std::string_view(text, kDecimalWidth));
}

bool MatchConstant(const SearchState& s, int kind, uint16_t word) {
  if (!(s.mask & smReference)) return false;
  // Operands of these kinds are compared one higher than they are stored: a stored 9 is found by
  // searching for 10.
  const bool plusOne = kind == 8 || kind == 16 || kind == 17 || kind == 18;
  const uint16_t value = uint16_t(word + (plusOne ? 1 : 0));
  if (value == s.value) return true;
  if (!s.wildcard) return false;
  char digits[kDecimalWidth];
  // The digits are written from the left, so a wildcard compares leading digits: stored text "12"
  // fits 120 and 1234 but not 212.
  WriteUnsignedLeft(digits, kDecimalWidth, value);
  return StartsWithStored(s, std::string_view(digits, kDecimalWidth));
}

// The reference rule, for a register operand (mode 1) or a bit operand (mode 2).
bool MatchReference(const SearchState& s, Mode mode, int kind, OperandRole role, uint16_t w) {
  const OperandEnv env = CurrentOperandEnv();
  if (kind == kFRegisterKind) return false;
  if (mode == Mode::BitElement) {
    if (role != OperandRole::Bit) return false;
    return w == s.bitTarget || (s.wildcard && ListingTextStarts(s, false, kind, w, env));
  }
  // A bit operand gets past this point only for a bit class pattern; a single bit is compared in
  // the BitElement call instead.
  if (role != OperandRole::Register && s.kind != pkBitClass) return false;
  uint16_t word = w;
  switch (s.kind) {
    case pkAllTimers:
    case pkAllCounters:
      // Any register of an area is moved to the start of that area, so one comparison with the
      // target covers all timer or counter values.
      if (IsRegisterRef(w, env)) word = RegisterAreaStart(w, env);
      return (word & uint16_t(~kIndexBits)) == s.operandTarget;
    case pkAllWordGroups:
      return IsWordGroupRef(w, env);
    case pkRegisterClass:
      return InRegisterClass(w, s.cls, env);
    case pkBitClass:
    case pkGroupClass:
      if (s.cls > 4) return false;
      if (s.kind == pkBitClass && role == OperandRole::Bit) return InBitClass(w, s.cls, env);
      // A word group is reduced to the start of its area in the same way, so X* also finds the
      // word groups made of X bits.
      if (IsWordGroupRef(w, env)) word = GroupAreaStart(w);
      return (word & uint16_t(~kIndexBits)) == s.operandTarget;
    default:
      break;
  }
  IndexReg index;
  SplitIndexBits(w, &index);
  // This tests the whole word, index bits included, and it must precede the last comparison
  // because a bare P leaves the target at 0.
  if (s.anyPointer) return w > 0x6FFF;
  if (s.wildcard) return ListingTextStarts(s, true, kind, w, env);
  // With a register in the text, such as R10V, the whole word including its index bits must be
  // equal. A bare V takes any operand indexed by V, and also the V register itself.
  if (s.vIndexed) return (index == IndexReg::V && (!s.exact || w == s.value)) || (!s.exact && w == kWordOfV);
  if (s.zIndexed) return (index == IndexReg::Z && (!s.exact || w == s.value)) || (!s.exact && w == kWordOfZ);
  // Index bits are masked off the operand, so a search for a plain register also finds its indexed
  // uses: for target 10, both 0x000A and 0xC00A match.
  return (w & uint16_t(~kIndexBits)) == s.operandTarget;
}

// The block rule: the target lies inside the block of registers the operand starts.
bool MatchBlock(const Workspace& ws, const SearchState& s, int row, int column, int index, uint16_t w) {
  // Only patterns that name one place can lie inside a block; classes, constants and functions
  // have no single target.
  if (s.kind != pkBit && s.kind != pkRegister && s.kind != pkWordGroup && s.kind != pkTimer &&
      s.kind != pkCounter)
    return false;
  const int t = s.operandTarget;
  const bool groups = s.kind == pkBit || s.kind == pkWordGroup;
  const NodeCell& cell = CellAt(ws, row, column);
  // References count in steps of eight bits, so a register takes two, and a word group or bit can
  // fall on the odd one. Bit 20 has target base + 2, and a group starting at base + 1 covers bits
  // 8 to 23, so it matches here.
  if (groups && w + 1 == t) return true;
  // A double box spans four steps, so the second word begins at w + 2.
  if ((cell.flags & cfDouble) && (w + 2 == t || (groups && w + 3 == t))) return true;
  const int top = row - BoxRow(cell);
  if (top < 0) return false;
  // The block length depends on the decoded instruction, so the box's top row is needed to find
  // its address. A negative address means there is nothing to decode.
  const int32_t address = ws.cells[top][column];
  if (address < 0) return false;
  std::optional<DecodedInstr> d = DecodeInstr(ws.image, address / 2);
  if (!d || d->cls != icFunction) return false;
  const bool special = IsSpecial(*d);
  const int position = CodePosition(special, d->kind, index);
  // The position counts in code order, so the operands must be put into that order before the
  // length is read from them.
  ReorderOperands(*d, OrderDirection::ToCode);
  int length = OperandBlockLength(*d, position);
  if (IsDoubleOperand(special, IsDouble(*d), d->kind, position)) length *= 2;
  // A single register is already covered by the reference rule and the tests above.
  if (length <= 1) return false;
  // A length of 4 at w = 100 covers 100, 102, 104 and 106, and for bits and word groups also 101
  // to 107 in between.
  for (int i = 0; i < length; ++i)
    if (w + 2 * i == t || (groups && w + 2 * i + 1 == t)) return true;
  return false;
}

// ---- Boxes as a whole ----

bool IsOperandCellOfBoxTop(const NodeCell& c) { return IsBox(c) && BoxColumn(c) == 1 && BoxRow(c) == 0; }

// The prefix (omission) bit of a slot that holds an operand.
bool Omitted(const NodeCell& c, Slot slot) {
  return slot == Slot::A ? (c.attrs & saAPresent) && (c.attrs & saAOmitted)
                         : (c.attrs & saBPresent) && (c.attrs & saBOmitted);
}

bool IsMissingOperandBox(const Workspace& ws, int row, int column) {
  const NodeCell& c = CellAt(ws, row, column);
  const int n = c.kind;
  auto at = [&](int r) -> const NodeCell* {
    return row + r < kMaxRows ? &CellAt(ws, row + r, column) : nullptr;
  };
  if (n != fnPlso) {
    // Slot B is checked in each row of the box, but slot A only in the top row, and not at all for
    // fnTpctl.
    const int height = GetBoxShape(false, n).rows;
    for (int r = 0; r < height; ++r)
      if (const NodeCell* x = at(r); x && Omitted(*x, Slot::B)) return true;
    return n != fnTpctl && Omitted(c, Slot::A);
  }
  const NodeCell* r1 = at(1);
  const NodeCell* r2 = at(2);
  if (r1 && (r1->attrs & (saAOmitted | saBOmitted))) return true;
  if (!r2) return false;
  const uint8_t prefixes = r2->attrs & (saAOmitted | saBOmitted);
  // In the third row of this box a non-zero slot A in the top row makes either omitted operand
  // count. With zero there, both must be omitted.
  return c.slotA != 0 ? prefixes != 0 : prefixes == (saAOmitted | saBOmitted);
}

bool MatchBox(const Workspace& ws, SearchState& s, int row, int column) {
  const NodeCell& c = CellAt(ws, row, column);
  // Only the operand cell of the top row can match, so a tall box is found once and not again in
  // its lower rows.
  if (!(s.mask & smBoxName) || !IsOperandCellOfBoxTop(c)) return false;
  const bool special = c.flags & cfSpecial;
  bool match = false;
  switch (s.kind) {
    case pkTimer:
      // The box stores the timer's own number while the pattern counts timers from 512: T5 has the
      // value 517 and matches a slot B of 5. Counters work alike from 768.
      match = special && IsTimerKind(c.kind) && c.slotB + 512 == s.value;
      break;
    case pkCounter:
      match = special && IsCounterKind(c.kind) && c.slotB + 768 == s.value;
      break;
    case pkFunction:
      // The D and P bits of the mask only narrow the search; without them, boxes with and without
      // those forms match.
      match = !special && c.kind == s.function && (!(s.mask & smDForm) || (c.flags & cfDouble)) &&
              (!(s.mask & smPForm) || (c.flags & cfPulse));
      break;
    case pkAllTimers:
      match = special ? IsTimerKind(c.kind) : InRange(c.kind, fnTimerD01, fnTimer1s);
      break;
    case pkAllCounters:
      match = special ? IsCounterKind(c.kind) : c.kind == 7;
      break;
    case pkMissingOperand:
      match = !special && IsMissingOperandBox(ws, row, column);
      break;
    case pkNeedsMC:
      match = InstructionNeedsMC(special, c.kind);
      break;
    case pkCommunication:
      match = !special && IsModeOperandFunction(c.kind);
      break;
    default:
      break;
  }
  if (match) s.boxLevel = s.instruction = true;
  return match;
}

// Names of the special boxes by kind; counters have none.
constexpr const char* kSpecialNames[kSpecialKinds] = {".01S", ".1S", "1S",  nullptr,  nullptr, "SET", "RST",
                                                      "END",  "STP", "STP", "STPEND", "TO",    "FROM"};

// A second name for a function, tried only when its mnemonic does not match.
struct Alias {
  int number;
  const char* name;
};
constexpr Alias kAliases[] = {{fnAdd, "ADD"}, {fnSub, "SUB"}, {fnMul, "MUL"}, {fnDiv, "DIV"}};

bool MatchInstructionName(const Workspace& ws, SearchState& s, int row, int column) {
  const NodeCell& c = CellAt(ws, row, column);
  if (!IsOperandCellOfBoxTop(c) || s.textLength == 0) return false;
  const bool special = c.flags & cfSpecial;
  // A bare number finds the function box with that number, so 15 finds function 15. This is
  // decided before any name is compared.
  if (s.kind == pkConstant) return !special && c.kind == s.value;
  if (special) {
    // The bound protects the table, and kinds without a name give null, which never matches.
    const char* name = c.kind < kSpecialKinds ? kSpecialNames[c.kind] : nullptr;
    return name != nullptr && NameMatches(s, name);
  }
  const FunctionRow* f = FindFunction(c.kind);
  if (f == nullptr || f->rows == 0) return false;
  bool byPrefix = false;
  bool match = NameMatches(s, MnemonicText(false, c.kind), &byPrefix);
  for (const Alias& a : kAliases)
    if (!match && a.number == c.kind) match = NameMatches(s, a.name, &byPrefix);
  // The flag is set only when the wildcard was needed; a name equal to the whole stored text
  // leaves it alone.
  if (match && byPrefix) s.namePrefix = true;
  return match;
}

bool MatchLabelName(const Workspace& ws, const SearchState& s, int row, int column) {
  const NodeCell& c = CellAt(ws, row, column);
  if (!IsOperandCellOfBoxTop(c) || (c.flags & cfSpecial) || (c.kind != fnLbl && !IsJumpOrCall(c.kind)))
    return false;
  if (column < 1 || column > kColumns - 2) return false;  // the name spans the cells beside this one
  char name[6];
  GetLabelNodeText(ws.rows, row, column, name, false);
  // A name may fill all six characters and leave no terminator, so the length is bounded by the
  // buffer.
  return NameMatches(s, std::string_view(name, strnlen(name, sizeof name)));
}

// ---- Plain cells ----

bool PassesKindFilter(uint8_t kind, uint32_t mask) {
  // The top byte goes before the low bits: with contacts only or coils only set, the individual
  // kind bits are not looked at. If both are set, contacts win.
  const uint8_t top = uint8_t(mask >> 24);
  if (top & kTopContactsOnly) return InRange(kind, nkContact, nkContactDown);
  if (top & kTopCoilsOnly) return IsCoilKind(kind);
  switch (kind) {
    case nkContact:
      return mask & smContact;
    case nkContactNot:
      return mask & smContactNot;
    case nkContactUp:
      return mask & smContactUp;
    case nkContactDown:
      return mask & smContactDown;
    case nkCoil:
    case nkCoilL:
    case nkCoilSet:
      return mask & smCoil;
    case nkCoilNot:
    case nkCoilNotL:
    case nkCoilReset:
      return mask & smCoilNot;
    default:
      return false;
  }
}

bool MatchElement(const NodeCell& c, const SearchState& s) {
  if (IsBox(c) || !PassesKindFilter(c.kind, s.mask)) return false;
  const uint16_t a = uint16_t(c.slotA);
  switch (s.kind) {
    case pkBit:
    case pkTimer:
    case pkCounter:
      // Bits, timers and counters share one number range, so one comparison serves all three:
      // timers hold 512 to 767 and counters 768 to 1023.
      return a == s.value;
    case pkAllTimers:
      return InRange(a, 512, 767);
    case pkAllCounters:
      return InRange(a, 768, 1023);
    case pkBitClass:
      return InBitClass(a, s.cls, CurrentOperandEnv());
    default:
      return false;
  }
}

// The value search: coils, contacts or any element whose operand equals the value.
bool MatchValue(const NodeCell& c, const SearchState& s) {
  if (IsBox(c)) return false;
  const uint8_t top = uint8_t(s.mask >> 24);
  const bool coil = IsCoilKind(c.kind);
  const bool contact = InRange(c.kind, nkContact, nkContactDown);
  // MatchCell comes here only with a top byte of 32 or more, so 32 to 95 means coils, 96 to 159
  // contacts, and 160 upwards both.
  const bool wanted = top < 96 ? coil : top < 160 ? contact : coil || contact;
  return wanted && uint16_t(c.slotA) == s.searchValue;
}

}  // namespace

bool MatchOperand(Workspace& ws, SearchState& s, int row, int column, Slot slot) {
  const NodeCell& c = CellAt(ws, row, column);
  if (!IsBox(c) || BoxColumn(c) != 1) return false;
  const bool special = c.flags & cfSpecial;
  const bool compare = IsCompareCell(c);
  const int boxRow = BoxRow(c);
  if (boxRow == 0 && slot == Slot::B && !compare) return false;
  // Slot B comes before slot A in the lower rows: row 1 gives 1 and 2, row 2 gives 3 and 4. In the
  // top row slot A is 0, and slot B is 1 in a compare box. HitOf in the walk reports the same
  // numbers, so both must change together.
  const int index = boxRow == 0 ? (slot == Slot::B ? 1 : 0) : (slot == Slot::B ? 2 * boxRow - 1 : 2 * boxRow);
  if (index >= GetOperandCount(special, c.kind)) return false;
  const int kind = GetOperandKind(special, c.kind, CodePosition(special, c.kind, index));
  if (kind < 0 || (kind & 0x8000)) return false;
  // An operand counts as either written or read, never both, and the matching mask bit must be
  // set.
  const bool written = IsDestinationKind(kind) || GetOperandRoleFlags(special, c.kind, index).b;
  if (!(s.mask & (written ? smWritten : smRead))) return false;
  if (c.attrs & (slot == Slot::A ? saAOmitted : saBOmitted)) return false;
  const OperandRole role = SlotRole(kind, c.attrs, slot);
  if (role == OperandRole::None) return false;
  const uint16_t w = uint16_t(slot == Slot::A ? c.slotA : c.slotB);
  // Constants and references exclude each other: a constant pattern never looks at registers, nor
  // a register pattern at constants.
  if (s.constantSearch) return role == OperandRole::Constant && MatchConstant(s, kind, w);
  if (role == OperandRole::Constant) return false;
  if ((s.mask & smReference) && MatchReference(s, Mode::Reference, kind, role, w)) return true;
  if ((s.mask & smBlock) && role == OperandRole::Register && MatchBlock(ws, s, row, column, index, w))
    return true;
  // For a bit pattern the word groups that start at or contain the bit were tried above; this last
  // call compares the bit number itself.
  return s.bitElementSearch && (s.mask & smReference) && MatchReference(s, Mode::BitElement, kind, role, w);
}

bool MatchCell(Workspace& ws, SearchState& s, int row, int column) {
  const NodeCell& c = CellAt(ws, row, column);
  // A value search reads no text, so it must branch off before anything uses the pattern.
  if ((s.mask >> 24) >= kValueSearchTop) return MatchValue(c, s);
  if ((s.mask & smBoxName) && MatchInstructionName(ws, s, row, column)) {
    s.instruction = true;
    return true;
  }
  if ((s.mask & smLabelName) && MatchLabelName(ws, s, row, column)) return true;
  const bool elementKind = s.kind == pkBit || s.kind == pkBitClass;
  const bool eitherKind =
      s.kind == pkTimer || s.kind == pkCounter || s.kind == pkAllTimers || s.kind == pkAllCounters;
  // Timer and counter patterns fit both contacts or coils and boxes, so the cell decides which
  // rule applies. Single bits and bit classes never match a box here, only through its operands.
  if (elementKind || (eitherKind && !IsBox(c))) return MatchElement(c, s);
  return MatchBox(ws, s, row, column);
}

}  // namespace quillcore
