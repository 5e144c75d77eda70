#pragma once
// Scans and small helpers over the working node rows, shared by the translation
// and edit workers.

#include <cstdint>

#include "frame/Buffers.h"
#include "instr/Predicates.h"
#include "quillcore/NodeRow.h"

namespace quillcore {

// Box row (0-15) and column (0-2) of a box cell.
inline int BoxRow(const NodeCell& c) { return c.boxPos & 0x0F; }
inline int BoxColumn(const NodeCell& c) { return (c.boxPos >> 4) & 0x03; }
inline bool IsBox(const NodeCell& c) { return (c.flags & cfBox) != 0; }
// A contact, coil or power-flow element (not a box, line or empty cell).
inline bool IsPlainElement(const NodeCell& c) { return !IsBox(c) && c.kind != nkEmpty && c.kind != nkLine; }
inline bool HasVerticalLink(const NodeCell& c) { return (c.links & (lkUp | lkDown)) != 0; }
// Anything but an empty plain cell.
inline bool IsOccupied(const NodeCell& c) { return IsBox(c) || c.kind != nkEmpty; }
inline bool IsCoilKind(uint8_t kind) {
  return (kind >= nkCoil && kind <= nkCoilNotL) || kind == nkCoilSet || kind == nkCoilReset;
}
inline bool IsPlainCoil(const NodeCell& c) { return !IsBox(c) && IsCoilKind(c.kind); }
// A box cell of a special instruction with a kind in [from, to].
inline bool IsSpecialBox(const NodeCell& c, int from, int to) {
  return IsBox(c) && (c.flags & cfSpecial) && InRange(c.kind, from, to);
}
// A box cell of a function instruction.
inline bool IsFunctionBox(const NodeCell& c) { return IsBox(c) && !(c.flags & cfSpecial); }
inline bool IsCompareCell(const NodeCell& c) { return IsFunctionBox(c) && IsCompareNumber(c.kind); }
// A cell of an STP, STPEND, TO or FROM box.
inline bool IsStepNode(const NodeCell& c) { return IsSpecialBox(c, skStp, skFrom); }

// Widens [first, last] to the whole network around it; true when it spans more than 16 rows.
bool GetNetRowSpan(const RowBuffer& rows, int& first, int& last);
// 0 when every cell of the rectangle passes the mode's test, else 1 (2 for a call box in mode 8).
int ChkCellRegion(const RowBuffer& rows, int mode, int firstRow, int firstColumn, int lastRow,
                  int lastColumn);
// The output slot test of the edits; decrements column and returns true when it passes.
bool ChkOutputSlot(const RowBuffer& rows, int row, int& column, bool wideTest);
inline bool IsCmpFunction(bool special, int number) { return !special && IsCompareNumber(number); }
// The six label characters of a label, jump or call box from its middle cell's row.
void GetLabelNodeText(const RowBuffer& rows, int row, int middleColumn, char* out, bool pad);

// The text flags of a row holding a text definition, by the start of its text.
uint8_t TextDefinitionFlags(const NetNodeRow& row);

// The decode result kept in the virtual cell of a row.
void SetRowResult(NetNodeRow& row, int32_t error, int32_t index);
int32_t RowError(const NetNodeRow& row);
int32_t RowErrorIndex(const NetNodeRow& row);

}  // namespace quillcore
