#pragma once
// The message-window lines of a project search: a readable hit names the
// element's row, column and listing; a hit the user may not read (password
// or a locked block) shows only the kind of its cell, column before row.
// Every line ends with the searched text in double quotes.
#include <cstdint>

#include "platform/AnsiString.h"

struct TSearchHit {
  AnsiString unit;
  int net = 0, row = 0, column = 0;
  AnsiString text1, text2;  // the element's listing
  uint8_t cellFlags = 0;    // bit 0 an element, bit 1 a wide element's continuation
  uint8_t function = 0;     // the cell's function number byte
};

// Whether a hit may be listed with its element: password level 3 hides the
// main program, level 2 the subprograms; a locked network hides itself.
bool SearchHitReadable(int passwordLevel, bool inSubprogram, bool locked);
AnsiString SearchHitLine(const TSearchHit& hit, bool readable, const AnsiString& searched);
