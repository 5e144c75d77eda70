/*
 * Scans ladder rows by link bits and box flags to tell which rows hang together and whether cells
 * are free for an edit or a placement. A span grows outward from the given rows, while a region is
 * tested cell by cell under a mode number. Other helpers read label characters and text marks out
 * of a row. The error and its index live inside the bytes of the row's left cell, so the setter
 * and both getters must use the same offsets.
 */
#include "ladder/NodeGrid.h"

#include <algorithm>
#include <cstring>

namespace quillcore {

namespace {

// Byte offsets of the result fields within the virtual cell.
constexpr size_t kErrorInCell = kRowErrorOffset - offsetof(NetNodeRow, left);
constexpr size_t kIndexInCell = kRowErrorIndexOffset - offsetof(NetNodeRow, left);
static_assert(kIndexInCell + 4 == sizeof(NodeCell));

// Starting at column 1 still finds a box that begins at column 0, because its other cells carry
// the same box row. A box row above 0 counts as linked upward even with no link bit set.
bool RowHasUpLink(const RowBuffer& rows, int row) {
  for (int c = 1; c < kColumns; ++c) {
    const NodeCell& cell = rows[row].cells[c];
    if (cell.links & (lkUp | lkStepUp | lkBoxUp)) return true;
    if (IsBox(cell) && BoxRow(cell) != 0) return true;
  }
  return false;
}

bool RowHasDownLink(const RowBuffer& rows, int row) {
  for (int c = 1; c < kColumns; ++c) {
    const NodeCell& cell = rows[row].cells[c];
    if (cell.links & (lkDown | lkStepDown | lkBoxDown)) return true;
    if (IsBox(cell) && (cell.flags & cfMore)) return true;
  }
  return false;
}

// 0 pass, else the failure value of the mode for one cell.
int CellFails(int mode, const NetNodeRow& row, const NodeCell& c) {
  if (IsBox(c)) {
    const bool special = (c.flags & cfSpecial) != 0;
    // Modes 1 and 4 let boxes pass. Mode 6 accepts a box in its top row only, and mode 8 answers 2
    // for a call so that it can be told from the other branch boxes.
    switch (mode) {
      case 0:
      case 2:
      case 3:
      case 5:
        return 1;
      case 6:
        return BoxRow(c) != 0;
      case 7:
        if (special) return c.kind == skStpEnd;
        return IsRowStartBox(c.kind);
      case 8:
        if (special || !IsBranchBox(c.kind)) return 0;
        return c.kind == fnCall ? 2 : 1;
      default:
        return 0;
    }
  }
  // Modes 5 to 8 ask about boxes alone, so plain cells pass them.
  switch (mode) {
    case 0:
      return (row.rowFlags & rfError) || c.kind != nkEmpty || HasVerticalLink(c);
    case 1:
      return HasVerticalLink(c);
    case 2:
      return c.kind != nkEmpty;
    case 3:
      return c.kind != nkEmpty && c.kind != nkLine;
    case 4:
      return IsCoilKind(c.kind);
    default:
      return 0;
  }
}

}  // namespace

bool GetNetRowSpan(const RowBuffer& rows, int& first, int& last) {
  if (first < 0) first = 0;
  if (last >= kMaxRows) last = kMaxRows - 1;
  while (first > 0 && RowHasUpLink(rows, first)) --first;
  while (last < kMaxRows - 1 && RowHasDownLink(rows, last)) ++last;
  // Rows 3 to 18 differ by 15, are 16 rows and still fit; rows 3 to 19 do not.
  return last - first > 15;
}

int ChkCellRegion(const RowBuffer& rows, int mode, int firstRow, int firstColumn, int lastRow,
                  int lastColumn) {
  for (int r = firstRow; r <= lastRow; ++r) {
    if (r < 0 || r >= kMaxRows) return 1;
    for (int c = firstColumn; c <= lastColumn; ++c) {
      if (c < 0 || c >= kColumns) return 1;
      // The first failing cell ends the scan, so in mode 8 the scan order decides between 1 and 2.
      if (int f = CellFails(mode, rows[r], rows[r].cells[c])) return f;
    }
  }
  return 0;
}

bool ChkOutputSlot(const RowBuffer& rows, int row, int& column, bool wideTest) {
  if (row < 0 || row >= kMaxRows) return false;
  const uint8_t low = rows[row].textFlags & 0x0F;
  if (wideTest) {
    if (column != 19 && column != 8) return false;
    if (low != 0 && low != 0x0B) return false;
  } else {
    if (column != 1 || low != 0) return false;
  }
  const NodeCell& left = rows[row].cells[column - 1];
  if (IsBox(left) || left.kind != nkEmpty) return false;
  // The caller's column moves only on success: 19 becomes 18 when cell 18 is empty.
  --column;
  return true;
}

void GetLabelNodeText(const RowBuffer& rows, int row, int middleColumn, char* out, bool pad) {
  int n = 0;
  for (int c = middleColumn - 1; c <= middleColumn + 1; ++c) {
    const uint16_t v = uint16_t(rows[row].cells[c].slotA);
    out[n++] = char(v >> 8);
    out[n++] = char(v & 0xFF);
  }
  // Only trailing zero bytes turn into blanks; a zero between characters stays.
  if (pad)
    for (int i = 5; i >= 0 && out[i] == 0; --i) out[i] = ' ';
}

uint8_t TextDefinitionFlags(const NetNodeRow& row) {
  const char* t = reinterpret_cast<const char*>(row.text);
  // The length is bounded by textWords, so bytes left behind the text cannot match.
  const int chars = 2 * std::clamp(row.textWords, 0, kTextWordsMax);
  if (chars >= 6 && std::memcmp(t, "BLOCKS", 6) == 0) return tfText | tfBlockStart;
  if (chars >= 6 && std::memcmp(t, "BLOCKE", 6) == 0) return tfText | tfBlockEnd;
  if (chars >= 5 && std::memcmp(t, "SECT:", 5) == 0) return tfText | tfSection;
  return tfText;
}

void SetRowResult(NetNodeRow& row, int32_t error, int32_t index) {
  // Copied as bytes, since the offsets within the cell need not be aligned for an int32_t.
  uint8_t* cell = reinterpret_cast<uint8_t*>(&row.left);
  std::memcpy(cell + kErrorInCell, &error, 4);
  std::memcpy(cell + kIndexInCell, &index, 4);
}

int32_t RowError(const NetNodeRow& row) {
  int32_t v;
  std::memcpy(&v, reinterpret_cast<const uint8_t*>(&row.left) + kErrorInCell, 4);
  return v;
}

int32_t RowErrorIndex(const NetNodeRow& row) {
  int32_t v;
  std::memcpy(&v, reinterpret_cast<const uint8_t*>(&row.left) + kIndexInCell, 4);
  return v;
}

}  // namespace quillcore
