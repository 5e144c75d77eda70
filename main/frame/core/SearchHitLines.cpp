/*
 * Builds the text line for one search hit from a string table template. The readable flag picks
 * the full line, and without it the cell flags pick one of three shorter ones.
 */
#include "frame/core/SearchHitLines.h"

#include "platform/StringTable.h"

namespace {
constexpr int kReadableHit = 4459;
constexpr int kWideCellHit = 4460;
constexpr int kBoxCellHit = 4461;
constexpr int kEmptyCellHit = 4462;
}  // namespace

// A lock hides the hit whatever the password level; levels other than 2 and 3 hide nothing.
bool SearchHitReadable(int passwordLevel, bool inSubprogram, bool locked) {
  if (locked) return false;
  if (passwordLevel == 3 && !inSubprogram) return false;
  if (passwordLevel == 2 && inSubprogram) return false;
  return true;
}

AnsiString SearchHitLine(const TSearchHit& h, bool readable, const AnsiString& searched) {
  const char* u = h.unit.c_str();
  const char* s = searched.c_str();
  if (readable)
    return Format(LoadStr(kReadableHit).c_str(), u, h.net, h.row, h.column, h.text1.c_str(), h.text2.c_str(),
                  s);
  // Tested before bit 1, so a cell without an element counts as empty even if bit 1 is set.
  if (!(h.cellFlags & 1)) return Format(LoadStr(kEmptyCellHit).c_str(), u, h.net, h.column, h.row, s);
  if (h.cellFlags & 2) return Format(LoadStr(kWideCellHit).c_str(), u, h.net, h.column, h.row, s);
  return Format(LoadStr(kBoxCellHit).c_str(), u, h.net, h.column, h.row, int(h.function), s);
}
