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
  aSpecial = 0x01,  // the number is a special kind
  aDouble = 0x02,   // this code is the 32-bit form
  aDefBit3 = 0x04,  // default of high-byte bit 3
  aDefBit2 = 0x08,  // default of high-byte bit 2
  aDefBit1 = 0x10,  // default of high-byte bit 1
  aDefBit0 = 0x20,  // default of high-byte bit 0
  aNoPulse = 0x80,  // the pulse form is not encoded: bit 2 keeps its default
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
  f2Bit3 = 0x08,     // set beside the 32-bit flags of the timers 87-89 from OS 0x400; read by nothing
  f2Double0 = 0x10,  // operand 0-3 is 32-bit in the 32-bit form: 0x10 << n
};

// Flags 3 of function and special rows.
enum Flags3 : uint8_t {
  f3Double4 = 0x01,    // operand 4 is 32-bit in the 32-bit form
  f3TwoWords0 = 0x02,  // operand 0-2 takes two words in the 32-bit form: 0x02 << n
  f3Index0 = 0x10,     // operand 0-3 may be indexed: 0x10 << n
};

// Operand widths of the 16-bit form (beside flags 2 and 3, which give the 32-bit form's).
enum Words16 : uint8_t {
  w16TwoWords0 = 0x01,  // operand 0-2 takes two words (a high word first): 0x01 << n
  w16Pair0 = 0x10,      // operand 0-2 is a 32-bit register pair: 0x10 << n
};

// Operands that take a floating-point value.
enum Floats : uint8_t {
  flFloat0 = 0x01,  // operand 0-2: 0x01 << n
};

struct FunctionRow {
  const char* mnemonic;  // listing template; nullptr: no instruction has this number
  uint8_t rows;          // box height
  uint8_t inputs;
  uint8_t outputs;
  uint8_t operands;
  uint8_t flags2;
  uint8_t flags3;
  uint8_t flags4;    // bit 0: operand 4 may be indexed
  uint8_t words16;   // Words16 bits
  uint8_t floats;    // Floats bits
  uint8_t layout;    // listing mode, template number and name lengths
  uint16_t nameRow;  // kNone16 none
  uint8_t orderRow;  // kNone8 none
  uint8_t blockRow;  // kNone8 none
  uint16_t code;     // code byte of the 16-bit form, kNone16 none
  uint16_t code32;   // code byte of the 32-bit form, kNone16 none
  uint16_t osFrom;
  uint16_t osTo;  // kNone16: no limit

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
  uint8_t words16;  // Words16 bits
  uint8_t layout;
  uint16_t kind;  // OperandKind of operand 0, kNone16 none
  uint16_t code;
  uint16_t code32;  // kNone16 none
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

// How the operands of a function instruction stand in its code words, where they
// depart from one word per operand. The decoder and the compiler each switch on it once.
enum class OperandLayout : uint8_t {
  Plain,         // one word per operand, two for a 32-bit one, an index word in the D form
  BreakNumber,   // one word: the break number, kept as operand 6
  FlagOperand,   // operand 0 has no word: it is head bit 1 (CRC16, ADCNV)
  AsciiText,     // a mask word, six words of two characters, then operand 1 (->ASC)
  JumpCall,      // the target address word, then three words of two 7-bit characters
  PackedModes,   // operands 0 and 1 share operand 2's word, in its high byte (TP4, TPSNS)
  Tstc,          // operands 0-2 share a word, so do 7 and 8; zeros from operand 8 on are omitted
  Plso,          // operand 0 rides in bit 15 of operand 3; operand 2's 32-bit flag serves operand 1
  Tpctl,         // operands 1 and 2 share a word; from OS 0x400 head bit 0 is a mode in front
  PackedPair,    // operands 0 and 1 share a word, then operand 2 with its high word (HSCTW)
  Mode,          // operand 0 has no word: it is the mode in head bits 0-1
  Ramp,          // a mask word with constant flag 3 and the top bits of operands 2 and 3
  Ramp2,         // a mask word with constant flag 0
  Hspwm,         // one word holds operands 0-2
  SplitLast,     // operand 2's word holds operands 2 and 3 (CLINK)
  FlagOperand0,  // operand 0 has no word: it is head bit 0 (WR-MP, RD-MP)
};

// A word after the operands.
enum class ClosingWord : uint8_t {
  None,
  Zero,          // a 0 word outside the D form
  OptionalZero,  // the decoder counts a 0 word standing there; the compiler writes none
};

// Meanings of the head word's bits 0 and 1 beside the constant flags (from OS 0x400).
enum class HeadRule : uint8_t {
  None,
  DoubleMark,  // bit 1 marks the D form
  Bit1Fixed,   // bit 1 is always set and means nothing
  FlagBit0,    // bit 0 is the constant flag of operand 2; bit 1 always set (HSCTW)
  FlagBit0D,   // bit 0 is the constant flag of operand 3; bit 1 marks the D form (RW-FR)
};

inline constexpr uint16_t kAnyOs = 0xFFFF;

// One function's layout on an OS range; functions without a row are Plain.
struct LayoutRow {
  uint8_t function;
  OperandLayout layout;
  ClosingWord closing;
  HeadRule head;
  uint8_t const0;  // the operand whose constant flag head bit 0 carries
  uint8_t const1;  // ... head bit 1
  uint16_t osFrom;
  uint16_t osTo;  // kAnyOs: no limit
};

// Table operands (code positions, kNone8 none) of a table instruction and the
// operand that gives their length.
struct BlockRow {
  uint8_t table0;
  uint8_t table1;
  uint8_t table2;
  uint8_t lengthOperand;
};

}  // namespace quillcore
