#include "ladder/DrawingChecks.h"

#include <algorithm>

#include "frame/TranslationErrors.h"
#include "ladder/NodeGrid.h"
#include "tables/Tables.h"

namespace quillcore {

namespace {

const NodeCell& At(const RowBuffer& rows, int r, int c) { return rows[r].cells[c]; }

int WidthOf(const RowBuffer& rows, int r) { return (rows[r].rowFlags & rfWide) ? kColumns : kNarrowColumns; }
int BoxStart(const RowBuffer& rows, int r) { return WidthOf(rows, r) == kColumns ? 18 : 7; }

bool SameBox(const NodeCell& a, const NodeCell& b) {
  return IsBox(a) && IsBox(b) && (a.flags & cfSpecial) == (b.flags & cfSpecial) && a.kind == b.kind;
}
// MC, SKP, BREAK, JMP, CALL: at most one a network, and nothing may follow them.
bool IsJumpBox(const NodeCell& c) { return IsFunctionBox(c) && (IsBranchBox(c.kind) || c.kind == fnBreak); }

int CheckColumnZero(const RowBuffer& rows, int top, int r) {
  const NodeCell& c = At(rows, r, 0);
  if (!IsBox(c)) return (c.kind >= nkFlowUp && c.kind <= nkFlowNot) ? teColumnZero : 0;
  if (IsCompareCell(c)) return 0;
  if (IsSpecialBox(c, skStp, skStpOther)) return (r == top && SameBox(c, At(rows, r, 1))) ? 0 : teColumnZero;
  if (IsSpecialBox(c, skFrom, skFrom)) return SameBox(c, At(rows, r, 1)) ? 0 : teColumnZero;
  if (r != top) return teColumnZero;
  if (IsStepNode(c)) return 0;
  return ChkCellRegion(rows, 0, r, 3, r, WidthOf(rows, r) - 1) ? teColumnZero : 0;
}

// The compare cell at (r, c) is one of three cells of one compare box, in order, in
// one row: the walk takes the box from its first cell and the operands from its second.
bool CompareBoxInOrder(const RowBuffer& rows, int r, int c) {
  const NodeCell& cell = At(rows, r, c);
  const int first = c - BoxColumn(cell);
  if (BoxColumn(cell) > 2 || first < 0 || first + 2 >= kColumns) return false;
  for (int k = 0; k < 3; ++k) {
    const NodeCell& part = At(rows, r, first + k);
    if (!SameBox(part, cell) || BoxColumn(part) != k || BoxRow(part) != 0) return false;
  }
  return true;
}

// The input and output marks, operand slots and right-hand cells of the box whose
// top-left cell is (r, c).
int CheckBox(const RowBuffer& rows, int r, int c) {
  const NodeCell& cell = At(rows, r, c);
  if (IsStepNode(cell) || IsCompareCell(cell)) return 0;
  const bool special = (cell.flags & cfSpecial) != 0;
  const BoxShape shape = GetBoxShape(special, cell.kind);
  int height = 1;
  while (r + height - 1 < kMaxRows - 1 && (At(rows, r + height - 1, c).flags & cfMore)) ++height;
  const int width = 3;
  for (int i = 0; i < height; ++i)
    if (bool(At(rows, r + i, c).flags & cfPort) != (i < std::max(shape.inputs, 1))) return teInputMarks;
  if (!special) {
    const int count = GetOperandCount(false, cell.kind);
    for (int i = 0; i < height; ++i) {
      const NodeCell& mid = At(rows, r + i, c + 1);
      const int a = 2 * i, b = 2 * i - 1;
      if ((mid.attrs & saAPresent) && a >= count && cell.kind != fnToAsc) return teOperandSlot;
      if ((mid.attrs & saBPresent) && (b < 0 || b >= count)) return teOperandSlot;
    }
  }
  for (int i = 0; i < height; ++i)
    if (bool(At(rows, r + i, c + width - 1).flags & cfPort) != (i < shape.outputs)) return teOutputMarks;
  if (c + width < kColumns && c != 0) {
    for (int i = 0; i < height; ++i) {
      const NodeCell& right = At(rows, r + i, c + width);
      const bool empty = !IsBox(right) && right.kind == nkEmpty;
      if (i < shape.outputs ? !(empty || IsPlainCoil(right)) : !empty) return teBoxRight;
    }
  }
  return 0;
}

int CheckRow(const RowBuffer& rows, int top, int bottom, int r, bool& afterJump) {
  if (int e = CheckColumnZero(rows, top, r)) return e;
  const int boxCol = BoxStart(rows, r);
  const int last = WidthOf(rows, r) - 1;
  const NodeCell& atBox = At(rows, r, boxCol);
  if (afterJump) {
    if (IsPlainCoil(At(rows, r, last))) return teCoilAfterBranch;
    if (IsBox(atBox) && (atBox.flags & cfSpecial)) return teSpecialAfterBranch;
    if (IsBox(atBox)) return teFunctionAfterBranch;
  }
  if (IsSpecialBox(atBox, skTo, skTo) && (atBox.links & lkBoxUp)) {
    const NodeCell& left = At(rows, r, boxCol - 1);
    if (IsBox(left) || IsPlainElement(left)) return teSpecialAfterBranch;
  }
  for (int c = 1; c < kColumns; ++c) {
    const NodeCell& cell = At(rows, r, c);
    if (r > top) {
      const NodeCell& above = At(rows, r - 1, c);
      if (bool(above.links & lkDown) != bool(cell.links & lkUp)) return teLinks;
      if (bool(above.links & lkBoxDown) != bool(cell.links & lkBoxUp)) return teLinks;
    }
    if (r == bottom && (cell.links & (lkDown | lkBoxDown))) return teLinks;
  }
  for (int c = 0; c < kColumns; ++c) {
    const NodeCell& cell = At(rows, r, c);
    if ((cell.links & lkBoxDown) && r < bottom &&
        !(IsBox(cell) && (cell.flags & cfSpecial) && SameBox(cell, At(rows, r + 1, c))))
      return teBoxStack;
  }
  for (int c = 0; c < kColumns; ++c) {
    const NodeCell& cell = At(rows, r, c);
    if (r == top && c >= 1 && (cell.links & lkUp)) return teBoxLinks;
    if (IsBox(cell) && (cell.links & (lkUp | lkDown)) && !IsSpecialBox(cell, skStp, skStpOther) &&
        !(IsCompareCell(cell) && BoxColumn(cell) == 0))
      return teBoxLinks;
    if (IsSpecialBox(cell, skFrom, skFrom) && (cell.links & (lkStepUp | lkStepDown))) return teBoxLinks;
  }
  for (int c = 0; c < kColumns; ++c) {
    const NodeCell& cell = At(rows, r, c);
    if (IsCompareCell(cell) && !CompareBoxInOrder(rows, r, c)) return teBoxRight;
    if (!IsBox(cell) || BoxColumn(cell) != 0 || BoxRow(cell) != 0) continue;
    if (!IsCompareCell(cell) && c != 0 && c != boxCol) return teBoxPlace;
    if (int e = CheckBox(rows, r, c)) return e;
  }
  if (IsJumpBox(atBox)) afterJump = true;
  return 0;
}

}  // namespace

int CheckDrawing(const RowBuffer& rows, int top, int bottom) {
  bool afterJump = false;
  for (int r = top; r <= bottom; ++r)
    if (int e = CheckRow(rows, top, bottom, r, afterJump)) return e;
  return 0;
}

int NormalizeStepLine(RowBuffer& rows, int top, int endRow) {
  int first = top, last = top;
  if (GetNetRowSpan(rows, first, last)) return teSpan;
  last = std::min(last, endRow - 1);
  const NodeCell& stp = At(rows, top, 0);
  if (!IsSpecialBox(stp, skStp, skStpOther)) return 0;
  NodeCell& second = rows[top].cells[1];
  if (!(second.links & lkStepDown)) {
    // No step line: remove what is left of one below the STP.
    for (int r = top + 1; r <= last; ++r) {
      NodeCell& c = rows[r].cells[1];
      c.links &= uint8_t(~(lkStepDown | lkStepUp));
      if (!IsBox(c)) c.kind = nkEmpty;
    }
    return 0;
  }
  // The line ends one row below the rows that the STP row's boxes and branches take,
  // or further down where column 1 already carries it.
  int end = top;
  auto continues = [&rows](int r) {
    for (int c = 2; c < kColumns; ++c) {
      const NodeCell& cell = At(rows, r, c);
      if ((cell.links & (lkDown | lkBoxDown)) || (IsBox(cell) && (cell.flags & cfMore))) return true;
    }
    return false;
  };
  while (end < kMaxRows - 2 && continues(end)) ++end;
  ++end;
  while (end < kMaxRows - 1 && (At(rows, end, 1).links & lkStepDown)) ++end;
  last = std::max(last, std::min(end, endRow - 1));
  if (end > last) return teStepColumns;
  for (int r = top + 1; r <= last; ++r) {
    const NodeCell& c0 = At(rows, r, 0);
    const NodeCell& c1 = At(rows, r, 1);
    if (IsBox(c0) || IsBox(c1) || c0.kind != nkEmpty) return teStepColumns;
    if (r != end && IsPlainElement(c1)) return r == end - 1 ? teStepLineEnd : teStepColumns;
  }
  for (int r = top; r <= end; ++r) {
    if (r < end) rows[r].cells[1].links |= lkStepDown;
    if (r > top) rows[r].cells[1].links |= lkStepUp;
  }
  NodeCell& endCell = rows[end].cells[1];
  if (!IsBox(endCell) && endCell.kind == nkEmpty) endCell.kind = nkLine;
  first = top;
  int again = top;
  if (GetNetRowSpan(rows, first, again)) return teSpan;
  if (again > end && ChkCellRegion(rows, 0, end + 1, 0, std::min(again, endRow - 1), 1)) return teStepColumns;
  return 0;
}

namespace {

// The row where the STP's step line ends (the row below the last with lkStepDown in
// column 1), or -1 when the network has no step line.
int StepLineEnd(const RowBuffer& rows, int top, int bottom) {
  if (!IsSpecialBox(At(rows, top, 0), skStp, skStpOther) || !(At(rows, top, 1).links & lkStepDown)) return -1;
  int r = top;
  while (r < bottom && (At(rows, r, 1).links & lkStepDown)) ++r;
  return r;
}

// The row where the step line ends joins no branch; step boxes in the box column stand
// in that row or below it.
int CheckStepLineEnd(const RowBuffer& rows, int top, int end) {
  if (end < 0) return 0;
  for (int c = 2; c < WidthOf(rows, end); ++c)
    if (At(rows, end, c).links & lkUp) return teStepLineEnd;
  for (int r = top; r < end; ++r)
    if (IsStepNode(At(rows, r, BoxStart(rows, r)))) return teStepBoxAbove;
  return 0;
}

// Columns 0-2 of a step network (one opened by an STP or a FROM).
int CheckStepColumns(const RowBuffer& rows, int top, int bottom, bool fromNetwork) {
  for (int r = top; r <= bottom; ++r) {
    const NodeCell& c0 = At(rows, r, 0);
    const NodeCell& c1 = At(rows, r, 1);
    if (!IsStepNode(c0) && IsOccupied(c0)) return teStepColumns;
    if (fromNetwork && (At(rows, r, 2).links & lkDown)) return teStepColumns;
    if (IsStepNode(c1)) continue;
    if (IsPlainElement(c1) || IsBox(c1)) return teStepColumns;
    if ((c1.links & lkDown) && !(c1.links & (lkStepUp | lkStepDown))) return teStepColumns;
  }
  return 0;
}

// From the step line's end row on (the whole of a FROM network) the only outputs are
// step boxes: no other box in the box column (a compare box only in the narrow layout)
// and no coil.
int CheckStepOutputs(const RowBuffer& rows, int bottom, int from) {
  if (from < 0) return 0;
  for (int r = from; r <= bottom; ++r) {
    const NodeCell& box = At(rows, r, BoxStart(rows, r));
    const bool wide = WidthOf(rows, r) == kColumns;
    if (IsBox(box) && !IsStepNode(box) && (wide || !IsCompareCell(box))) return teStepOutputs;
    if (IsPlainCoil(At(rows, r, WidthOf(rows, r) - 1))) return teStepOutputs;
  }
  return 0;
}

// Stacked step boxes take no element beside them.
int CheckStepStacks(const RowBuffer& rows, int top, int bottom) {
  for (int r = top; r <= bottom; ++r) {
    const NodeCell& c0 = At(rows, r, 0);
    if (IsSpecialBox(c0, skFrom, skFrom) && ((c0.links | At(rows, r, 1).links) & lkBoxUp) &&
        IsPlainElement(At(rows, r, 2)))
      return teStepStack;
    const int b = BoxStart(rows, r);
    const NodeCell& box = At(rows, r, b);
    if (IsStepNode(box) && (box.links & lkBoxUp) && IsPlainElement(At(rows, r, b - 1))) return teStepStack;
  }
  return 0;
}

// A network with step boxes in the box column but no STP or FROM of its own.
int CheckLooseStepBoxes(const RowBuffer& rows, int top, int bottom) {
  bool stepBox = false;
  for (int r = top; r <= bottom; ++r) stepBox = stepBox || IsStepNode(At(rows, r, BoxStart(rows, r)));
  if (!stepBox) return 0;
  for (int r = top; r <= bottom; ++r) {
    const NodeCell& box = At(rows, r, BoxStart(rows, r));
    if (IsBox(box) && !IsStepNode(box)) return teLooseStepBox;
    if (IsOccupied(At(rows, r, WidthOf(rows, r) - 1))) return teLooseStepBox;
  }
  return 0;
}

}  // namespace

int CheckSteps(const RowBuffer& rows, int top, int bottom) {
  bool stepNetwork = false;
  bool seenStp = false, seenStep = false;
  for (int r = top; r <= bottom; ++r) {
    const NodeCell& c0 = At(rows, r, 0);
    if (IsSpecialBox(c0, skStp, skStpOther)) {
      if (seenStep) return teStepOrder;
      if (r != top) return teStpBelow;
      seenStp = seenStep = stepNetwork = true;
    } else if (IsSpecialBox(c0, skFrom, skFrom)) {
      if (seenStp) return teStepOrder;
      seenStep = stepNetwork = true;
    }
  }
  if (int e = CheckStepStacks(rows, top, bottom)) return e;
  if (!stepNetwork) return CheckLooseStepBoxes(rows, top, bottom);
  const bool fromNetwork = !seenStp;
  const int end = StepLineEnd(rows, top, bottom);
  if (int e = CheckStepLineEnd(rows, top, end)) return e;
  if (int e = CheckStepColumns(rows, top, bottom, fromNetwork)) return e;
  for (int r = top; r <= bottom; ++r) {
    const NodeCell& box = At(rows, r, BoxStart(rows, r));
    if (IsFunctionBox(box) && IsBranchBox(box.kind) && box.kind != fnCall) return teJumpInSteps;
  }
  return CheckStepOutputs(rows, bottom, fromNetwork ? top : end);
}

}  // namespace quillcore
