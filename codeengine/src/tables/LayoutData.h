/*
 * Describes, as a table built at compile time, how the operand words and head bits of certain
 * functions are coded. A row ties a function and a range of OS versions to a layout, a closing
 * word, a head rule and the operands whose constant flags sit in head bits 0 and 1. Because coding
 * can change with the OS version, a row is identified by function and version together, not by
 * function alone. The check at the end ties the build to the order of the rows, so an edit that
 * breaks it does not compile.
 */
#pragma once
// The functions whose operand words depart from one word per operand, and the
// head-bit rules of some functions from OS 0x400. A function without a row here
// is Plain, with a closing word of none, head bits 0 and 1 as the constant flags
// of operands 0 and 1.

#include <array>

#include "instr/Numbers.h"
#include "tables/TableTypes.h"

namespace quillcore {

namespace layout_rows {
using L = OperandLayout;
using C = ClosingWord;
using H = HeadRule;
// The last version before 0x400. Range ends are inclusive, so a row ending here and one starting
// at k400 meet without a gap or a shared version.
inline constexpr uint16_t kBelow400 = 0x3FF;
// Rows that start here without a partner for lower versions, such as fnHkey or fnHsctw, leave
// those versions without a row.
inline constexpr uint16_t k400 = 0x400;
}  // namespace layout_rows

// clang-format off
// function, layout, closing word, head rule, head bit 0 / bit 1 carry the constant flag of
// operand (kNone8: the bit is an operand value of the layout), OS from, OS to
inline constexpr auto kLayoutRows = [] {
  using namespace layout_rows;
  // The size must follow the number of rows: too small does not compile, too large leaves
  // default-filled rows at the end. To read a row, take fnLcnv: head bit 0 flags operand 4 as
  // constant and bit 1 operand 1. In fnCrc16 bit 0 flags operand 1, and bit 1 is itself an operand
  // value. fnSevenSegDelay has two rows: the closing zero word is required up to 0x3FF and
  // optional from 0x400, where the Bit1Fixed rule also starts.
  return std::array<LayoutRow, 45>{{
    {fnCmp,           L::Plain,        C::Zero,         H::None,       0, 1, 0,    kAnyOs},
    {fnBreak,         L::BreakNumber,  C::None,         H::None,       0, 1, 0,    kAnyOs},
    {fnCrc16,         L::FlagOperand,  C::None,         H::None,       1, kNone8, 0, kAnyOs},
    {fnAdcnv,         L::FlagOperand,  C::None,         H::None,       1, kNone8, 0, kAnyOs},
    {fnLcnv,          L::Plain,        C::None,         H::None,       4, 1, 0,    kAnyOs},
    {fnMlc,           L::Plain,        C::None,         H::None,       1, 4, 0,    kAnyOs},
    {fnBinToGray,     L::Plain,        C::None,         H::DoubleMark, 0, 1, k400, kAnyOs},
    {fnGrayToBin,     L::Plain,        C::None,         H::DoubleMark, 0, 1, k400, kAnyOs},
    {fnToAsc,         L::AsciiText,    C::None,         H::None,       0, 1, 0,    kAnyOs},
    {fnJmp,           L::JumpCall,     C::None,         H::None,       0, 1, 0,    kAnyOs},
    {fnCall,          L::JumpCall,     C::None,         H::None,       0, 1, 0,    kAnyOs},
    {fnTp4,           L::PackedModes,  C::None,         H::None,       0, 1, 0,    kAnyOs},
    {fnTstc,          L::Tstc,         C::None,         H::None,       0, 1, 0,    kAnyOs},
    {fnHkey,          L::Plain,        C::None,         H::Bit1Fixed,  0, 1, k400, kAnyOs},
    {fnDsw,           L::Plain,        C::None,         H::Bit1Fixed,  0, 1, k400, kAnyOs},
    {fnSevenSegDelay, L::Plain,        C::Zero,         H::None,       0, 1, 0,    kBelow400},
    {fnSevenSegDelay, L::Plain,        C::OptionalZero, H::Bit1Fixed,  0, 1, k400, kAnyOs},
    {fnMuxi,          L::Plain,        C::Zero,         H::None,       0, 1, 0,    kBelow400},
    {fnMuxi,          L::Plain,        C::Zero,         H::Bit1Fixed,  0, 1, k400, kAnyOs},
    {fnPlso,          L::Plso,         C::None,         H::None,       1, 2, 0,    kAnyOs},
    {fnTpsns,         L::PackedModes,  C::None,         H::None,       0, 1, 0,    kAnyOs},
    {fnTpctl,         L::Tpctl,        C::None,         H::None,       0, 1, 0,    kAnyOs},
    {fnTimerD01,      L::Plain,        C::None,         H::DoubleMark, 0, 1, k400, kAnyOs},
    {fnTimerD1,       L::Plain,        C::None,         H::DoubleMark, 0, 1, k400, kAnyOs},
    {fnTimer1s,       L::Plain,        C::None,         H::DoubleMark, 0, 1, k400, kAnyOs},
    {fnHsctw,         L::PackedPair,   C::None,         H::FlagBit0,   0, 1, k400, kAnyOs},
    {fnAscwr,         L::Mode,         C::None,         H::None,       kNone8, kNone8, 0, kAnyOs},
    {fnRamp,          L::Ramp,         C::None,         H::None,       2, 0, 0,    kAnyOs},
    {fnLink2,         L::Mode,         C::None,         H::None,       kNone8, kNone8, 0, kAnyOs},
    {fnLink,          L::Mode,         C::None,         H::None,       kNone8, kNone8, 0, kAnyOs},
    {fnRamp2,         L::Ramp2,        C::None,         H::None,       1, 2, 0,    kAnyOs},
    {fnHspwm,         L::Hspwm,        C::None,         H::None,       3, 4, 0,    kAnyOs},
    {fnHspso,         L::Mode,         C::None,         H::None,       kNone8, kNone8, 0, kAnyOs},
    {fnMpara,         L::Mode,         C::None,         H::None,       kNone8, kNone8, 0, kAnyOs},
    {fnPsoff,         L::Mode,         C::None,         H::None,       kNone8, kNone8, 0, kAnyOs},
    {fnPscnv,         L::Mode,         C::None,         H::None,       kNone8, kNone8, 0, kAnyOs},
    {fnMhspo,         L::Mode,         C::None,         H::None,       kNone8, kNone8, 0, kAnyOs},
    {fnMbus,          L::Mode,         C::None,         H::None,       kNone8, kNone8, 0, kAnyOs},
    {fnClink,         L::SplitLast,    C::None,         H::None,       0, 1, 0,    kAnyOs},
    {fnRwFr,          L::Plain,        C::None,         H::FlagBit0D,  0, 1, k400, kAnyOs},
    {fnWrMp,          L::FlagOperand0, C::None,         H::None,       kNone8, 2, 0, kAnyOs},
    {fnRdMp,          L::FlagOperand0, C::None,         H::None,       kNone8, 2, 0, kAnyOs},
    {fnStat,          L::Mode,         C::None,         H::None,       kNone8, kNone8, 0, kAnyOs},
    {fnIntToFloat,    L::Plain,        C::None,         H::DoubleMark, 0, 1, k400, kAnyOs},
    {fnFloatToInt,    L::Plain,        C::None,         H::DoubleMark, 0, 1, k400, kAnyOs},
  }};
}();

// clang-format on

// Rows stand in function order, and the OS ranges of one function do not overlap.
consteval bool LayoutRowsOrdered() {
  // Starts at 1 because each row is compared with the one before it.
  for (size_t i = 1; i < kLayoutRows.size(); ++i) {
    const LayoutRow& a = kLayoutRows[i - 1];
    const LayoutRow& b = kLayoutRows[i];
    // Equal functions may follow each other, since one function can have several rows. Order also
    // brings those rows together, which is why comparing neighbours is enough for the range test.
    if (a.function > b.function) return false;
    // The row for the older versions must come first and end before the next begins. 0x3FF against
    // 0x400 passes; a first row ending at 0x400 would claim that version twice and fail.
    if (a.function == b.function && a.osTo >= b.osFrom) return false;
  }
  return true;
}
// Evaluated during compilation, so the check costs nothing at run time.
static_assert(LayoutRowsOrdered());

}  // namespace quillcore
