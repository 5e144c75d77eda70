#pragma once
// What the drawing edits share: the width of a network, the output block of its
// rows, and the ways a cell is written or its content moved.

#include <array>
#include <cstdint>

#include "frame/Buffers.h"
#include "ladder/NodeGrid.h"

namespace quillcore {

inline constexpr uint8_t kVerticalLinks = lkUp | lkDown;
inline constexpr uint8_t kBoxLinks = lkBoxUp | lkBoxDown;

inline int RowWidth(const NetNodeRow& row) { return (row.rowFlags & rfWide) ? kColumns : kNarrowColumns; }
// A network's width is its first row's.
inline int NetWidth(const RowBuffer& rows) { return RowWidth(rows[0]); }

inline bool IsEmptyCell(const NodeCell& c) { return !IsBox(c) && c.kind == nkEmpty; }
inline bool IsLineCell(const NodeCell& c) { return !IsBox(c) && c.kind == nkLine; }

// Sets a cell to a plain kind: flags, operand attributes and box position cleared,
// the link bits kept, the kind and slot A stored; slot B stays.
void SetNodeCell(NodeCell& cell, uint8_t kind, uint16_t word);

// Copies kind, operand attributes and both slots of `from` into `to`; the link bits of
// both cells stay where they are.
void CopyContent(const NodeCell& from, NodeCell& to);

// The output block of rows [first, last] of a network `width` columns wide: each row is
// scanned from the output column leftwards over at most four columns, stopping after a
// cell with a vertical link and at a compare box; the result is the largest distance
// from the right edge of a box cell met, at least 1.
int MeasureOutputBlock(const RowBuffer& rows, int first, int last, int width);

// A row whose cell at column width - w is a box cell holds a box in its last w columns;
// any other row has only its output column as block (a coil row).
inline bool IsBoxRow(const NetNodeRow& row, int width, int w) { return IsBox(row.cells[width - w]); }
// First column of the row's block.
inline int BlockStart(const NetNodeRow& row, int width, int w) {
  return IsBoxRow(row, width, w) ? width - w : width - 1;
}

// The last row of the box whose cell is (row, column): down the rows that continue it.
int BoxLastRow(const RowBuffer& rows, int row, int column);

// The chain feeding an extra input of a box may end on a row below the input row: a vertical
// line at the box's input column (one to three columns before the box) carries it up, and
// the input row holds only a line from there to the box. That column is where the code puts
// the input, relative to the box: the cells from it on go with the box when the width
// changes, and a column edit leaves them where they are. For each row of [0, rowCount): the
// column of the leftmost such line crossing the row, kColumns where none does.
using RowColumns = std::array<int, kMaxRows>;
RowColumns BoxInputLines(const RowBuffer& rows, int rowCount);

// Widens every row of [0, rowCount) to 22 columns, moving each row's output block to the
// right edge and bridging the gap with lines where a path runs into the block.
void WidenRows(RowBuffer& rows, int rowCount);

// Where operand k of a box lies in its operand column: the box row and the slot
// (A for operand 0 and even k, B for odd k; a compare box keeps all in row 0, every
// operand after the first in slot B).
struct BoxSlot {
  int row;
  bool slotA;
};
BoxSlot BoxOperandSlot(bool special, int number, int k);

}  // namespace quillcore
