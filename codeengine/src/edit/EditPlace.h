#pragma once
// The parts of the placement check: links and joins, and boxes.

#include "edit/EditGrid.h"
#include "edit/Edits.h"

namespace quillcore {

// The network a placement works in: the rows handed in are [0, rowCount), and a
// placement needs every row it writes among them.
struct EditNet {
  RowBuffer& rows;
  int rowCount;

  NodeCell& At(int r, int c) { return rows[r].cells[c]; }
  // The cell left of column c; the row's virtual cell for column 0.
  NodeCell& Left(int r, int c) { return c > 0 ? rows[r].cells[c - 1] : rows[r].left; }
};

// A vertical link below (row, c) and its removal; a join of the stacked step boxes whose
// join column is c and its removal. 0 or the edit code of the refusal.
int PlaceLink(EditNet& net, int row, int c);
int RemoveLink(EditNet& net, int row, int c);
int PlaceJoin(EditNet& net, int row, int c);
int RemoveJoin(EditNet& net, int row, int c);

// A box of the placement's instruction at (p.row, p.column).
int PlaceBoxEdit(EditNet& net, const EditPlacement& p);

// The network's first row t starts with an STP box.
inline bool StartsWithStp(const RowBuffer& rows, int t) {
  return IsSpecialBox(rows[t].cells[0], skStp, skStpOther);
}

// Cells (row, 0..2) of the box written at (row, column): the operand column is column + 1.
void PlaceBox(RowBuffer& rows, int row, int column, int number, bool special, bool d, bool pulse);
void PlaceCounterBox(RowBuffer& rows, int row, int column, int kind);
void PlaceStepBox(RowBuffer& rows, int row, int column, int kind);

}  // namespace quillcore
