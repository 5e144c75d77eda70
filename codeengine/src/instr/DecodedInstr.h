#pragma once
// The record of one decoded instruction.

#include <cstdint>

namespace quillcore {

// Class bytes of decoded instructions.
enum InstrClass : uint8_t {
  icOrg = 0x40,
  icLd = 0x60,
  icAnd = 0x80,
  icOr = 0xA0,
  icOut = 0xC0,
  icAndLd = 0xE2,
  icOrLd = 0xE4,
  icLayout = 0xEE,
  icFunction = 0xF0,
  // A word the decoder does not draw: a form the compiler never writes and the
  // controller reads otherwise. Validation refuses it with its own translation error;
  // the listing shows its words.
  icUnreadable = 0x00,
};

// Kinds of the one-word classes (contacts, coils, power-flow elements, layout records).
enum ElementKind : uint8_t {
  ekContact = 1,
  ekContactNot = 2,
  ekContactUp = 3,
  ekContactDown = 4,
  ekOut = 5,
  ekOutNot = 6,
  ekShort = 8,
  ekOpen = 9,
  ekLayout = 10,
  ekLayoutEnd = 11,  // layout record with low byte bit 7 set
  ekTr = 12,
  ekFo = 13,
  ekFlowUp = 15,
  ekFlowDown = 16,
  ekFlowNot = 17,
  ekOutSet = 18,
  ekOutReset = 19,
};

// DecodedInstr::flags bits.
enum DecodedFlag : uint8_t {
  dfPulse = 0x08,
  dfDouble = 0x10,
  dfSpecial = 0x20,
  dfLdBeforeOut = 0x40,  // LD of operand 4095 followed by an OUT (listed as FO 3)
  dfCompare = 0x80,      // compare form from the extension word
};

inline constexpr int kOperands = 16;
inline constexpr int kHighWords = 6;

struct DecodedInstr {
  uint8_t cls;                     // InstrClass
  uint8_t kind;                    // kind within the class; instruction number for icFunction
  uint16_t operands[kOperands];    // code order after decoding is display order (reordered)
  uint16_t highWords[kHighWords];  // high words of 32-bit operands 0-5
  uint8_t flags;                   // DecodedFlag bits
  uint16_t constFlags;             // bit n: operand n is a constant
  uint16_t omitFlags;              // bit n: operand n is omitted
  int32_t wordCount;               // words of the instruction, prefixes included
  uint8_t compareCode;             // 21-44 for compare instructions
};

}  // namespace quillcore
