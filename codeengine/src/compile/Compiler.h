#pragma once
// Writing decoded instruction records as code words, in exactly the formats
// the decoder reads.

#include <cstdint>

#include "frame/Buffers.h"
#include "instr/DecodedInstr.h"
#include "tables/TableTypes.h"

namespace quillcore {

// The longest instruction: a text definition of 255 words with its two head words.
inline constexpr int kMaxInstrWords = 257;

// The text a text-definition record writes: words of two characters, high byte first.
struct TextWords {
  const uint8_t* bytes = nullptr;
  int words = 0;
};

// Writes one record into out (room for kMaxInstrWords); returns the number of words.
int EmitInstruction(const DecodedInstr& record, const TextWords& text, uint16_t* out);

// The writers of class 0xF0.
int EmitSpecialBox(const DecodedInstr& record, uint16_t* out);
int EmitLabel(const DecodedInstr& record, uint16_t* out);
int EmitJumpCall(const DecodedInstr& record, uint16_t* out);
int EmitTextDef(const TextWords& text, uint16_t* out);
int EmitFunctionBox(const DecodedInstr& record, uint16_t* out);

// Head flags h (bits 0-3 of the head word's high byte) from the attribute row
// of the instruction's code byte: the defaults of byte A, the pulse form, and the constant flags
// of operands 0 and 1 where byte B lets them through.
uint8_t HeadBits(const AttrRow& attr, bool pulse, bool const0, bool const1);

// From OS 0x400 the 32-bit constants of these functions keep bits 14-15 in place.
bool KeepsHighBits(int number);

// The error of a network whose code is too long for the OS version (308 below
// OS 0x400, else 350).
int OverlongNetworkError();

// Writes count records into out from word start on (high byte first, as in the
// image) and sets *end to start + the words written. Stops after the record that
// takes the total beyond 201 words. A record that would not fit the 202-word
// buffer is not written: the result is then the over-long network error, else 0.
int EmitInstructions(const DecodedInstr* records, int count, int32_t start, int32_t* end, EmittedCode& out,
                     const TextWords& text = {});

}  // namespace quillcore
