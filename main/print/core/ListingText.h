#pragma once
// Pieces of the text listings that need no report: splitting stored texts
// into lines and the number range of each element type in the comment listing.
#include <cstdint>
#include <vector>

#include "platform/AnsiString.h"

// The lines of a text: CR LF, LF and a lone CR each end a line and are not
// kept; a break at the very end opens no further line, so "" gives none.
std::vector<AnsiString> SplitTextLines(const AnsiString& text);

// The elements the comment listing walks for one element type.
struct ElementRange {
  int16_t type;
  char letter;
  uint32_t first, last;
  bool reg;  // a register: its value prints in decimal and in hexadecimal
};

// Null for a type the listing does not know.
const ElementRange* ElementRangeOf(int type);
