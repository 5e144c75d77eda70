// Line splitting and element ranges of the text listings.
#include "print/core/ListingText.h"

std::vector<AnsiString> SplitTextLines(const AnsiString& text) {
  std::vector<AnsiString> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    // Steps over the LF of a CR LF pair, so the pair ends one line: "a\r\nb" gives "a" and "b",
    // while "a\n\nb" keeps an empty line between them.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// The result points into a static table, so it stays valid for the whole run and the caller must
// not free it.
const ElementRange* ElementRangeOf(int type) {
  // clang-format off
  static constexpr ElementRange kRanges[] = {
    {32, 'X', 0, 255, false},   {33, 'Y', 0, 255, false},
    {35, 'M', 0, 1911, false},  {36, 'M', 1912, 2001, false},
    {37, 'S', 0, 999, false},   {64, 'T', 0, 255, false},
    {65, 'C', 0, 255, false},   {66, 'R', 0, 3839, true},
    {67, 'R', 3840, 3903, true}, {68, 'R', 3904, 3967, true},
    {69, 'R', 3968, 4167, true}, {70, 'R', 5000, 8071, true},
    {71, 'D', 0, 4095, true},
    // File registers, which the print dialog offers too.
    {72, 'F', 0, 8191, true},
  };
  // clang-format on
  for (const ElementRange& range : kRanges)
    if (range.type == type) return &range;
  return nullptr;
}
