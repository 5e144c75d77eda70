// Inserting and deleting a column of a network, and a single cell of a row.
#include <algorithm>

#include "edit/EditGrid.h"
#include "edit/Edits.h"

namespace quillcore {

namespace {

// Where a row's block starts for the column edits: the output block, or the box input
// line crossing the row, whose column stays with the box.
int EditBlockStart(const NetNodeRow& row, int width, int w, int inputLine) {
  return std::min(BlockStart(row, width, w), inputLine);
}

// Whether every row has room for a column inserted at c: the column f before the row's
// block takes the cell shifted into it without changing what the block is fed from. A
// junction at f would have to move onto the block, and a coil's column carries none.
bool ColumnFits(const RowBuffer& rows, int rowCount, int c) {
  const int width = NetWidth(rows);
  const int out = width - 1;
  const int w = MeasureOutputBlock(rows, 0, rowCount - 1, width);
  const RowColumns inputLines = BoxInputLines(rows, rowCount);
  for (int r = 0; r < rowCount; ++r) {
    const NetNodeRow& row = rows[r];
    // A box input line stays where it is, and the chain it carries cannot always be said
    // once shifted: a network with one takes no column.
    if (inputLines[size_t(r)] < kColumns) return false;
    const int f = BlockStart(row, width, w) - 1;
    const bool coilRow = f == out - 1;
    if (!coilRow && c >= f) return false;
    // The cell at c moves as a whole: never half of a box.
    if (IsBox(row.cells[c]) && BoxColumn(row.cells[c]) != 0) return false;
    if (ChkCellRegion(rows, 3, r, f, r, f) != 0) return false;
    if (HasVerticalLink(row.cells[f])) return false;
    if (coilRow && !IsBox(row.cells[out]) && HasVerticalLink(row.cells[out])) return false;
    const NodeCell& a = coilRow ? row.cells[f] : row.cells[f - 1];
    const NodeCell& b = coilRow ? row.cells[out] : row.cells[f];
    if (IsEmptyCell(a) != IsEmptyCell(b)) return false;
  }
  return true;
}

void ShiftRowRight(NetNodeRow& row, int c, int f) {
  for (int k = f; k > c + 1; --k) row.cells[k] = row.cells[k - 1];
  row.cells[c + 1] = NodeCell{};
  NodeCell& at = row.cells[c];
  NodeCell& next = row.cells[c + 1];
  if (IsBox(at)) {
    next = at;
    next.links = 0;
    SetNodeCell(at, nkLine, 0);
    at.slotB = 0;
  } else {
    CopyContent(at, next);
    const bool held = at.kind != nkEmpty;
    SetNodeCell(at, held ? nkLine : nkEmpty, 0);
    at.slotB = 0;
  }
}

// Closes row at column c: each cell from c takes the content of the next one while
// that is a plain cell before the output column without a vertical link. Returns the
// column where it stopped (c when nothing moved).
int CloseRow(NetNodeRow& row, int c, int out) {
  auto movable = [&row, out](int n) {
    return n < out && !IsBox(row.cells[n]) && !HasVerticalLink(row.cells[n]);
  };
  int k = c;
  while (movable(k + 1)) {
    CopyContent(row.cells[k + 1], row.cells[k]);
    ++k;
  }
  if (k == c) return c;
  NodeCell& stop = row.cells[k];
  const NodeCell& next = row.cells[k + 1];
  bool line;
  if (!IsBox(next) && !HasVerticalLink(next))
    line = next.kind != nkEmpty;
  else if (!IsBox(next) || (next.flags & cfPort))
    line = stop.kind != nkEmpty;
  else
    line = false;
  SetNodeCell(stop, line ? nkLine : nkEmpty, 0);
  stop.slotB = 0;
  return k;
}

// Makes column k free of elements where a run of elements from k can move one place
// right into a line cell, so that the column may be deleted.
void FreeColumn(RowBuffer& rows, int rowCount, int k, int out) {
  for (int r = 0; r < rowCount; ++r) {
    NetNodeRow& row = rows[r];
    const NodeCell& next = row.cells[k + 1];
    if (!IsPlainElement(row.cells[k]) || IsBox(next) || HasVerticalLink(next)) continue;
    int j = k + 1;
    while (j < out && IsPlainElement(row.cells[j]) && !HasVerticalLink(row.cells[j])) ++j;
    if (j >= out || !IsLineCell(row.cells[j]) || HasVerticalLink(row.cells[j])) continue;
    for (int i = j; i > k; --i) CopyContent(row.cells[i - 1], row.cells[i]);
    SetNodeCell(row.cells[k], nkLine, 0);
    row.cells[k].slotB = 0;
  }
}

}  // namespace

int InsertColumn(RowBuffer& rows, int rowCount, int c) {
  if ((rows[0].rowFlags & rfError) || c < 0) return 1;
  if (c <= 1 && IsStepNode(rows[0].cells[0])) return 1;
  if (c >= NetWidth(rows) - 2) return 1;
  if (!ColumnFits(rows, rowCount, c)) {
    if (NetWidth(rows) == kColumns) return 1;
    WidenRows(rows, rowCount);
    if (!ColumnFits(rows, rowCount, c)) return 1;
  }
  const int width = NetWidth(rows);
  const int w = MeasureOutputBlock(rows, 0, rowCount - 1, width);
  for (int r = 0; r < rowCount; ++r) ShiftRowRight(rows[r], c, BlockStart(rows[r], width, w) - 1);
  return 0;
}

int DeleteColumn(RowBuffer& rows, int rowCount, int c) {
  const int width = NetWidth(rows);
  if ((rows[0].rowFlags & rfError) || c < 0 || c >= width - 1) return 1;
  if (ChkCellRegion(rows, 3, 0, c, rowCount - 1, c) != 0) return 1;
  for (int r = 0; r < rowCount; ++r) {
    const NodeCell& at = rows[r].cells[c];
    if (HasVerticalLink(at) && HasVerticalLink(rows[r].cells[c + 1]) && !IsLineCell(at)) return 1;
  }
  const int w = MeasureOutputBlock(rows, 0, rowCount - 1, width);
  const RowColumns inputLines = BoxInputLines(rows, rowCount);
  for (int r = 0; r < rowCount; ++r) {
    NetNodeRow& row = rows[r];
    const int d = EditBlockStart(row, width, w, inputLines[size_t(r)]);
    if (d <= c + 1) continue;
    const uint8_t junction = uint8_t((row.cells[c].links | row.cells[c + 1].links) & kVerticalLinks);
    const NodeCell oldLeft = row.cells[d - 1];
    for (int k = c; k < d - 1; ++k) row.cells[k] = row.cells[k + 1];
    NodeCell& first = row.cells[d];
    NodeCell& freed = row.cells[d - 1];
    freed = NodeCell{};
    if (d == inputLines[size_t(r)]) {
      // A box input line stays at its column: the chain ending there runs on to it.
      freed.kind = IsOccupied(oldLeft) ? nkLine : nkEmpty;
    } else {
      // The freed cell carries the path on into the block unless nothing runs there.
      const bool open =
          IsBox(first) ? !(first.flags & cfPort) || IsEmptyCell(oldLeft) : first.kind == nkEmpty;
      freed.kind = open ? nkEmpty : nkLine;
      freed.links = uint8_t(first.links & kVerticalLinks);
      first.links &= uint8_t(~kVerticalLinks);
    }
    NodeCell& at = row.cells[c];
    at.links = uint8_t((at.links & ~kVerticalLinks) | (c == 0 ? 0 : junction));
  }
  return 0;
}

int InsertCell(RowBuffer& rows, int rowCount, int r, int c) {
  if (r < 0 || r >= rowCount || c < 0 || c >= kColumns || (rows[r].rowFlags & rfError)) return 1;
  RowBuffer trial = rows;
  if (InsertColumn(trial, rowCount, c) == 0) {
    // Only row r keeps the shift: the other rows close the new column again.
    rows = trial;
    const int out = NetWidth(rows) - 1;
    for (int q = 0; q < rowCount; ++q)
      if (q != r) CloseRow(rows[q], c, out);
    SetNodeCell(rows[r].cells[c], nkEmpty, 0);
    return 0;
  }
  NetNodeRow& row = rows[r];
  const int out = NetWidth(rows) - 1;
  int k = c;
  for (; k < out; ++k) {
    const NodeCell& cell = row.cells[k];
    if (IsBox(cell) || (k != c && HasVerticalLink(cell))) return 1;
    if (cell.kind == nkEmpty || cell.kind == nkLine) break;
  }
  if (k >= out) return 1;
  for (int i = k; i > c; --i) CopyContent(row.cells[i - 1], row.cells[i]);
  SetNodeCell(row.cells[c], nkEmpty, 0);
  return 0;
}

int DeleteCell(RowBuffer& rows, int rowCount, int r, int c) {
  const int out = NetWidth(rows) - 1;
  // Cells right of the output column are not the network's.
  if (r < 0 || r >= rowCount || c < 0 || c > out) return 1;
  NetNodeRow& row = rows[r];
  NodeCell& cell = row.cells[c];
  if ((row.rowFlags & rfError) || IsBox(cell)) return 1;
  // The output column holds a coil or nothing: no line may stand there.
  const bool staysEmpty = c == out || (cell.kind == nkEmpty && IsEmptyCell(row.cells[c + 1]) &&
                                       !HasVerticalLink(row.cells[c + 1]));
  SetNodeCell(cell, staysEmpty ? nkEmpty : nkLine, 0);
  const int k = CloseRow(row, c, out);
  if (k < out) {
    FreeColumn(rows, rowCount, k, out);
    DeleteColumn(rows, rowCount, k);
  }
  return 0;
}

}  // namespace quillcore
