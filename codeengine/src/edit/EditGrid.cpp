#include "edit/EditGrid.h"

#include <algorithm>

namespace quillcore {

void SetNodeCell(NodeCell& cell, uint8_t kind, uint16_t word) {
  cell.flags = 0;
  cell.attrs = 0;
  cell.boxPos = 0;
  cell.kind = kind;
  cell.slotA = int16_t(word);
}

void CopyContent(const NodeCell& from, NodeCell& to) {
  to.kind = from.kind;
  to.attrs = from.attrs;
  to.slotA = from.slotA;
  to.slotB = from.slotB;
}

int MeasureOutputBlock(const RowBuffer& rows, int first, int last, int width) {
  int w = 1;
  for (int r = std::max(first, 0); r <= last && r < kMaxRows; ++r) {
    for (int c = width - 1; c >= width - 4; --c) {
      const NodeCell& cell = rows[r].cells[c];
      if (IsCompareCell(cell)) break;
      if (IsBox(cell)) w = std::max(w, width - c);
      if (HasVerticalLink(cell)) break;
    }
  }
  return w;
}

int BoxLastRow(const RowBuffer& rows, int row, int column) {
  int last = row;
  while (last < kMaxRows - 1 && (rows[last].cells[column].flags & cfMore) &&
         IsBox(rows[last + 1].cells[column]))
    ++last;
  return last;
}

namespace {

// The column of the line that carries a chain up to the box input on `row`, the box's first
// column being `s`; 0 when the input is not fed so.
int InputLineAt(const NetNodeRow& row, int s) {
  for (int x = std::max(s - 3, 1); x < s; ++x) {
    const NodeCell& top = row.cells[x];
    if ((top.links & kVerticalLinks) != lkDown || IsOccupied(row.cells[x - 1])) continue;
    bool lines = true;
    for (int k = x; k < s; ++k) lines = lines && IsLineCell(row.cells[k]);
    if (lines) return x;
  }
  return 0;
}

}  // namespace

RowColumns BoxInputLines(const RowBuffer& rows, int rowCount) {
  RowColumns first;
  first.fill(kColumns);
  rowCount = std::clamp(rowCount, 0, kMaxRows);
  for (int r = 0; r < rowCount; ++r) {
    for (int s = 1; s < kColumns; ++s) {
      const NodeCell& box = rows[r].cells[s];
      if (!IsBox(box) || BoxColumn(box) != 0 || BoxRow(box) == 0 || !(box.flags & cfPort) ||
          IsCompareCell(box))
        continue;
      const int x = InputLineAt(rows[r], s);
      if (x == 0) continue;
      int e = r + 1;
      while (e < rowCount && (rows[e].cells[x].links & kVerticalLinks) == kVerticalLinks) ++e;
      if (e >= rowCount || (rows[e].cells[x].links & kVerticalLinks) != lkUp) continue;
      for (int q = r; q <= e; ++q) first[size_t(q)] = std::min(first[size_t(q)], x);
    }
  }
  return first;
}

void WidenRows(RowBuffer& rows, int rowCount) {
  constexpr int kShift = kColumns - kNarrowColumns;
  const RowColumns inputLines = BoxInputLines(rows, rowCount);
  for (int r = 0; r < rowCount; ++r) {
    NetNodeRow& row = rows[r];
    row.rowFlags |= rfWide;
    int w = MeasureOutputBlock(rows, r, r, kNarrowColumns);
    if (w > 1 && !IsBox(row.cells[kNarrowColumns - w])) w = 1;
    // A row that a box input line crosses moves from that line on.
    const bool crossed = inputLines[size_t(r)] < kNarrowColumns - w;
    const int start = crossed ? inputLines[size_t(r)] : kNarrowColumns - w;
    const NodeCell first = row.cells[start];
    const NodeCell& left = start > 0 ? row.cells[start - 1] : row.left;
    // A path runs on into the block when its first cell takes an input (a box port, an
    // element) and something feeds it: a vertical link or the cell on its left. Where a
    // box input line crosses the row, only the cell on its left can feed the gap.
    bool conducts = IsBox(first) ? (first.flags & cfPort) != 0 : first.kind != nkEmpty;
    if (crossed || (conducts && !HasVerticalLink(first))) conducts = IsOccupied(left);
    for (int c = kNarrowColumns - 1; c >= start; --c) row.cells[c + kShift] = row.cells[c];
    for (int c = start; c < start + kShift; ++c) {
      row.cells[c] = NodeCell{};
      row.cells[c].kind = conducts ? nkLine : nkEmpty;
    }
    if (start == kNarrowColumns - 1) {
      // The junction before the output stays where the path meets it.
      NodeCell& moved = row.cells[kColumns - 1];
      row.cells[start].links = uint8_t(moved.links & kVerticalLinks);
      moved.links &= uint8_t(~kVerticalLinks);
    }
  }
}

BoxSlot BoxOperandSlot(bool special, int number, int k) {
  if (IsCmpFunction(special, number)) return {0, k == 0};
  if (k == 0) return {0, true};
  return {(k + 1) / 2, k % 2 == 0};
}

}  // namespace quillcore
