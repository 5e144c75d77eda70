#pragma once
// Texts the ladder drawing writes beside its symbols: element operands,
// network numbers, the pin label of a text definition, the split of a long
// definition text, and the forms an operand is monitored and hinted under.
#include <cstdint>

#include "platform/AnsiString.h"

// The operand of a contact or coil ("X0", "M100"...), "?" when it has none that prints.
AnsiString ElementOperandText(uint16_t operand);

// "N%03d" of a network's index in its unit, "N%03d#" where the simulator stopped in it.
AnsiString NetHeaderText(int index, bool stopInside);

// A constant (integer or real) rather than a reference.
inline bool IsConstantType(unsigned char type) { return type == 0 || type == 2; }

// The text an operand of a box is monitored and valued under: "D" in front of
// a register operand of more than one word, so that its double word is read;
// constants and 32-bit counters keep their text.
AnsiString ValuedOperandText(const AnsiString& text, int words);

// The hex hint of a constant: "%04XH" for a one-word operand, "%08XH" for a longer one.
AnsiString ConstantHintText(uint32_t value, int words);

// A text definition's text is shown on two lines when longer than 100
// characters: the first 100 and the rest; the cut never splits a double-byte
// character (it moves before it). False, and the text whole in first, otherwise.
bool SplitDefinitionText(const AnsiString& text, AnsiString& first, AnsiString& rest);

// The input pin label of a text definition: empty outside a locked block;
// "C" in one, "CC" when its directive text begins with "CLOSE", "CP" for another text.
AnsiString DefinitionPinLabel(bool locked, const AnsiString& blockText);
