// Widening a network to 22 columns and narrowing it back to 11.
#include "edit/EditGrid.h"
#include "edit/Edits.h"

namespace quillcore {

namespace {

constexpr int kWide = kColumns;
constexpr int kNarrow = kNarrowColumns;

bool HoldsElementOrBox(const NodeCell& c) { return IsBox(c) || IsPlainElement(c); }

// Whether a wide row's block can move to the narrow layout: the columns it lands on
// and those that are dropped hold no element and no vertical link, and closing an
// empty gap before the block would not feed it a path it did not have.
bool RowNarrows(const NetNodeRow& row, int w) {
  const bool boxRow = IsBoxRow(row, kWide, w);
  const int s = boxRow ? kNarrow - w : kNarrow - 1;
  const int e = boxRow ? kWide - w : kWide - 1;
  for (int c = s; c < e; ++c)
    if (HoldsElementOrBox(row.cells[c])) return false;
  for (int c = boxRow ? s : s + 1; c <= e; ++c)
    if (!IsBox(row.cells[c]) && HasVerticalLink(row.cells[c])) return false;
  bool gap = false, content = false;
  for (int c = s; c < e; ++c) gap = gap || IsEmptyCell(row.cells[c]);
  for (int c = s; c < kWide; ++c) content = content || HoldsElementOrBox(row.cells[c]);
  if (!gap || !content) return true;
  if (boxRow) return !(IsOccupied(row.cells[s - 1]) && (row.cells[e].flags & cfPort));
  return !IsOccupied(row.cells[kWide - 1]);
}

bool AllRowsNarrow(const RowBuffer& rows, int rowCount, int w) {
  for (int r = 0; r < rowCount; ++r)
    if (!RowNarrows(rows[r], w)) return false;
  return true;
}

// Moves the compare box whose first cell is `from` to start at `to` (to < from); the
// cells it leaves become lines.
void MoveCompareBox(NetNodeRow& row, int from, int to) {
  NodeCell box[3] = {row.cells[from], row.cells[from + 1], row.cells[from + 2]};
  for (int i = 0; i < 3; ++i) {
    NodeCell& source = row.cells[from + i];
    source = NodeCell{};
    source.kind = nkLine;
  }
  for (int i = 0; i < 3; ++i) {
    const uint8_t links = uint8_t(row.cells[to + i].links | box[i].links);
    row.cells[to + i] = box[i];
    row.cells[to + i].links = links;
  }
}

// Slides the elements of a row left into the line cells before them, so that the
// columns a narrow row drops may become free. No element crosses a vertical link.
void LeftJustify(NetNodeRow& row, int w) {
  const int end = BlockStart(row, kWide, w);
  for (int c = 0; c < end; ++c) {
    NodeCell& cell = row.cells[c];
    if (IsBox(cell)) {
      if (!IsCompareCell(cell) && c >= kNarrow) return;
      continue;
    }
    // The line where a step line meets its row carries the step number: it takes nothing.
    if (cell.kind != nkLine || (cell.links & (lkStepUp | lkStepDown))) continue;
    int j = c + 1;
    while (j < end && IsLineCell(row.cells[j]) && !HasVerticalLink(row.cells[j])) ++j;
    if (j >= end || HasVerticalLink(row.cells[j])) continue;
    NodeCell& found = row.cells[j];
    if (IsPlainElement(found)) {
      CopyContent(found, cell);
      SetNodeCell(found, nkLine, 0);
      found.slotB = 0;
    } else if (IsCompareCell(found) && BoxColumn(found) == 0 && j + 2 < end && c + 2 <= kNarrow - 1 - w) {
      MoveCompareBox(row, j, c);
      c += 2;
    }
  }
}

void NarrowRow(NetNodeRow& row, int w) {
  const bool boxRow = IsBoxRow(row, kWide, w);
  row.rowFlags &= uint8_t(~rfWide);
  row.textFlags &= 0xF0;
  if (boxRow) {
    for (int i = 0; i < w; ++i) row.cells[kNarrow - w + i] = row.cells[kWide - w + i];
  } else {
    NodeCell& out = row.cells[kNarrow - 1];
    const uint8_t junction = out.links & kVerticalLinks;
    out = row.cells[kWide - 1];
    out.links = uint8_t((out.links & ~kVerticalLinks) | junction);
  }
  for (int c = kNarrow; c < kWide; ++c) row.cells[c] = NodeCell{};
}

}  // namespace

int WidenNetwork(RowBuffer& rows, int rowCount) {
  if (rows[0].rowFlags & rfWide) return 1;
  WidenRows(rows, rowCount);
  return 0;
}

int NarrowNetwork(RowBuffer& rows, int rowCount) {
  if (!(rows[0].rowFlags & rfWide)) return 1;
  const int last = rowCount - 1;
  int w = MeasureOutputBlock(rows, 0, last, kWide);
  if (!AllRowsNarrow(rows, rowCount, w)) {
    for (int r = 0; r < rowCount; ++r) LeftJustify(rows[r], w);
    w = MeasureOutputBlock(rows, 0, last, kWide);
    if (!AllRowsNarrow(rows, rowCount, w)) return 1;
  }
  for (int r = 0; r < rowCount; ++r) NarrowRow(rows[r], w);
  return 0;
}

}  // namespace quillcore
