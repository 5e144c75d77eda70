#pragma once
// Record types of the instruction-set tables.

#include <array>
#include <cstddef>
#include <cstdint>

namespace quillcore {

inline constexpr int kFunctionCount = 221;
inline constexpr int kSpecialCount = 13;
inline constexpr int kNameRowCount = 135;
inline constexpr int kOrderRowCount = 33;
inline constexpr int kBlockRowCount = 25;
inline constexpr int kElementCount = 20;
inline constexpr uint16_t kNone16 = 0xFFFF;
inline constexpr uint8_t kNone8 = 0xFF;

// Byte A of an attribute row.
enum AttrA : uint8_t {
  aSpecial = 0x01,    // the number is a special kind
  aDouble = 0x02,     // this code is the 32-bit form
  aDefBit3 = 0x04,    // default of high-byte bit 3
  aDefBit2 = 0x08,    // default of high-byte bit 2
  aDefBit1 = 0x10,    // default of high-byte bit 1
  aDefBit0 = 0x20,    // default of high-byte bit 0
  aNoPulse = 0x80,    // the pulse form is not encoded: bit 2 keeps its default
};

// Byte B of an attribute row.
enum AttrB : uint8_t {
  bNoConst1 = 0x01,     // high-byte bit 1 is not a constant flag of operand 1
  bNoConst0 = 0x02,     // high-byte bit 0 is not a constant flag of operand 0
  bNoConst1Dec = 0x04,  // as bNoConst1, for the decoder
  bIndexWord = 0x08,    // the 32-bit form carries an index word
};

struct AttrRow {
  uint8_t flagsA;
  uint8_t flagsB;
  uint8_t number;  // instruction number, or special kind with aSpecial

  bool operator==(const AttrRow&) const = default;
};

// Flags 2 of function and special rows.
enum Flags2 : uint8_t {
  f2EndMark = 0x01,
  f2Pulse = 0x04,
  f2Double0 = 0x10,  // operand 0-3 is 32-bit in the 32-bit form: 0x10 << n
};

// Flags 3 of function and special rows.
enum Flags3 : uint8_t {
  f3Double4 = 0x01,    // operand 4 is 32-bit in the 32-bit form
  f3TwoWords0 = 0x02,  // operand 0-2 takes two words in the 32-bit form: 0x02 << n
  f3Index0 = 0x10,     // operand 0-3 may be indexed: 0x10 << n
};

struct FunctionRow {
  const char* mnemonic;  // listing template; nullptr: no instruction has this number
  uint8_t rows;          // box height
  uint8_t inputs;
  uint8_t outputs;
  uint8_t operands;
  uint8_t flags2;
  uint8_t flags3;
  uint8_t flags4;        // bit 0: operand 4 may be indexed
  uint8_t layout;        // listing mode, template number and name lengths
  uint16_t nameRow;      // kNone16 none
  uint8_t orderRow;      // kNone8 none
  uint8_t blockRow;      // kNone8 none
  uint16_t code;         // code byte of the 16-bit form, kNone16 none
  uint16_t code32;       // code byte of the 32-bit form, kNone16 none
  uint16_t osFrom;
  uint16_t osTo;         // kNone16: no limit

  bool operator==(const FunctionRow&) const = default;
};

struct SpecialRow {
  const char* name;
  uint8_t rows;
  uint8_t inputs;
  uint8_t outputs;
  uint8_t operands;
  uint8_t flags2;
  uint8_t flags3;
  uint8_t layout;
  uint16_t kind;     // OperandKind of operand 0, kNone16 none
  uint16_t code;
  uint16_t code32;   // kNone16 none
  uint16_t osFrom;
  uint16_t osTo;

  bool operator==(const SpecialRow&) const = default;
};

// A drawing element (NodeKind) with its operand kind and OS range.
struct ElementRow {
  uint16_t kind;  // kNone16: no operand
  uint16_t osFrom;
  uint16_t osTo;
};

using KindRow = std::array<int16_t, 6>;
using NameRow = std::array<uint8_t, 6>;
using OrderRow = std::array<int16_t, 6>;

// Table operands (code positions, kNone8 none) of a table instruction and the
// operand that gives their length.
struct BlockRow {
  uint8_t table0;
  uint8_t table1;
  uint8_t table2;
  uint8_t lengthOperand;
};

}  // namespace quillcore
