/*
 * Builds a compile-time table of 256 BoxRule rows in which the array index is the code byte, so a
 * row's place is its key and the hex note at its end only helps the reader. Small constexpr
 * helpers turn operand words into OperandUse entries, while the result constants and the imported
 * BoxFamily names fill other columns. Adding or dropping a row in the middle moves the rows after
 * it to other codes. Too few rows still compile, with default rows at the tail, whereas too many
 * do not. The short names are confined to rule_data, so they do not spill into quillcore.
 */
#pragma once
// The function codes as the controller's dispatch table and handlers have them: one row
// per code byte. Columns: name, family, length in bytes with the head (0: worked out by
// the handler), the enable input's bit, the result with the enable off, the result of a
// refused operand, the result bits a run may set, whether a run sets exactly one of
// them, whether values it reads may make it refuse, and what its operand words are
// (V value with its constant mask, V2 a 32-bit value, R read, W written, M read and
// written, C count, T table read, TW table written, K key bits, L latch bits, BR a bit
// range written, I an immediate word).

#include <array>

#include "runs/BoxRules.h"

namespace quillcore {

namespace rule_data {

// Describes a value that takes one operand word. w counts operand words from 0, after the head:
// 0xAC is 6 bytes long, 2 for the head and 4 for words 0 and 1, hence V(0, 1), W(1, 1). The third
// field holds the constant mask here, not a width as in R, W and M. The mask cannot be worked out
// from w: 0x16 has V(1, 2), then V(3, 1), then V(4, 0), whose mask selects no bit.
constexpr OperandUse V(uint8_t w, uint8_t mask) { return {UseRole::Value, w, mask}; }
// The value takes two operand words, w and w + 1, so the next entry starts at w + 2. In 0x63 V2(1,
// 1) covers words 1 and 2, V2(3, 2) covers words 3 and 4, and W(5, 2) is word 5, which fits the
// length of 2 + 6 * 2 = 14 bytes. Word 0 has no entry there, so an entry's place in the list is
// not its word number. An entry put at w + 1 would take half of the value for an operand of its
// own.
constexpr OperandUse V2(uint8_t w, uint8_t mask) { return {UseRole::Value32, w, mask}; }
// One operand word names the first register and n is how many registers in a row are read from
// there. n therefore does not move the next entry: 0x6C has R(0, 3), R(1, 3), W(2, 3), three
// registers each, yet its 8 bytes are the head and just three words. There is no constant mask to
// give, so an operand that may be a constant has to be a V or V2 instead.
constexpr OperandUse R(uint8_t w, uint8_t n) { return {UseRole::Read, w, n}; }
// n is the width of the result in registers, which need not match the width of the inputs: 0x66
// takes two one-word values and has W(2, 2), and 0x67 takes two V2 values and has W(5, 4). It has
// to cover the whole result, since whatever is worked out from the row knows of no register past
// w's first n. The entry says nothing of a read, so an operand whose old content matters needs M.
constexpr OperandUse W(uint8_t w, uint8_t n) { return {UseRole::Write, w, n}; }
// For an operand that is both source and destination, where the new content depends on the old. In
// 0x96 M(0, 1) is the sole operand, and 0xB7 has M(0, 2), M(1, 2), two registers on each side
// though the box is only 6 bytes long. Turning such an entry into W would hide that the box
// depends on earlier writes to those registers, and turning it into R would hide the change it
// makes.
constexpr OperandUse M(uint8_t w, uint8_t n) { return {UseRole::Modify, w, n}; }
// The 1 is the same for each count and is not the count itself, which the row does not hold. A
// count need not belong to a table nor follow one: 0xBA has V(0, 1), C(1) with no table, 0xE2 has
// C(0) ahead of T(1), and 0xB0 has two counts, C(2) and C(3). Unlike V, it takes no constant mask,
// so the row records none for it.
constexpr OperandUse C(uint8_t w) { return {UseRole::Count, w, 1}; }
// w is the operand word that names the start of the table, and the fixed 1 is not its length. The
// length is not always found in a Count entry either: 0x10 has one count, C(2), beside two tables,
// while 0xC0 has V(0, 1), T(1), W(2, 1) and no count at all. Code that needs the extent of a table
// must allow for one that is known only at run time, which is what BitSpan::unbounded expresses.
constexpr OperandUse T(uint8_t w) { return {UseRole::Table, w, 1}; }
// As with T, the fixed 1 is no length. A row may hold more than one: 0xC2 marks both of its tables
// as written, TW(0) and TW(1). Words without an entry still count towards w: 0xF0 is 18 bytes,
// that is 2 + 8 * 2, so its words run from 0 to 7 and TW(7) is the last, with words 0 to 6 not
// listed. Likewise an empty list does not mean a box without operand words, as 0x82 is 4 bytes
// long and so has one.
constexpr OperandUse TW(uint8_t w) { return {UseRole::TableOut, w, 1}; }
// Used by 0xEA and 0xEB alone, for word 0. The operand stands for bits, not for a register's
// content, and the fixed 1 tells nothing of how many, so a reader of the row has to take the
// extent from the role.
constexpr OperandUse K(uint8_t w) { return {UseRole::KeyBits, w, 1}; }
// Goes with K in 0xEA and 0xEB, where it is the last word: 8 bytes are the head and words 0 to 2.
// It stays at word 2 in both rows although the result before it grows from W(1, 1) to W(1, 2),
// because that width is in registers and not in operand words. Its role differs from K's so that
// the two groups of bits in one row can be told apart.
constexpr OperandUse L(uint8_t w) { return {UseRole::LatchBits, w, 1}; }
// The target is a run of single bits, not whole registers as with W, and the row gives no length
// for it. It is word 3 in 0xD8 but word 4 in 0xD9, since the V2 at the front of the latter takes
// one word more than V. Both rows also have the last flag set: values they read may make them
// refuse.
constexpr OperandUse BR(uint8_t w) { return {UseRole::BitRange, w, 1}; }
// The operand word is itself the data, so it must not be looked up as a register, whatever its
// number. That is also why there is neither a constant mask nor a width to pass. The entry still
// has to be listed at its true word, which need not be the first: 0x7C has I(0), but 0x1E has I(1)
// after TW(0).
constexpr OperandUse I(uint8_t w) { return {UseRole::Immediate, w, 1}; }

using enum BoxFamily;
// NE and RN both stand for a NotExecuted, but of two different enum types, for two neighbouring
// columns. The choice here does not settle the next column: 0x62 is NE with RZ, so it counts as
// not executed with the enable off but gives zero when an operand is refused, while 0xAC gives
// zero in both cases.
constexpr OffResult NE = OffResult::NotExecuted, OZ = OffResult::Zero;
// The choice has to be made for each code and not copied from a row that looks alike: 0xC6 and
// 0xCA have the same length, operands and result mask, yet the first has RZ and the second RN. R1
// and R2 serve one row each, 0x16 and 0x75, where a refused operand gives a result other than
// zero. RZ also occurs with a result mask of 0x0, as in 0x46.
constexpr RefusedResult RN = RefusedResult::NotExecuted, RZ = RefusedResult::Zero, R1 = RefusedResult::One,
                        R2 = RefusedResult::Two;

// clang-format off
inline constexpr std::array<BoxRule, 256> kBoxRules = {{
  {"UDCTR", UpDownCounter, 6, 0, NE, RN, 0x1, false, false, {V(0, 1), M(1, 1)}},  // 0x00
  {"UDCTR", UpDownCounter, 8, 0, NE, RN, 0x1, false, false, {V2(0, 1), M(2, 2)}},  // 0x01
  {"MBSHF", Plain, 8, 2, NE, RN, 0x1, false, false, {T(0), TW(1), C(2)}},  // 0x02
  {"ASCWR", Unknown, 6, 0, NE, RN, 0x0, false, false, {}},  // 0x03
  {"BSHF", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x04
  {"BSHF", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x05
  {"R->T", PointerClear, 10, 2, NE, RN, 0x3, false, false, {V(0, 1), TW(1), C(2), M(3, 1)}},  // 0x06
  {"R->T", PointerClear, 12, 2, NE, RN, 0x3, false, false, {V2(0, 1), TW(2), C(3), M(4, 1)}},  // 0x07
  {"T->R", PointerClear, 10, 2, NE, RN, 0x3, false, false, {T(0), C(1), M(2, 1), W(3, 1)}},  // 0x08
  {"T->R", PointerClear, 10, 2, NE, RN, 0x3, false, false, {T(0), C(1), M(2, 1), W(3, 2)}},  // 0x09
  {"T->T", PointerClear, 10, 2, NE, RN, 0x3, false, false, {T(0), TW(1), C(2), M(3, 1)}},  // 0x0A
  {"T->T", PointerClear, 10, 2, NE, RN, 0x3, false, false, {T(0), TW(1), C(2), M(3, 1)}},  // 0x0B
  {"R-T_S", Search, 10, 2, NE, RN, 0x7, false, false, {R(0, 1), T(1), C(2), M(3, 1)}},  // 0x0C
  {"R-T_S", Search, 12, 2, NE, RN, 0x7, false, false, {R(1, 2), T(2), C(3), M(4, 1)}},  // 0x0D
  {"MBRD", PointerClear, 8, 2, NE, RN, 0x3, false, false, {T(0), C(1), M(2, 1)}},  // 0x0E
  {"TDSP", Unknown, 16, 0, NE, RN, 0x0, false, false, {}},  // 0x0F
  {"T-T_C", Search, 10, 2, NE, RN, 0x7, false, false, {T(0), T(1), C(2), M(3, 1)}},  // 0x10
  {"T-T_C", Search, 10, 2, NE, RN, 0x7, false, false, {T(0), T(1), C(2), M(3, 1)}},  // 0x11
  {"MCMP", Search, 10, 2, NE, RN, 0x7, false, false, {T(0), T(1), C(2), M(3, 1)}},  // 0x12
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x13
  {"PLSO", Unknown, 12, 0, NE, RN, 0x0, false, false, {}},  // 0x14
  {"PLSO", Unknown, 16, 0, NE, RN, 0x0, false, false, {}},  // 0x15
  {"RAMP", Ramp, 14, 2, NE, R1, 0x7, false, false, {I(0), V(1, 2), M(2, 1), V(3, 1), V(4, 0), M(5, 2)}},  // 0x16
  {"PID", Unknown, 12, 0, NE, RN, 0x0, false, false, {}},  // 0x17
  {"LINK2", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x18
  {"LINK", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x19
  {"HSPSO", Unknown, 6, 0, NE, RN, 0x0, false, false, {}},  // 0x1A
  {"M-BUS", Unknown, 6, 0, NE, RN, 0x0, false, false, {}},  // 0x1B
  {"CLINK", Unknown, 8, 0, NE, RN, 0x0, false, false, {}},  // 0x1C
  {"MHSPO", Unknown, 6, 0, NE, RN, 0x0, false, false, {}},  // 0x1D
  {"RW-FR", Plain, 10, 2, NE, RN, 0x1, false, true, {TW(0), I(1), M(2, 1), V(3, 1)}},  // 0x1E
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x1F
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x20
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x21
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x22
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x23
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x24
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x25
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x26
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x27
  {"BSHF", ShiftRegister, 4, 3, NE, RZ, 0x1, false, false, {M(0, 1)}},  // 0x28
  {"BSHF", ShiftRegister, 4, 3, NE, RZ, 0x1, false, false, {M(0, 2)}},  // 0x29
  {"MBWR", PointerClear, 8, 3, NE, RN, 0x3, false, false, {TW(0), C(1), M(2, 1)}},  // 0x2A
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x2B
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x2C
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x2D
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x2E
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x2F
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x30
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x31
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x32
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x33
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x34
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x35
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x36
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x37
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x38
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x39
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x3A
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x3B
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x3C
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x3D
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x3E
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x3F
  {"C16", Counter, 6, 0, NE, RN, 0x1, false, false, {V(0, 1), M(1, 1)}},  // 0x40
  {"T.01S", RegisterTimer, 0, 0, NE, RN, 0x3, false, false, {V(0, 1), M(1, 1)}},  // 0x41
  {"T.1S", RegisterTimer, 0, 0, NE, RN, 0x3, false, false, {V(0, 1), M(1, 1)}},  // 0x42
  {"T1S", RegisterTimer, 0, 0, NE, RN, 0x3, false, false, {V(0, 1), M(1, 1)}},  // 0x43
  {"BITWR", Plain, 6, 1, NE, RN, 0x1, false, false, {V(0, 1), M(1, 1)}},  // 0x44
  {"BITWR", Plain, 6, 1, NE, RN, 0x1, false, false, {V(0, 1), M(1, 2)}},  // 0x45
  {"T_SHF", Plain, 12, 1, OZ, RZ, 0x0, false, false, {V(0, 1), T(1), TW(2), C(3), W(4, 1)}},  // 0x46
  {"T_SHF", Plain, 14, 1, OZ, RZ, 0x0, false, false, {V2(0, 1), T(2), TW(3), C(4), W(5, 2)}},  // 0x47
  {"QUEUE", Plain, 12, 1, NE, RN, 0x7, false, false, {V(0, 1), TW(1), C(2), M(3, 1), W(4, 1)}},  // 0x48
  {"QUEUE", Plain, 14, 1, NE, RN, 0x7, false, false, {V2(0, 1), TW(2), C(3), M(4, 1), W(5, 2)}},  // 0x49
  {"STACK", Plain, 12, 1, NE, RN, 0x7, false, false, {V(0, 1), TW(1), C(2), M(3, 1), W(4, 1)}},  // 0x4A
  {"STACK", Plain, 14, 1, NE, RN, 0x7, false, false, {V2(0, 1), TW(2), C(3), M(4, 1), W(5, 2)}},  // 0x4B
  {"MBCNT", Plain, 8, 1, NE, RN, 0x1, false, false, {T(0), C(1), W(2, 1)}},  // 0x4C
  {"ENCOD", Plain, 10, 1, NE, RN, 0x3, false, false, {T(0), W(1, 1), C(2), C(3)}},  // 0x4D
  {"MBROT", Plain, 8, 1, NE, RN, 0x1, false, false, {T(0), TW(1), C(2)}},  // 0x4E
  {"C32", Counter, 8, 0, NE, RN, 0x1, false, false, {V2(0, 1), M(2, 2)}},  // 0x4F
  {"SHFL", Plain, 6, 1, NE, RN, 0x3, false, false, {V(0, 1), M(1, 1)}},  // 0x50
  {"SHFL", Plain, 6, 1, NE, RN, 0x3, false, false, {V(0, 1), M(1, 2)}},  // 0x51
  {"SHFR", Plain, 6, 1, NE, RN, 0x3, false, false, {V(0, 1), M(1, 1)}},  // 0x52
  {"SHFR", Plain, 6, 1, NE, RN, 0x3, false, false, {V(0, 1), M(1, 2)}},  // 0x53
  {"TPCTL", Unknown, 20, 0, NE, RN, 0x0, false, false, {}},  // 0x54
  {"TSTC", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x55
  {"SORT", Plain, 8, 1, NE, RN, 0x1, false, false, {T(0), TW(1), C(2)}},  // 0x56
  {"SORT", Plain, 8, 1, NE, RN, 0x1, false, false, {T(0), TW(1), C(2)}},  // 0x57
  {"T_ROT", Plain, 8, 1, OZ, RZ, 0x0, false, false, {T(0), TW(1), C(2)}},  // 0x58
  {"T_ROT", Plain, 8, 1, OZ, RZ, 0x0, false, false, {T(0), TW(1), C(2)}},  // 0x59
  {"ADCNV", Unknown, 8, 0, NE, RN, 0x0, false, false, {}},  // 0x5A
  {"WR-MP", Unknown, 12, 0, NE, RN, 0x0, false, false, {}},  // 0x5B
  {"Z-WR", ZoneWrite, 6, 1, NE, RN, 0x1, false, true, {V(0, 1)}},  // 0x5C
  {"RD-MP", Unknown, 10, 0, NE, RN, 0x0, false, false, {}},  // 0x5D
  {"MLC", Plain, 14, 1, NE, RN, 0x1, false, false, {T(0), V(1, 1), T(2), T(3), V(4, 2), TW(5)}},  // 0x5E
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x5F
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x60
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x61
  {"(+)", Plain, 8, 1, NE, RZ, 0x7, false, false, {V(0, 1), V(1, 2), W(2, 1)}},  // 0x62
  {"(+)", Plain, 14, 1, NE, RZ, 0x7, false, false, {V2(1, 1), V2(3, 2), W(5, 2)}},  // 0x63
  {"(-)", Plain, 8, 1, NE, RZ, 0x7, false, false, {V(0, 1), V(1, 2), W(2, 1)}},  // 0x64
  {"(-)", Plain, 14, 1, NE, RZ, 0x7, false, false, {V2(1, 1), V2(3, 2), W(5, 2)}},  // 0x65
  {"(*)", Plain, 8, 1, NE, RZ, 0x3, false, false, {V(0, 1), V(1, 2), W(2, 2)}},  // 0x66
  {"(*)", Plain, 14, 1, NE, RZ, 0x3, false, false, {V2(1, 1), V2(3, 2), W(5, 4)}},  // 0x67
  {"(/)", Plain, 8, 1, NE, RZ, 0x3, false, false, {V(0, 1), V(1, 2), W(2, 2)}},  // 0x68
  {"(/)", Plain, 14, 1, NE, RZ, 0x3, false, false, {V2(1, 1), V2(3, 2), W(5, 4)}},  // 0x69
  {"CMP", Plain, 8, 1, NE, RN, 0x7, true, false, {V(0, 1), V(1, 2)}},  // 0x6A
  {"CMP", Plain, 12, 1, NE, RN, 0x7, true, false, {V2(1, 1), V2(3, 2)}},  // 0x6B
  {"DIV48", Plain, 8, 1, NE, RZ, 0x3, false, false, {R(0, 3), R(1, 3), W(2, 3)}},  // 0x6C
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x6D
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x6E
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x6F
  {"PSOFF", Unknown, 2, 0, NE, RN, 0x0, false, false, {}},  // 0x70
  {"PSCNV", Unknown, 4, 0, NE, RN, 0x0, false, false, {}},  // 0x71
  {"STAT", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x72
  {"TP4", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x73
  {"DIV48", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x74
  {"CRC16", Crc16, 8, 0, OZ, R2, 0x3, false, false, {V(0, 1), T(1), W(2, 2)}},  // 0x75
  {"BREAK", Jump, 4, 0, NE, RN, 0x0, false, false, {}},  // 0x76
  {"BUNIT", Plain, 8, 0, OZ, RZ, 0x0, false, false, {V(0, 1), T(1), TW(2)}},  // 0x77
  {"BDIST", Plain, 8, 0, OZ, RZ, 0x0, false, false, {V(0, 1), T(1), TW(2)}},  // 0x78
  {"G->B", Gray, 0, 0, OZ, RZ, 0x0, false, false, {V(0, 1), W(1, 1)}},  // 0x79
  {"B->G", Gray, 0, 0, OZ, RZ, 0x0, false, false, {V(0, 1), W(1, 1)}},  // 0x7A
  {"HSPWM", Unknown, 10, 0, NE, RN, 0x0, false, false, {}},  // 0x7B
  {"LCNV", Plain, 12, 0, OZ, RZ, 0x0, false, false, {I(0), T(1), T(2), TW(3), V(4, 1)}},  // 0x7C
  {"MPG", Unknown, 12, 0, NE, RN, 0x0, false, false, {}},  // 0x7D
  {"RAMP2", Ramp, 16, 0, OZ, RZ, 0x3, false, false, {I(0), V(1, 0), V(2, 1), V(3, 2), R(4, 1), W(5, 1), M(6, 3)}},  // 0x7E
  {"(float/compare)", Float, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x7F
  {".01S", ContactTimer, 6, 0, NE, RN, 0x1, false, false, {V(0, 1), M(1, 1)}},  // 0x80
  {".1S", ContactTimer, 6, 0, NE, RN, 0x1, false, false, {V(0, 1), M(1, 1)}},  // 0x81
  {"SET", SetReset, 4, 0, NE, RN, 0x0, false, false, {}},  // 0x82
  {"SET", SetReset, 4, 0, NE, RN, 0x0, false, false, {}},  // 0x83
  {"STPI", StepInit, 4, 0, NE, RN, 0x0, false, false, {}},  // 0x84
  {"STPEND", StepEnd, 2, 0, NE, RN, 0x0, false, false, {}},  // 0x85
  {"TO", StepTo, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x86
  {"FROM", StepFrom, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x87
  {"MC", MasterControl, 4, 0, NE, RN, 0x0, false, false, {}},  // 0x88
  {"MCE", BlockEnd, 4, 0, NE, RN, 0x0, false, false, {}},  // 0x89
  {"SKP", Skip, 4, 0, NE, RN, 0x0, false, false, {}},  // 0x8A
  {"SKPE", BlockEnd, 4, 0, NE, RN, 0x0, false, false, {}},  // 0x8B
  {"JMP", Jump, 10, 0, NE, RN, 0x0, false, false, {}},  // 0x8C
  {"CALL", Jump, 10, 0, NE, RN, 0x0, false, false, {}},  // 0x8D
  {"RTS", Return, 2, 0, NE, RN, 0x0, false, false, {}},  // 0x8E
  {"RTI", NoOp, 2, 0, NE, RN, 0x0, false, false, {}},  // 0x8F
  {"FOR", NoOp, 4, 0, NE, RN, 0x0, false, false, {V(0, 1)}},  // 0x90
  {"NEXT", Return, 2, 0, NE, RN, 0x0, false, false, {}},  // 0x91
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x92
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x93
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x94
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0x95
  {"(+1)", Plain, 4, 0, NE, RZ, 0x1, false, false, {M(0, 1)}},  // 0x96
  {"(+1)", Plain, 4, 0, NE, RZ, 0x1, false, false, {M(0, 2)}},  // 0x97
  {"(-1)", Plain, 4, 0, NE, RZ, 0x1, false, false, {M(0, 1)}},  // 0x98
  {"(-1)", Plain, 4, 0, NE, RZ, 0x1, false, false, {M(0, 2)}},  // 0x99
  {"NEG", Plain, 4, 0, OZ, RZ, 0x0, false, false, {M(0, 1)}},  // 0x9A
  {"NEG", Plain, 4, 0, OZ, RZ, 0x0, false, false, {M(0, 2)}},  // 0x9B
  {"SQRT", Plain, 6, 0, NE, RZ, 0x1, false, false, {V(0, 1), W(1, 1)}},  // 0x9C
  {"SQRT", Plain, 8, 0, NE, RZ, 0x1, false, false, {V2(0, 1), W(2, 2)}},  // 0x9D
  {"ABS", Plain, 4, 0, OZ, RZ, 0x0, false, false, {M(0, 1)}},  // 0x9E
  {"ABS", Plain, 4, 0, OZ, RZ, 0x0, false, false, {M(0, 2)}},  // 0x9F
  {"CMP", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0xA0
  {"CMP", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0xA1
  {"ROTL", Plain, 6, 0, NE, RN, 0x3, false, false, {V(0, 1), M(1, 1)}},  // 0xA2
  {"ROTL", Plain, 6, 0, NE, RN, 0x3, false, false, {V(0, 1), M(1, 2)}},  // 0xA3
  {"->BIN", Plain, 6, 0, NE, RN, 0x1, false, false, {V(0, 1), W(1, 1)}},  // 0xA4
  {"->BIN", Plain, 8, 0, NE, RN, 0x1, false, false, {V2(0, 0), W(2, 2)}},  // 0xA5
  {"->BCD", Plain, 6, 0, NE, RN, 0x1, false, false, {V(0, 1), W(1, 1)}},  // 0xA6
  {"->BCD", Plain, 8, 0, NE, RN, 0x1, false, false, {V2(0, 1), W(2, 2)}},  // 0xA7
  {"DECOD", Plain, 10, 0, NE, RN, 0x1, false, false, {R(0, 2), TW(1), C(2), C(3)}},  // 0xA8
  {"->ASCII", Plain, 8, 0, OZ, RZ, 0x1, false, false, {V(0, 1), T(1), TW(2)}},  // 0xA9
  {"ROTR", Plain, 6, 0, NE, RN, 0x3, false, false, {V(0, 1), M(1, 1)}},  // 0xAA
  {"ROTR", Plain, 6, 0, NE, RN, 0x3, false, false, {V(0, 1), M(1, 2)}},  // 0xAB
  {"MOV", Move, 6, 0, OZ, RZ, 0x0, false, false, {V(0, 1), W(1, 1)}},  // 0xAC
  {"MOV", Move, 8, 0, OZ, RZ, 0x0, false, false, {V2(0, 3), W(2, 2)}},  // 0xAD
  {"MOV/", Move, 6, 0, OZ, RZ, 0x0, false, false, {V(0, 1), W(1, 1)}},  // 0xAE
  {"MOV/", Move, 8, 0, OZ, RZ, 0x0, false, false, {V2(0, 3), W(2, 2)}},  // 0xAF
  {"BITMV", Plain, 10, 0, NE, RN, 0x1, false, false, {V(0, 1), M(1, 1), C(2), C(3)}},  // 0xB0
  {"BITMV", Plain, 12, 0, NE, RN, 0x1, false, false, {V2(0, 1), M(2, 2), C(3), C(4)}},  // 0xB1
  {"NBMV", Plain, 10, 0, NE, RN, 0x1, false, false, {V(0, 1), M(1, 1), C(2), C(3)}},  // 0xB2
  {"NBMV", Plain, 12, 0, NE, RN, 0x1, false, false, {V2(0, 1), M(2, 2), C(3), C(4)}},  // 0xB3
  {"BYMV", Plain, 10, 0, NE, RN, 0x1, false, false, {V(0, 1), M(1, 1), C(2), C(3)}},  // 0xB4
  {"BYMV", Plain, 12, 0, NE, RN, 0x1, false, false, {V2(0, 1), M(2, 2), C(3), C(4)}},  // 0xB5
  {"XCHG", Plain, 6, 0, OZ, RZ, 0x0, false, false, {M(0, 1), M(1, 1)}},  // 0xB6
  {"XCHG", Plain, 6, 0, OZ, RZ, 0x0, false, false, {M(0, 2), M(1, 2)}},  // 0xB7
  {"SWAP", Plain, 4, 0, OZ, RZ, 0x0, false, false, {M(0, 1)}},  // 0xB8
  {"EXT", Plain, 4, 0, OZ, RZ, 0x0, false, false, {M(0, 2)}},  // 0xB9
  {"BITRD", Plain, 6, 0, NE, RN, 0x3, false, false, {V(0, 1), C(1)}},  // 0xBA
  {"BITRD", Plain, 8, 0, NE, RN, 0x3, false, false, {V2(0, 1), C(2)}},  // 0xBB
  {"UNIT", Plain, 8, 0, NE, RN, 0x1, false, false, {V(0, 1), T(1), W(2, 1)}},  // 0xBC
  {"DIST", Plain, 8, 0, NE, RN, 0x1, false, false, {V(0, 1), V(1, 2), TW(2)}},  // 0xBD
  {"1S", ContactTimer, 6, 0, NE, RN, 0x1, false, false, {V(0, 1), M(1, 1)}},  // 0xBE
  {"->HEX", Plain, 8, 0, NE, RN, 0x1, false, false, {V(0, 1), T(1), TW(2)}},  // 0xBF
  {"SUM", Plain, 8, 0, OZ, RZ, 0x0, false, false, {V(0, 1), T(1), W(2, 1)}},  // 0xC0
  {"SUM", Plain, 8, 0, OZ, RZ, 0x0, false, false, {V(0, 1), T(1), W(2, 2)}},  // 0xC1
  {"T_SWP", Plain, 8, 0, OZ, RZ, 0x0, false, false, {TW(0), TW(1), C(2)}},  // 0xC2
  {"T_SWP", Plain, 8, 0, OZ, RZ, 0x0, false, false, {TW(0), TW(1), C(2)}},  // 0xC3
  {"RST", SetReset, 4, 0, NE, RN, 0x0, false, false, {}},  // 0xC4
  {"RST", SetReset, 4, 0, NE, RN, 0x0, false, false, {}},  // 0xC5
  {"AND", Plain, 8, 0, NE, RZ, 0x1, false, false, {V(0, 1), V(1, 2), W(2, 1)}},  // 0xC6
  {"AND", Plain, 14, 0, NE, RZ, 0x1, false, false, {V2(1, 1), V2(3, 2), W(5, 2)}},  // 0xC7
  {"OR", Plain, 8, 0, NE, RZ, 0x1, false, false, {V(0, 1), V(1, 2), W(2, 1)}},  // 0xC8
  {"OR", Plain, 14, 0, NE, RZ, 0x1, false, false, {V2(1, 1), V2(3, 2), W(5, 2)}},  // 0xC9
  {"XOR", Plain, 8, 0, NE, RN, 0x1, false, false, {V(0, 1), V(1, 2), W(2, 1)}},  // 0xCA
  {"XOR", Plain, 14, 0, NE, RN, 0x1, false, false, {V2(1, 1), V2(3, 2), W(5, 2)}},  // 0xCB
  {"XNR", Plain, 8, 0, NE, RN, 0x1, false, false, {V(0, 1), V(1, 2), W(2, 1)}},  // 0xCC
  {"XNR", Plain, 14, 0, NE, RN, 0x1, false, false, {V2(1, 1), V2(3, 2), W(5, 2)}},  // 0xCD
  {"BT_M", Plain, 8, 0, OZ, RZ, 0x0, false, false, {T(0), TW(1), C(2)}},  // 0xCE
  {"BT_M", Plain, 8, 0, OZ, RZ, 0x0, false, false, {T(0), TW(1), C(2)}},  // 0xCF
  {"MPARA", Unknown, 4, 0, NE, RN, 0x0, false, false, {}},  // 0xD0
  {"WDT", Unknown, 4, 0, NE, RN, 0x0, false, false, {}},  // 0xD1
  {"MAND", Plain, 10, 0, OZ, RZ, 0x0, false, false, {T(0), T(1), TW(2), C(3)}},  // 0xD2
  {"MOR", Plain, 10, 0, OZ, RZ, 0x0, false, false, {T(0), T(1), TW(2), C(3)}},  // 0xD3
  {"MXOR", Plain, 10, 0, OZ, RZ, 0x0, false, false, {T(0), T(1), TW(2), C(3)}},  // 0xD4
  {"MXNR", Plain, 10, 0, OZ, RZ, 0x0, false, false, {T(0), T(1), TW(2), C(3)}},  // 0xD5
  {"MINV", Plain, 8, 0, OZ, RZ, 0x0, false, false, {T(0), TW(1), C(2)}},  // 0xD6
  {"FEXP", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0xD7
  {"BKCMP", BlockCompare, 10, 0, NE, RN, 0x1, false, true, {V(0, 2), T(1), C(2), BR(3)}},  // 0xD8
  {"BKCMP", BlockCompare, 12, 0, NE, RN, 0x1, false, true, {V2(0, 2), T(2), C(3), BR(4)}},  // 0xD9
  {"ZNCMP", Plain, 8, 0, NE, RN, 0xF, true, false, {V(0, 1), V(1, 2), R(2, 1)}},  // 0xDA
  {"ZNCMP", Plain, 14, 0, NE, RN, 0xF, true, false, {V2(1, 1), V2(3, 2), R(5, 2)}},  // 0xDB
  {"->SEC", Plain, 6, 0, NE, RN, 0x1, false, false, {T(0), W(1, 2)}},  // 0xDC
  {"->HMS", Plain, 8, 0, NE, RN, 0x3, false, false, {V2(0, 1), TW(2)}},  // 0xDD
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0xDE
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0xDF
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0xE0
  {"", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0xE1
  {"MEAN", Plain, 8, 0, NE, RZ, 0x1, false, false, {C(0), T(1), W(2, 1)}},  // 0xE2
  {"MEAN", Plain, 8, 0, NE, RZ, 0x1, false, false, {C(0), T(1), W(2, 2)}},  // 0xE3
  {"TOGG", Toggle, 4, 0, NE, RN, 0x0, false, false, {}},  // 0xE4
  {"HSCTR", Unknown, 4, 0, NE, RN, 0x0, false, false, {}},  // 0xE5
  {"->7SG", Plain, 8, 0, NE, RN, 0x1, false, false, {V(0, 1), TW(1), C(2)}},  // 0xE6
  {"HSCTW", Unknown, 8, 0, NE, RN, 0x0, false, false, {}},  // 0xE7
  {"IMDIO", Unknown, 6, 0, NE, RN, 0x0, false, false, {}},  // 0xE8
  {"FILT", Abort, 0, 0, NE, RN, 0x0, false, false, {}},  // 0xE9
  {"TKEY", TenKey, 8, 0, OZ, RZ, 0x1, false, false, {K(0), W(1, 1), L(2)}},  // 0xEA
  {"TKEY", TenKey, 8, 0, OZ, RZ, 0x1, false, false, {K(0), W(1, 2), L(2)}},  // 0xEB
  {"HKEY", Unknown, 12, 0, NE, RN, 0x0, false, false, {}},  // 0xEC
  {"HKEY", Unknown, 12, 0, NE, RN, 0x0, false, false, {}},  // 0xED
  {"DSW", Unknown, 10, 0, NE, RN, 0x0, false, false, {}},  // 0xEE
  {"DSW", Unknown, 10, 0, NE, RN, 0x0, false, false, {}},  // 0xEF
  {"->ASC", Plain, 18, 0, OZ, RZ, 0x0, false, false, {TW(7)}},  // 0xF0
  {"STP", Step, 4, 0, NE, RN, 0x0, false, false, {}},  // 0xF1
  {"RSWDT", NoOp, 2, 0, NE, RN, 0x0, false, false, {}},  // 0xF2
  {"PWM", Unknown, 8, 0, NE, RN, 0x0, false, false, {}},  // 0xF3
  {"EN", Unknown, 4, 0, NE, RN, 0x0, false, false, {}},  // 0xF4
  {"DIS", Unknown, 4, 0, NE, RN, 0x0, false, false, {}},  // 0xF5
  {"DIFU", Difu, 4, 0, NE, RN, 0x0, false, false, {}},  // 0xF6
  {"DIFD", Difd, 4, 0, NE, RN, 0x0, false, false, {}},  // 0xF7
  {"T_FIL", Plain, 8, 0, OZ, RZ, 0x0, false, false, {V(0, 1), TW(1), C(2)}},  // 0xF8
  {"T_FIL", Plain, 10, 0, OZ, RZ, 0x0, false, false, {V2(0, 1), TW(2), C(3)}},  // 0xF9
  {"MUXI", Unknown, 14, 0, NE, RN, 0x0, false, false, {}},  // 0xFA
  {"SPD", Unknown, 8, 0, NE, RN, 0x0, false, false, {}},  // 0xFB
  {"7SGDL", Unknown, 10, 0, NE, RN, 0x0, false, false, {}},  // 0xFC
  {"7SGDL", Unknown, 12, 0, NE, RN, 0x0, false, false, {}},  // 0xFD
  {"END", End, 2, 0, NE, RN, 0x0, false, false, {}},  // 0xFE
  {"(end of code)", EndOfCode, 2, 0, NE, RN, 0x0, false, false, {}},  // 0xFF
}};
// clang-format on

}  // namespace rule_data

}  // namespace quillcore
