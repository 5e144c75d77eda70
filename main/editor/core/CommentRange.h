#pragma once
// The element range of the comment range dialog ("R0-R100", "R0~R100" or
// "R0-100") and what choosing it does to the elements' comment flags.
#include <cstdint>

#include "platform/AnsiString.h"

class TTvPLC;

struct DocRange {
  AnsiString fromText, toText;
  uint16_t fromIndex = 0, toIndex = 0;  // cells of the comment flag table
};

// The text up to '-' or '~' is the first element, the rest up to a line break
// the last; a last element given by its number alone takes the first one's
// letters ("R0-100" is R0 to R100). False when either end is no element with
// a comment cell or the two ends are of different kinds.
bool ParseDocRange(const AnsiString& text, const TTvPLC& plc, DocRange& range);

enum class DocRangeMode { AllInProgram, AllInProject, Range };

// Marks whose comments are kept in the program image: all of them, none, or
// (Range) the elements from range.fromIndex to range.toIndex, into the program
// when toProgram, else into the project only.
void ApplyDocRange(TTvPLC& plc, DocRangeMode mode, const DocRange& range, bool toProgram);
