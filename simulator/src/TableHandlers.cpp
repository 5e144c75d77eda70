// Table instructions: single entries under a pointer register (R->T, T->R, T->T),
// searches and comparisons (R-T_S, T-T_C) and whole tables (BT_M, T_SWP, T_FIL, T_SHF,
// T_ROT). Odd codes are the 32-bit forms, whose entries are two registers; the pointer
// Pr is one 16-bit register holding an entry index. A length word of 1..limit holds L - 1,
// any other word names a register holding L (word 0 names no register: operand error).

#include "HandlerSupport.h"

namespace simvane {
namespace {

constexpr unsigned kPointerLengthWords = 2047, kLengthWords = 255;
constexpr uint32_t kMaxPointerLength = 2048, kMaxLength = 256;

// Index check of a table operand before its length is known (one entry).
bool TableReference(int i, bool wide) {
  if (!CheckIndexedRef(i, wide ? 1 : 0)) return true;
  SetOperandError();
  return false;
}

enum class Transfer { RegisterToTable, TableToRegister, TableToTable };

// R->T (Rs, Td, L, Pr), T->R (Ts, L, Pr, Rd), T->T (Ts, Td, L, Pr): inputs EN (bit 2),
// INC (bit 1), CLR (bit 0); outputs END, ERR. CLR works with EN off too.
uint16_t PointerTransfer(Transfer kind) {
  const bool wide = Wide();
  const int rsWords = kind == Transfer::RegisterToTable && wide ? 2 : 1;  // R->T's Rs slot
  const int lengthWord = kind == Transfer::TableToRegister ? 1 : rsWords + 1;
  const int32_t pointer = OperandCell(lengthWord + 1, 1);
  if (pointer == kNoCell) return kNotExecuted;
  if (Input(0)) Set16(uint32_t(pointer), 0);
  if (!Input(2)) return kNotExecuted;
  uint32_t value = 0;
  if (kind == Transfer::RegisterToTable && !ValueOperand(0, 1, wide, value)) return kNotExecuted;
  const int source = kind == Transfer::RegisterToTable ? -1 : 0;
  const int dest = kind == Transfer::TableToRegister ? -1 : rsWords;
  if ((source >= 0 && !TableReference(source, wide)) || (dest >= 0 && !TableReference(dest, wide)))
    return kNotExecuted;
  uint32_t length;
  if (!LengthOperand(lengthWord, 1, kPointerLengthWords, length)) return kNotExecuted;
  const uint32_t i = Get16(uint32_t(pointer));
  if (length < 2 || length > kMaxPointerLength || i > length - 1) return 2;
  if (kind == Transfer::TableToRegister) {
    const Entries ts = TableOperand(0, length, wide);
    const int32_t rd = OperandCell(3, wide ? 2 : 1);
    if (ts.cell == kNoCell || rd == kNoCell) return kNotExecuted;
    WriteValue(rd, ts.Get(i), wide);
  } else {
    const Entries td = TableOperand(dest, length, wide);
    if (td.cell == kNoCell) return kNotExecuted;
    if (kind == Transfer::TableToTable) {
      const Entries ts = TableOperand(0, length, wide);
      if (ts.cell == kNoCell) return kNotExecuted;
      value = ts.Get(i);
    }
    td.Set(i, value);
  }
  if (Input(1)) Set16(uint32_t(pointer), uint16_t(i + 1));
  return i == length - 1 ? 1 : 0;
}

// R-T_S (Rs a register, Ts, L, Pr) and T-T_C (Ta, Tb, L, Pr): inputs EN (bit 2), FHD
// (bit 1), D/S (bit 0: look for a difference); outputs FND, END, ERR. The search goes on
// after the previous find unless FHD is on or the pointer stands on the last entry.
uint16_t Search(bool registerAgainstTable) {
  const bool wide = Wide();
  const int first = registerAgainstTable && wide ? 2 : 1;  // the table after Rs (or Ta)
  const int32_t pointer = OperandCell(first + 2, 1);
  if (pointer == kNoCell || !Input(2)) return kNotExecuted;
  uint32_t rs = 0;
  if (registerAgainstTable) {
    const int32_t cell = OperandCell(wide ? 1 : 0, wide ? 2 : 1);
    if (cell == kNoCell) return kNotExecuted;
    rs = ReadValue(cell, wide);
  } else if (!TableReference(0, wide)) {
    return kNotExecuted;
  }
  if (!TableReference(first, wide)) return kNotExecuted;
  uint32_t length;
  if (!LengthOperand(first + 1, 1, kLengthWords, length)) return kNotExecuted;
  const uint32_t i = Get16(uint32_t(pointer));
  if (length < 2 || length > kMaxLength || i > length - 1) return 4;
  const Entries tb = TableOperand(first, length, wide);
  const Entries ta = registerAgainstTable ? Entries{kNoCell, wide} : TableOperand(0, length, wide);
  if (tb.cell == kNoCell || (!registerAgainstTable && ta.cell == kNoCell)) return kNotExecuted;
  const bool difference = Input(0);
  const uint32_t from = Input(1) || i == length - 1 ? 0 : i + 1;
  for (uint32_t j = from; j < length; ++j) {
    const uint32_t a = registerAgainstTable ? rs : ta.Get(j);
    if ((tb.Get(j) != a) == difference) {
      Set16(uint32_t(pointer), uint16_t(j));
      return j == length - 1 ? 3 : 1;
    }
  }
  Set16(uint32_t(pointer), uint16_t(length - 1));
  return 2;
}

// The length of a whole-table instruction (word `lengthWord`) and its tables at words a
// and b (b < 0: none). False when the instruction does nothing: a bad length or a
// refused operand (which has set the operand error flag).
bool WholeTables(int a, int b, int lengthWord, bool wide, uint32_t& length, Entries& ta, Entries& tb) {
  if (!TableReference(a, wide) || (b >= 0 && !TableReference(b, wide))) return false;
  if (!LengthOperand(lengthWord, 1, kLengthWords, length)) return false;
  if (length < 2 || length > kMaxLength) return false;
  ta = TableOperand(a, length, wide);
  tb = b >= 0 ? TableOperand(b, length, wide) : Entries{kNoCell, wide};
  return ta.cell != kNoCell && (b < 0 || tb.cell != kNoCell);
}

enum class Direction { TowardsEnd, TowardsStart };

// T_SHF and T_ROT: Td[k] := Ts[k - 1] (towards the end, L/R on) or Ts[k + 1], with `in`
// entering at the free end. Entries are read before they are overwritten, so Ts and Td
// may be the same table.
void MoveByOne(const Entries& ts, const Entries& td, uint32_t length, Direction d, uint32_t in) {
  if (d == Direction::TowardsEnd) {
    for (uint32_t k = length - 1; k >= 1; --k) td.Set(k, ts.Get(k - 1));
    td.Set(0, in);
  } else {
    for (uint32_t k = 0; k + 1 < length; ++k) td.Set(k, ts.Get(k + 1));
    td.Set(length - 1, in);
  }
}

}  // namespace

uint16_t RegisterToTableFunction() { return PointerTransfer(Transfer::RegisterToTable); }
uint16_t TableToRegisterFunction() { return PointerTransfer(Transfer::TableToRegister); }
uint16_t TableToTableFunction() { return PointerTransfer(Transfer::TableToTable); }
uint16_t TableSearchFunction() { return Search(true); }
uint16_t TableCompareFunction() { return Search(false); }

// BT_M: Td[i] := Ts[i] from i = 0 upward.
uint16_t TableMoveFunction() {
  uint32_t length;
  Entries ts, td;
  if (!Input(0) || !WholeTables(0, 1, 2, Wide(), length, ts, td)) return 0;
  for (uint32_t i = 0; i < length; ++i) td.Set(i, ts.Get(i));
  return 0;
}

// T_SWP: exchanges Ta[i] and Tb[i] from i = 0 upward.
uint16_t TableSwapFunction() {
  uint32_t length;
  Entries ta, tb;
  if (!Input(0) || !WholeTables(0, 1, 2, Wide(), length, ta, tb)) return 0;
  for (uint32_t i = 0; i < length; ++i) {
    const uint32_t a = ta.Get(i);
    ta.Set(i, tb.Get(i));
    tb.Set(i, a);
  }
  return 0;
}

// T_FIL: every entry of Td (word 1, or 2) := Rs (a value in word 0, or words 0-1).
uint16_t TableFillFunction() {
  const bool wide = Wide();
  uint32_t rs, length;
  Entries td, none;
  if (!Input(0) || !ValueOperand(0, 1, wide, rs)) return 0;
  if (!WholeTables(wide ? 2 : 1, -1, wide ? 3 : 2, wide, length, td, none)) return 0;
  for (uint32_t i = 0; i < length; ++i) td.Set(i, rs);
  return 0;
}

// T_SHF: IW (a value in word 0, or 0-1) shifted in, the entry shifted out into the
// register OW (taken before anything is written); Ts, Td, L and OW follow IW. EN is
// input bit 1, L/R bit 0.
uint16_t TableShiftFunction() {
  const bool wide = Wide();
  const int ts = wide ? 2 : 1;
  uint32_t iw, length;
  Entries source, dest;
  if (!Input(1) || !ValueOperand(0, 1, wide, iw)) return 0;
  if (!WholeTables(ts, ts + 1, ts + 2, wide, length, source, dest)) return 0;
  const int32_t ow = OperandCell(ts + 3, wide ? 2 : 1);
  if (ow == kNoCell) return 0;
  const Direction d = Input(0) ? Direction::TowardsEnd : Direction::TowardsStart;
  WriteValue(ow, source.Get(d == Direction::TowardsEnd ? length - 1 : 0), wide);
  MoveByOne(source, dest, length, d, iw);
  return 0;
}

// T_ROT: Ts (word 0) rotated by one entry into Td (word 1); EN is input bit 1, L/R bit 0.
uint16_t TableRotateFunction() {
  uint32_t length;
  Entries ts, td;
  if (!Input(1) || !WholeTables(0, 1, 2, Wide(), length, ts, td)) return 0;
  const Direction d = Input(0) ? Direction::TowardsEnd : Direction::TowardsStart;
  MoveByOne(ts, td, length, d, ts.Get(d == Direction::TowardsEnd ? length - 1 : 0));
  return 0;
}

}  // namespace simvane
