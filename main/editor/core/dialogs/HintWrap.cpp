/*
 * Cuts a UTF-8 line into rows of offset and length, growing a row by whole characters until the
 * caller's measure finds it too wide.
 */
#include "editor/core/dialogs/HintWrap.h"

namespace {

// The offset behind the UTF-8 character that starts at i.
size_t NextChar(std::string_view s, size_t i) {
  ++i;
  while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  return i;
}

}  // namespace

std::vector<HintRow> WrapHintLine(std::string_view utf8, int width, const HintMeasure& measure) {
  std::vector<HintRow> rows;
  if (utf8.empty()) {
    rows.push_back({0, 0});
    return rows;
  }
  size_t start = 0;
  while (start < utf8.size()) {
    size_t pos = start;
    size_t blank = std::string_view::npos;
    for (;;) {
      if (pos == utf8.size()) {
        rows.push_back({start, pos - start});
        start = pos;
        break;
      }
      const size_t next = NextChar(utf8, pos);
      if (utf8[pos] == ' ') blank = pos;
      // The whole row so far is measured again, not the new character alone, so widths that depend
      // on neighbours count.
      if (measure(utf8.substr(start, next - start)) <= width) {
        pos = next;
        continue;
      }
      // With three pixels a character and width 6, "ab cd" gives {0, 2} and {3, 2}. The blank may
      // be the character that didn't fit.
      if (blank != std::string_view::npos) {
        rows.push_back({start, blank - start});
        start = blank + 1;
      } else if (pos == start) {
        rows.push_back({start, next - start});  // one character wider than the row
        start = next;
      } else {
        rows.push_back({start, pos - start});
        start = pos;
      }
      break;
    }
  }
  return rows;
}
