// Inserting and deleting a row of a network.
#include <cstring>

#include "edit/EditGrid.h"
#include "edit/Edits.h"
#include "tables/Tables.h"

namespace quillcore {

namespace {

// Row r holds a cell of a box that began in a row above.
bool InsideMultiRowBox(const RowBuffer& rows, int r) {
  return ChkCellRegion(rows, 6, r, 0, r, kColumns - 1) != 0;
}

// rfBox and rfBoxEnd of a row, as its cells give them.
void SetBoxFlags(NetNodeRow& row) {
  bool box = false, end = false;
  for (const NodeCell& c : row.cells) {
    box = box || IsBox(c);
    end = end || (IsBox(c) && (c.flags & cfLastRow) && (c.flags & cfEndMark));
  }
  SetFlags(row.rowFlags, rfBox, box);
  SetFlags(row.rowFlags, rfBoxEnd, end);
}

}  // namespace

int InsertRow(RowBuffer& rows, int rowCount, int r) {
  // A network has at most 16 rows: the 16th would be pushed out of it.
  if (rowCount >= kNetRows || r < 0 || r > rowCount) return 1;
  const int width = NetWidth(rows);
  const bool wide = width == kColumns;
  const int boxColumn = width - 4;
  bool split = false;
  int boxLast = r;
  if (!(rows[0].rowFlags & rfError)) {
    if ((rows[r].cells[1].links & lkBoxUp) || (rows[r].cells[boxColumn].links & lkBoxUp)) return 1;
    split = InsideMultiRowBox(rows, r);
    if (split) {
      if (!IsBox(rows[r].cells[boxColumn])) return 1;
      boxLast = BoxLastRow(rows, r, boxColumn);
      if (boxLast + 1 >= kNetRows) return 1;
      // The left parts of the box's rows move down beside it; what stands left of its last
      // row would end below the box, cut off from it and from the network.
      if (ChkCellRegion(rows, 0, boxLast, 0, boxLast, boxColumn - 1) != 0) return 1;
    }
  }
  for (int q = kNetRows - 1; q > r; --q) rows[q] = rows[q - 1];
  if (wide) rows[r].rowFlags |= rfWide;
  if (split) {
    // The box keeps its rows: its columns move back up, and the new row opens below it.
    for (int q = r; q <= boxLast; ++q)
      std::memcpy(&rows[q].cells[boxColumn], &rows[q + 1].cells[boxColumn], 4 * sizeof(NodeCell));
    std::memset(&rows[boxLast + 1].cells[boxColumn], 0, 4 * sizeof(NodeCell));
    for (int q = r; q <= boxLast + 1; ++q) SetBoxFlags(rows[q]);
  }
  NetNodeRow& fresh = rows[r];
  fresh.layoutMarks = 0;  // a row of the editor's: no code holds it
  for (int c = 0; c < kColumns; ++c) {
    NodeCell& cell = fresh.cells[c];
    if (split && IsBox(cell)) break;
    SetNodeCell(cell, nkEmpty, 0xFFFF);
    // Vertical lines and the step rail run on through the new row; it holds no box to join.
    uint8_t links = cell.links & uint8_t(~(lkDown | lkStepDown | kBoxLinks));
    if (r > 0) {
      if (links & lkUp) links |= lkDown;
      if (links & lkStepUp) links |= lkStepDown;
    }
    cell.links = links;
  }
  // Only the network's first row carries rfFirst and only its last rfLast.
  fresh.rowFlags &= uint8_t(~(rfFirst | rfLast));
  if (r == 0) {
    fresh.rowFlags |= rfFirst;
    rows[1].rowFlags &= uint8_t(~rfFirst);
  } else if (r == rowCount && (rows[r - 1].rowFlags & rfLast)) {
    fresh.rowFlags |= rfLast;
    rows[r - 1].rowFlags &= uint8_t(~rfLast);
  }
  if (!split) {
    // A copy of a text definition's row keeps no text: the new row holds no box.
    fresh.rowFlags &= uint8_t(~(rfBox | rfBoxEnd));
    fresh.textFlags &= 0x0F;
    fresh.textWords = 0;
    std::memset(fresh.text, 0, sizeof fresh.text);
  }
  return 0;
}

int DeleteRow(RowBuffer& rows, int rowCount, int r) {
  if ((rows[0].rowFlags & rfError) || r < 0 || r >= rowCount) return 1;
  const int width = NetWidth(rows);
  const int boxColumn = width - 4;
  const bool split = InsideMultiRowBox(rows, r);
  int boxLast = r;
  if (split) {
    // A row inside a box goes only when its left part is empty; the box keeps its
    // rows and gives up the empty row below it instead.
    const NodeCell& box = rows[r].cells[boxColumn];
    if (!IsBox(box) || ChkCellRegion(rows, 2, r, 0, r, boxColumn - 1) != 0) return 1;
    const BoxShape shape = GetBoxShape((box.flags & cfSpecial) != 0, box.kind);
    boxLast = r + shape.rows - BoxRow(box) - 1;
    // The row that goes in its place must be one of the network's rows.
    if (boxLast < r || boxLast + 1 >= rowCount) return 1;
    if (ChkCellRegion(rows, 2, boxLast + 1, boxColumn, boxLast + 1, width - 1) != 0) return 1;
  } else if (ChkCellRegion(rows, 2, r, 0, r, kColumns - 1) != 0) {
    return 1;
  }
  NodeCell boxCells[4];
  std::memcpy(boxCells, &rows[r].cells[boxColumn], sizeof boxCells);
  for (int q = r; q < kMaxRows - 1; ++q) rows[q] = rows[q + 1];
  rows[kMaxRows - 1] = NetNodeRow{};
  if (split) {
    for (int q = boxLast; q > r; --q)
      std::memcpy(&rows[q].cells[boxColumn], &rows[q - 1].cells[boxColumn], sizeof boxCells);
    std::memcpy(&rows[r].cells[boxColumn], boxCells, sizeof boxCells);
    for (int q = r; q <= boxLast; ++q) SetBoxFlags(rows[q]);
  }
  const bool wasFirst = r == 0, wasLast = r == rowCount - 1;
  NetNodeRow& moved = rows[r];
  for (int c = 0; c < kColumns; ++c) {
    NodeCell& cell = moved.cells[c];
    if (split && IsBox(cell)) break;
    if (wasFirst) {
      cell.links &= uint8_t(~lkUp);
    } else {
      NodeCell& above = rows[r - 1].cells[c];
      SetFlags(above.links, lkDown, (cell.links & lkUp) != 0 && !wasLast);
    }
  }
  if (wasFirst)
    moved.rowFlags |= rfFirst;
  else if (wasLast)
    rows[r - 1].rowFlags |= rfLast;
  return 0;
}

}  // namespace quillcore
