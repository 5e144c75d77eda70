// Box placements of the placement check, and the cells of a placed box.
#include <algorithm>

#include "edit/EditCodes.h"
#include "edit/EditPlace.h"
#include "frame/EngineParams.h"
#include "tables/OperandOrder.h"
#include "tables/Tables.h"

namespace quillcore {

namespace {

enum class BoxHome {
  OutputSide,  // function and special boxes at the right end of their rows
  ColumnZero,  // MCE, SKPE, RTS, RTI, FOR, NEXT, LBL, TXTDF
  JumpCall,    // JMP, CALL
  StepLeft,    // STP, STPEND, FROM
  StepTo,      // TO
};

BoxHome HomeOf(bool special, int n) {
  if (special) {
    if (n == skTo) return BoxHome::StepTo;
    return IsStepKind(n) ? BoxHome::StepLeft : BoxHome::OutputSide;
  }
  if (IsJumpOrCall(n)) return BoxHome::JumpCall;
  return IsRowStartBox(n) ? BoxHome::ColumnZero : BoxHome::OutputSide;
}

int CheckWidths(EditNet& net, int row, int first, int last) {
  for (int r = first; r <= last; ++r)
    if ((net.rows[r].rowFlags ^ net.rows[row].rowFlags) & rfWide) return erWidths;
  return 0;
}

// Room for a box of h rows with o outputs placed from (row, column) at the right end:
// the cell asked for and the cells up to the box column empty, no vertical link right
// of the column, nothing at the output column of a row without an output. In the rows
// below the first the box's own first column must be free too.
int CheckBoxRoom(EditNet& net, int row, int column, int h, int o) {
  const int width = RowWidth(net.rows[row]);
  const int out = width - 1;
  if (!IsEmptyCell(net.At(row, column))) return erNoRoom;
  for (int r = row; r < row + h; ++r) {
    const int from = r == row ? column + 1 : std::min(column + 1, width - 4);
    if (ChkCellRegion(net.rows, 2, r, from, r, width - 2) != 0) return erNoRoom;
    if (ChkCellRegion(net.rows, 1, r, from, r, out) != 0) return erNoRoom;
    if (r >= row + o && IsOccupied(net.At(r, out))) return erNoRoom;
  }
  return 0;
}

void FillLines(EditNet& net, int row, int from, int to) {
  for (int k = from; k < to; ++k) net.At(row, k).kind = nkLine;
}

int PlaceOutputSideBox(EditNet& net, const EditPlacement& p, int column) {
  const bool special = p.isSpecial;
  const int n = int(p.code), row = p.row;
  const BoxShape shape = GetBoxShape(special, n);
  const int h = std::max(shape.rows, 1);
  const int width = RowWidth(net.rows[row]);
  if (row + h > net.rowCount) return erSpan;
  for (int r = row + 1; r < row + h; ++r) {
    if (net.rows[r].rowFlags & rfError) return erBoxRowError;
    if (ChkCellRegion(net.rows, 7, r, 0, r, 0) != 0) return erBoxRowStart;
  }
  int first = row, last = row + h - 1;
  if (GetNetRowSpan(net.rows, first, last)) return erSpan;
  if (int e = CheckWidths(net, row, first, last)) return e;
  if (!special && (n == fnMc || n == fnSkp) && row != first) return erNotFirstRow;
  if (!special && column >= width - 3) return erBoxColumn;
  if (int e = CheckBoxRoom(net, row, column, h, shape.outputs)) return e;
  if (ChkCellRegion(net.rows, 8, first, width - 3, last, width - 3) != 0) return erBranchBox;
  if (column == width - 4 && HasVerticalLink(net.At(row, column))) return erBoxLink;
  if (special && column >= width - 3) return erBoxColumn;
  FillLines(net, row, column, width - 4);
  if (special && IsCounterKind(n))
    PlaceCounterBox(net.rows, row, width - 4, n);
  else
    PlaceBox(net.rows, row, width - 4, n, special, p.isD, p.isPulse);
  return 0;
}

int PlaceColumnZeroBox(EditNet& net, const EditPlacement& p, int column) {
  const int n = int(p.code), row = p.row;
  if (column != 0) return erNotColumnZero;
  const int last = (n == fnLbl || n == fnTextDef) ? kColumns - 1 : RowWidth(net.rows[row]) - 1;
  if (ChkCellRegion(net.rows, 0, row, 0, row, last) != 0) return erNoRoom;
  PlaceBox(net.rows, row, 0, n, false, p.isD, p.isPulse);
  return 0;
}

int PlaceJumpCall(EditNet& net, const EditPlacement& p, int column) {
  const int n = int(p.code), row = p.row;
  const int width = RowWidth(net.rows[row]);
  if (column >= width - 3) return erBoxColumn;
  int first = row, last = row;
  if (GetNetRowSpan(net.rows, first, last)) return erSpan;
  if (row != first) return erNotFirstRow;
  if (int e = CheckWidths(net, row, first, last)) return e;
  if (!IsEmptyCell(net.At(row, column)) ||
      ChkCellRegion(net.rows, 0, row, column + 1, row, kColumns - 1) != 0)
    return erNoRoom;
  if (ChkCellRegion(net.rows, 4, first, width - 1, last, width - 1) != 0) return erBranchBox;
  // A CALL in a step network may stand above the boxes the step rail leads to.
  int limit = last;
  if (n == fnCall && StartsWithStp(net.rows, first))
    for (int r = first + 1; r <= last; ++r)
      if (net.At(r, 1).links & lkStepUp) {
        limit = r - 1;
        break;
      }
  if (ChkCellRegion(net.rows, 5, row, width - 3, limit, width - 3) != 0) return erBranchBox;
  FillLines(net, row, column, width - 4);
  PlaceBox(net.rows, row, width - 4, n, false, p.isD, p.isPulse);
  return 0;
}

int PlaceStepBoxEdit(EditNet& net, const EditPlacement& p, int column) {
  const int n = int(p.code), row = p.row;
  const int width = RowWidth(net.rows[row]);
  int first = row, last = row;
  if (GetNetRowSpan(net.rows, first, last)) return erSpan;
  if (int e = CheckWidths(net, row, first, last)) return e;
  const bool to = n == skTo;
  const int p0 = to ? width - 3 : 0;
  for (int r = first; r <= last; ++r) {
    const int branch = ChkCellRegion(net.rows, 8, r, p0, r, p0);
    if (branch == 1 || (branch == 2 && !to)) return erBranchBox;
  }
  if (to) {
    if (column >= width - 3) return erBoxColumn;
    if (int e = CheckBoxRoom(net, row, column, 1, GetBoxShape(true, n).outputs)) return e;
    if (column == width - 4 && HasVerticalLink(net.At(row, column))) return erBoxLink;
    FillLines(net, row, column, width - 4);
    PlaceStepBox(net.rows, row, width - 4, n);
    return 0;
  }
  if (n == skFrom && HasVerticalLink(net.At(row, 2))) return erBoxLink;
  if (column != 0) return erNotColumnZero;
  if (ChkCellRegion(net.rows, 0, row, 0, row, 1) != 0) return erNoRoom;
  PlaceStepBox(net.rows, row, 0, n);
  return 0;
}

// A box cell written whole, as the decoder writes it: flags, its place in the box and
// the kind; no links, no attributes, and empty operand slots, so that nothing of what
// stood there before is compiled as one of the box's operands.
void StartBoxCell(NodeCell& cell, uint8_t flags, int boxRow, int boxColumn, int kind) {
  cell = NodeCell{};
  cell.flags = flags;
  cell.boxPos = uint8_t(boxRow | (boxColumn << 4));
  cell.kind = uint8_t(kind);
}

void MarkRow(NetNodeRow& row, bool last, bool endMark) {
  row.rowFlags |= rfBox;
  if (last && endMark) row.rowFlags |= rfBoxEnd;
}

// LBL, TXTDF, JMP and CALL: the label instructions, which the older coding has not.
bool IsLabelInstruction(bool special, int n) {
  return !special && (n == fnLbl || n == fnTextDef || IsJumpOrCall(n));
}

}  // namespace

int PlaceBoxEdit(EditNet& net, const EditPlacement& p) {
  const BoxHome home = HomeOf(p.isSpecial, int(p.code));
  int column = p.column;
  ChkOutputSlot(net.rows, p.row, column, home != BoxHome::ColumnZero && home != BoxHome::StepLeft);
  if (IsLabelInstruction(p.isSpecial, int(p.code)) && !gEngineParams.newCoding) return erLabelsOff;
  switch (home) {
    case BoxHome::ColumnZero:
      return PlaceColumnZeroBox(net, p, column);
    case BoxHome::JumpCall:
      return PlaceJumpCall(net, p, column);
    case BoxHome::StepLeft:
    case BoxHome::StepTo:
      return PlaceStepBoxEdit(net, p, column);
    case BoxHome::OutputSide:
      break;
  }
  return PlaceOutputSideBox(net, p, column);
}

void PlaceBox(RowBuffer& rows, int row, int column, int number, bool special, bool d, bool pulse) {
  const BoxShape shape = GetBoxShape(special, number);
  const int h = std::max(shape.rows, 1);
  const bool endMark = HasEndMark(special, number);
  uint8_t base = cfBox;
  if (special) base |= cfSpecial;
  if (d) base |= cfDouble;
  if (pulse) base |= cfPulse;
  for (int r = 0; r < h && row + r < kMaxRows; ++r) {
    const bool last = r == h - 1;
    MarkRow(rows[row + r], last, endMark);
    for (int k = 0; k < 3; ++k) {
      uint8_t flags = uint8_t(base | (last ? cfLastRow : cfMore));
      if (last && endMark) flags |= cfEndMark;
      if ((k == 0 && r < std::max(shape.inputs, 1)) || (k == 2 && r < shape.outputs)) flags |= cfPort;
      StartBoxCell(rows[row + r].cells[column + k], flags, r, k, number);
    }
  }
  // Each operand slot is marked present and omitted until its operand is stored.
  const int count = GetOperandCount(special, number);
  for (int k = 0; k < count; ++k) {
    const BoxSlot s = BoxOperandSlot(special, number, k);
    if (s.row >= h || row + s.row >= kMaxRows) break;
    NetNodeRow& target = rows[row + s.row];
    target.cells[column + 1].attrs |=
        s.slotA ? uint8_t(saAPresent | saAOmitted) : uint8_t(saBPresent | saBOmitted);
    if (IsTwoWordOperand(special, d, number, CodePosition(special, number, k)))
      target.cells[k == 0 ? column + 1 : column].attrs |= s.slotA ? saAWide : saBWide;
  }
}

void PlaceCounterBox(RowBuffer& rows, int row, int column, int kind) {
  constexpr uint8_t base = cfBox | cfSpecial;
  for (int r = 0; r < 2 && row + r < kMaxRows; ++r) {
    const bool last = r == 1;
    MarkRow(rows[row + r], last, true);
    for (int k = 0; k < 3; ++k) {
      uint8_t flags = uint8_t(base | (last ? cfLastRow | cfEndMark : cfMore));
      if (k == 0 || (k == 2 && r < GetBoxShape(true, kind).outputs)) flags |= cfPort;
      StartBoxCell(rows[row + r].cells[column + k], flags, r, k, kind);
    }
  }
  if (row + 1 < kMaxRows) {
    rows[row + 1].cells[column + 1].attrs |= saBPresent;
    if (kind == skCounter32) rows[row + 1].cells[column].attrs |= saBWide;
  }
}

// Step boxes are two columns wide; their second cell carries the step number and, but
// for TO, the output port, as the decoder draws them.
void PlaceStepBox(RowBuffer& rows, int row, int column, int kind) {
  constexpr uint8_t flags = cfBox | cfSpecial | cfLastRow | cfEndMark;
  MarkRow(rows[row], true, true);
  StartBoxCell(rows[row].cells[column], flags | cfPort, 0, 0, kind);
  NodeCell& second = rows[row].cells[column + 1];
  StartBoxCell(second, kind == skTo ? flags : uint8_t(flags | cfPort), 0, 1, kind);
  if (kind != skStpEnd) {
    second.attrs = saAPresent | saAOmitted;
    second.boxPos |= 0x80;
  }
}

}  // namespace quillcore
