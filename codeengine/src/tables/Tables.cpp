/*
 * Holds the working instruction tables and answers questions about them: box shape, operand kinds
 * and widths, codes, OS ranges and word layout. Most lookups go through FindFunction or
 * FindSpecial and return a neutral value when the number has no row. Callers pass operand indexes
 * in code order, which are turned into display positions before a flag or kind row is read;
 * GetOperandName takes a display position directly. Answers depend on gTables as last patched, and
 * a few also on the current gEngineParams.
 */
#include "tables/Tables.h"

#include "frame/EngineParams.h"
#include "instr/Bits.h"
#include "instr/Predicates.h"
#include "tables/AttributeData.h"
#include "tables/FunctionData.h"
#include "tables/KindRowData.h"
#include "tables/LayoutData.h"
#include "tables/OperandKindData.h"
#include "tables/OperandNameData.h"
#include "tables/OperandOrder.h"

namespace quillcore {

// Starts out with the stored rows and is then patched in place. Pointers handed out by the
// functions below refer to this object, so a later patch changes what they show.
InstructionTables gTables = {kStoredAttr,  kStoredFunctions, kStoredSpecials,
                             kStoredKinds, kStoredNameRows,  kStoredOrderRows};

namespace {

template <size_t N>
int Entry(const std::array<int16_t, N>& row, int index) {
  // The lower bound is tested first because a negative index would become a huge size_t. The -1
  // returned is also the filler for unused places in kind rows, so callers see one value for both
  // cases.
  return index >= 0 && size_t(index) < N ? row[size_t(index)] : -1;
}

template <size_t N>
int NameEntry(const std::array<uint8_t, N>& row, int index) {
  return index >= 0 && size_t(index) < N ? row[size_t(index)] : kNone8;
}

}  // namespace

const FunctionRow* FindFunction(int number) {
  if (!InRange(number, 0, kFunctionCount - 1)) return nullptr;
  const FunctionRow& row = gTables.functions[size_t(number)];
  // A number inside the range can still be unassigned, which a null mnemonic marks. Callers must
  // therefore check for nullptr even after a range check.
  return row.mnemonic != nullptr ? &row : nullptr;
}

const SpecialRow* FindSpecial(int kind) {
  if (!InRange(kind, 0, kSpecialCount - 1)) return nullptr;
  return &gTables.specials[size_t(kind)];
}

namespace {

// The same field of a special or a function row; fallback when the number has no row.
template <typename T, typename Get>
T RowField(bool special, int number, T fallback, Get get) {
  // The getter is called with either row type, so the field it reads must have the same name in
  // both. Fields found only in FunctionRow, such as floats and flags4, are read through
  // FindFunction instead.
  if (special) {
    const SpecialRow* s = FindSpecial(number);
    return s ? get(*s) : fallback;
  }
  const FunctionRow* f = FindFunction(number);
  return f ? get(*f) : fallback;
}

// An unknown number yields no flags, so the tests built on this answer false for it.
uint8_t RowFlags2(bool special, int number) {
  return RowField(special, number, uint8_t(0), [](const auto& r) { return r.flags2; });
}

uint8_t RowFlags3(bool special, int number) {
  return RowField(special, number, uint8_t(0), [](const auto& r) { return r.flags3; });
}

}  // namespace

BoxShape GetBoxShape(bool special, int number) {
  return RowField(special, number, BoxShape{0, 0, 0}, [](const auto& r) {
    return BoxShape{r.rows, r.inputs, r.outputs};
  });
}

int GetOperandCount(bool special, int number) {
  return RowField(special, number, 0, [](const auto& r) { return int(r.operands); });
}

bool HasEndMark(bool special, int number) { return (RowFlags2(special, number) & f2EndMark) != 0; }

bool IsPulseAllowed(bool special, int number) { return (RowFlags2(special, number) & f2Pulse) != 0; }

uint16_t GetMinOS(bool special, int number) {
  return RowField(special, number, kNone16, [](const auto& r) { return r.osFrom; });
}

// kNone16 stands both for no upper limit and for an unknown number, so this result alone does not
// show that an instruction exists.
uint16_t GetMaxOS(bool special, int number) {
  return RowField(special, number, kNone16, [](const auto& r) { return r.osTo; });
}

uint16_t GetElementMinOS(int nodeKind) {
  // Kinds 11 to 14 are settled before the table is consulted. For 13 and 14 both bounds are 0x290,
  // which confines them to that one version.
  if (nodeKind == 11 || nodeKind == 12) return 0x100;
  if (nodeKind == 13 || nodeKind == 14) return 0x290;
  if (!InRange(nodeKind, 0, kElementCount - 1)) return kNone16;
  return kElements[size_t(nodeKind)].osFrom;
}

uint16_t GetElementMaxOS(int nodeKind) {
  if (nodeKind == 13 || nodeKind == 14) return 0x290;
  if (!InRange(nodeKind, 0, kElementCount - 1)) return kNone16;
  return kElements[size_t(nodeKind)].osTo;
}

int GetElementOperandKind(int nodeKind) {
  if (!InRange(nodeKind, 0, kElementCount - 1)) return -1;
  uint16_t k = kElements[size_t(nodeKind)].kind;
  return k == kNone16 ? -1 : k;
}

uint16_t GetCodeByte(bool special, int number, bool d32) {
  return RowField(special, number, kNone16, [d32](const auto& r) { return d32 ? r.code32 : r.code; });
}

int GetOperandKind(bool special, int number, int index) {
  if (special) {
    const SpecialRow* s = FindSpecial(number);
    if (s == nullptr || index != 0 || s->kind == kNone16) return -1;
    return s->kind;
  }
  // These three functions have their own tables, which are indexed directly without reordering.
  // The size of a KindRow, six entries, is too small for fnTpctl with its 10 or 11 operands.
  switch (number) {
    case fnTp4:
      return Entry(kKinds72, index);
    case fnTstc:
      return Entry(kKinds73, index);
    case fnTpctl:
      // The table is chosen by the patched operand count rather than by the OS version, so it
      // changes only when RepatchForOs runs.
      return gTables.functions[fnTpctl].operands == kKinds86New.size() ? Entry(kKinds86New, index)
                                                                       : Entry(kKinds86Old, index);
    default:
      break;
  }
  if (FindFunction(number) == nullptr) return -1;
  return Entry(gTables.kinds[size_t(number)], DisplayPosition(false, number, index));
}

int GetOperandName(int number, int position) {
  switch (number) {
    case fnTp4:
      return NameEntry(kNames72, position);
    case fnTstc:
      return NameEntry(kNames73, position);
    case fnTpctl:
      return gTables.functions[fnTpctl].operands == kNames86New.size() ? NameEntry(kNames86New, position)
                                                                       : NameEntry(kNames86Old, position);
    default:
      break;
  }
  const FunctionRow* f = FindFunction(number);
  // A function without a name row must be caught here, since kNone16 would index far beyond the
  // name table.
  if (f == nullptr || f->nameRow == kNone16) return kNone8;
  return NameEntry(gTables.names[f->nameRow], position);
}

const OrderRow* GetOrderRow(bool special, int number) {
  if (special) return nullptr;
  const FunctionRow* f = FindFunction(number);
  if (f == nullptr || f->orderRow == kNone8) return nullptr;
  return &gTables.orders[f->orderRow];
}

uint8_t RowWords16(bool special, int number) {
  return RowField(special, number, uint8_t(0), [](const auto& r) { return r.words16; });
}

bool IsTwoWordOperand(bool special, bool d32, int number, int index) {
  index = DisplayPosition(special, number, index);
  // The range check keeps the shift within its own flags: for index 3, f3TwoWords0 << 3 would be
  // 0x10, which is f3Index0.
  if (!InRange(index, 0, 2)) return false;
  if (d32) return (RowFlags3(special, number) & (f3TwoWords0 << index)) != 0;
  return (RowWords16(special, number) & (w16TwoWords0 << index)) != 0;
}

bool IsDoubleOperand(bool special, bool d32, int number, int index) {
  index = DisplayPosition(special, number, index);
  if (d32) {
    // Four operands fill the top half of flags2, up to 0x80 for index 3, so operand 4 has its bit
    // in flags3.
    if (InRange(index, 0, 3)) return (RowFlags2(special, number) & (f2Double0 << index)) != 0;
    if (index == 4) return (RowFlags3(special, number) & f3Double4) != 0;
    return false;
  }
  return InRange(index, 0, 2) && (RowWords16(special, number) & (w16Pair0 << index)) != 0;
}

bool IsIndexable(bool special, int number, int index) {
  index = DisplayPosition(special, number, index);
  if (special) return index == 0 && (RowFlags3(true, number) & f3Index0) != 0;
  if (InRange(index, 0, 3)) return (RowFlags3(false, number) & (f3Index0 << index)) != 0;
  const FunctionRow* f = FindFunction(number);
  // Shifting f3Index0 by 4 would leave the byte, hence the separate bit in flags4.
  return index == 4 && f != nullptr && (f->flags4 & 0x01) != 0;
}

bool IsFloatOperand(bool special, int number, int index) {
  index = DisplayPosition(special, number, index);
  if (special || !InRange(index, 0, 2)) return false;
  const FunctionRow* f = FindFunction(number);
  return f != nullptr && (f->floats & (flFloat0 << index)) != 0;
}

bool IsModeOperandFunction(int number) {
  switch (number) {
    case fnAscwr:
    case fnLink2:
    case fnLink:
    case fnHspso:
    case fnMpara:
    case fnMhspo:
    case fnMbus:
    case fnClink:
      return true;
    default:
      return false;
  }
}

bool IsRegisterKind(int kind) {
  // This is narrower than the Register role in GetOperandInfo, so the two tests are not
  // interchangeable: kind 36 has that role but is rejected here, while kind 147 is accepted here
  // and has role None there.
  return InRange(kind, 1, 35) || InRange(kind, 41, 44) || InRange(kind, 51, 58) || InRange(kind, 61, 80) ||
         kind == 147;
}

AttrRow ScratchEntryFloat(int number) {
  // The three scratch functions work on a copy of the stored row, so the result depends on the
  // arguments alone and gTables stays unchanged.
  AttrRow row = kStoredAttr[kExtensionCode];
  row.flagsA = 0x48;
  row.flagsB = uint8_t((row.flagsB | bNoConst1) & ~(bNoConst0 | bNoConst1Dec | bIndexWord));
  if (number == fnFloatToInt || number == fnFneg || number == fnFabs) row.flagsB |= bNoConst0;
  // This comes last because it also removes the bNoConst1 set above, leaving neither operand
  // barred from being a constant.
  if (InRange(number, fnFadd, fnFzcp) || number == fnFpow) row.flagsB &= 0xF0;
  return row;
}

AttrRow ScratchEntryCompare(bool d32) {
  AttrRow row = kStoredAttr[kExtensionCode];
  // The two values differ only in aDouble (0x02), which marks the 32-bit form.
  row.flagsA = d32 ? 0xCA : 0xC8;
  row.flagsB &= 0xF0;
  return row;
}

AttrRow ResetScratchEntry() {
  AttrRow row = kStoredAttr[kExtensionCode];
  row.flagsA = 0;
  row.flagsB &= 0xF0;
  return row;
}

AttrRow AttrOf(uint8_t code, int number, bool d32) {
  // For other codes the table row is enough. The extension code is shared by many instructions, so
  // its attributes have to be derived from the number.
  if (code != kExtensionCode) return gTables.attr[code];
  if (IsFloatNumber(number)) return ScratchEntryFloat(number);
  if (IsCompareNumber(number)) return ScratchEntryCompare(d32);
  return ResetScratchEntry();
}

namespace {

// For each function number, the index of its first layout row (kNone8: none).
constexpr auto kLayoutIndex = [] {
  std::array<uint8_t, kFunctionCount> index{};
  for (uint8_t& i : index) i = kNone8;
  // Walking backwards makes the lowest row of a function the last one written, so the index ends
  // at its first row. Indexes are stored in a byte with 255 meaning none, so the table may have at
  // most 255 rows.
  for (size_t r = kLayoutRows.size(); r-- > 0;) index[kLayoutRows[r].function] = uint8_t(r);
  return index;
}();

// The 0 and 1 near the end say that head bits 0 and 1 carry the constant flags of operands 0 and
// 1.
constexpr LayoutRow kPlainLayout{0, OperandLayout::Plain, ClosingWord::None, HeadRule::None, 0, 1, 0, kAnyOs};

}  // namespace

const LayoutRow& GetLayoutRow(int number) {
  if (!InRange(number, 0, kFunctionCount - 1)) return kPlainLayout;
  const uint16_t os = gEngineParams.osVersion;
  // The scan stops at the first row of another function, so all rows of one function must stand
  // together. Both OS bounds are inclusive, and a version outside every range gets the plain
  // layout.
  for (size_t r = kLayoutIndex[size_t(number)]; r < kLayoutRows.size() && kLayoutRows[r].function == number;
       ++r)
    if (os >= kLayoutRows[r].osFrom && os <= kLayoutRows[r].osTo) return kLayoutRows[r];
  return kPlainLayout;
}

bool IsSmallConstant(int kind, uint16_t value) {
  if (kind == 15) return value <= 511;
  if (kind == 18) {
    // The limit of 255 applies only under strictOS below version 0x300. A value of 1000 is then
    // not a constant, though otherwise it is.
    bool narrow = gEngineParams.strictOS && gEngineParams.osVersion < 0x300;
    return value <= (narrow ? 255 : 2047);
  }
  if (InRange(kind, 6, 18) || InRange(kind, 21, 25)) return value <= 255;
  return false;
}

OperandInfo GetOperandInfo(const DecodedInstr& d, int n) {
  const bool special = (d.flags & dfSpecial) != 0;
  const bool d32 = (d.flags & dfDouble) != 0;
  OperandInfo info{};
  info.kind = GetOperandKind(special, d.kind, n);
  // An index outside the operand arrays gets only its kind, because the lines below shift by n and
  // read operands[n].
  if (n < 0 || n >= kOperands) return info;
  info.omitted = (d.omitFlags >> n) & 1;
  // Either the flag or the value can make an operand constant. The value test covers kinds 0 to 40
  // only, so other kinds depend on the flag.
  info.constant = ((d.constFlags >> n) & 1) ||
                  (info.kind >= 0 && info.kind <= 40 && IsSmallConstant(info.kind, d.operands[n]));
  info.twoWords = IsTwoWordOperand(special, d32, d.kind, n);
  const int k = info.kind;
  // Operand 0 of fnMhspo takes its role from its constant flag instead of its kind, so it must be
  // tested before the kind ranges.
  if (!special && d.kind == fnMhspo && n == 0)
    info.cls = (d.constFlags & 1) ? OperandRole::Register : OperandRole::Bit;
  else if (k < 0)
    info.cls = OperandRole::None;
  else if (k <= 80)
    info.cls = OperandRole::Register;
  else if (k <= 120)
    info.cls = OperandRole::Constant;
  else if (k <= 140 || k > 150)
    info.cls = OperandRole::Bit;
  else
    info.cls = OperandRole::None;
  return info;
}

bool HasOmittedOperands(const DecodedInstr& d) {
  const uint16_t om = d.omitFlags;
  if ((d.flags & dfSpecial) == 0) {
    if (d.kind == fnPlso) {
      const bool b3 = om & 0x08, b4 = om & 0x10;
      // Operands 1 and 2 are required. With operand 0 at zero, one of operands 3 and 4 is enough,
      // otherwise both are needed: omitFlags 0x10 passes for operand 0 equal to 0 but counts as an
      // omission for 1.
      return (om & 0x06) != 0 || (d.operands[0] != 0 ? (b3 || b4) : (b3 && b4));
    }
    // The mask covers operands 1 to 9, so a missing operand 0 is not reported. From OS 0x400 no
    // omission is reported for this function.
    if (d.kind == fnTpctl) return !OsFrom400() && (om & 0x03FE) != 0;
  }
  return om != 0;
}

}  // namespace quillcore
