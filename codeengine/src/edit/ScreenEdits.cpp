// Widening a network to 22 columns and narrowing it back to 11.
#include "edit/EditGrid.h"
#include "edit/Edits.h"

namespace quillcore {

namespace {

constexpr int kWide = kColumns;
constexpr int kNarrow = kNarrowColumns;
constexpr int kShift = kWide - kNarrow;

bool HoldsElementOrBox(const NodeCell& c) { return IsBox(c) || IsPlainElement(c); }

// A row that a box input line crosses at column x keeps the cells from x on and drops the
// 11 before them: they must hold neither element nor link, and be all lines (the chain
// runs on to the line) or all empty with nothing on their left to feed them.
bool CrossedRowNarrows(const NetNodeRow& row, int x) {
  const int s = x - kShift;
  if (s < 0) return false;
  bool lines = true, empty = true;
  for (int c = s; c < x; ++c) {
    const NodeCell& cell = row.cells[c];
    if (HoldsElementOrBox(cell) || HasVerticalLink(cell)) return false;
    lines = lines && IsLineCell(cell);
    empty = empty && IsEmptyCell(cell);
  }
  return lines || (empty && (s == 0 || !IsOccupied(row.cells[s - 1])));
}

// Whether a wide row's block can move to the narrow layout: the columns it lands on
// and those that are dropped hold no element and no vertical link, and closing an
// empty gap before the block would not feed it a path it did not have.
bool RowNarrows(const NetNodeRow& row, int w, int inputLine) {
  if (inputLine < kWide) return CrossedRowNarrows(row, inputLine);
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

// A junction at column 10 of a coil row lands on the narrow output column. The drawing has
// it there only where one of its rows fills column 9 with an element, leaving no room for
// the line before the coils.
bool JunctionFitsOutput(const RowBuffer& rows, int rowCount, int r) {
  int top = r, bottom = r;
  while (top > 0 && (rows[top].cells[kNarrow - 1].links & lkUp)) --top;
  while (bottom < rowCount - 1 && (rows[bottom].cells[kNarrow - 1].links & lkDown)) ++bottom;
  for (int q = top; q <= bottom; ++q)
    if (IsPlainElement(rows[q].cells[kNarrow - 2])) return true;
  return false;
}

bool AllRowsNarrow(const RowBuffer& rows, int rowCount, int w) {
  const RowColumns inputLines = BoxInputLines(rows, rowCount);
  for (int r = 0; r < rowCount; ++r) {
    const NetNodeRow& row = rows[r];
    if (!RowNarrows(row, w, inputLines[size_t(r)])) return false;
    const bool coilRow = inputLines[size_t(r)] == kWide && !IsBoxRow(row, kWide, w);
    if (coilRow && HasVerticalLink(row.cells[kNarrow - 1]) && !JunctionFitsOutput(rows, rowCount, r))
      return false;
  }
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

void NarrowRow(NetNodeRow& row, int w, int inputLine) {
  const bool boxRow = IsBoxRow(row, kWide, w);
  row.rowFlags &= uint8_t(~rfWide);
  row.textFlags &= 0xF0;
  if (inputLine < kWide) {
    for (int c = inputLine; c < kWide; ++c) row.cells[c - kShift] = row.cells[c];
  } else if (boxRow) {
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
  const RowColumns inputLines = BoxInputLines(rows, rowCount);
  for (int r = 0; r < rowCount; ++r) NarrowRow(rows[r], w, inputLines[size_t(r)]);
  return 0;
}

}  // namespace quillcore
