// Hex dump rows appended to a string list.
#include <cstdio>

#include "platform/StringList.h"
#include "tvutil/FormHelpers.h"

namespace {

char Printable(unsigned char c) { return c >= 0x20 && c < 0x7F ? char(c) : '.'; }

// One row: ":" + eight-digit index + two blanks, then perRow hex cells
// ("XX " or "XXXX "), `gap` blanks and the characters, padded to full width.
struct RowLayout {
  int perRow;     // units per row
  int hexDigits;  // per unit
  int gap;        // blanks between the hex and the characters
  int bytes;      // characters per unit
};

template <class Unit>
void DumpRows(TStrings* lines, const Unit* data, int count, const RowLayout& l) {
  const size_t hexWidth = size_t(l.perRow * (l.hexDigits + 1));
  for (int first = 0; first < count; first += l.perRow) {
    char index[12];
    std::snprintf(index, sizeof index, ":%08X", unsigned(first));
    AnsiString hex, chars;
    for (int i = first; i < first + l.perRow && i < count; ++i) {
      char cell[8];
      std::snprintf(cell, sizeof cell, "%0*X ", l.hexDigits, unsigned(data[i]));
      hex += cell;
      for (int b = l.bytes - 1; b >= 0; --b)
        chars += Printable(static_cast<unsigned char>(unsigned(data[i]) >> (8 * b)));
    }
    hex.resize(hexWidth, ' ');
    chars.resize(size_t(l.perRow * l.bytes), ' ');
    lines->Add(AnsiString(index) + "  " + hex + AnsiString(size_t(l.gap), ' ') + chars);
  }
}

}  // namespace

bool MemDump(TStrings* lines, const unsigned char* data, int count) {
  if (!lines || (count > 0 && !data)) return false;
  DumpRows(lines, data, count, RowLayout{16, 2, 1, 1});
  return true;
}

bool WordMemDump(TStrings* lines, const unsigned short* data, int count) {
  if (!lines || (count > 0 && !data)) return false;
  DumpRows(lines, data, count, RowLayout{8, 4, 3, 2});
  return true;
}
