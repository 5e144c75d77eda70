#include "ladder/DrawingChecks.h"

#include <algorithm>

#include "frame/Buffers.h"
#include "frame/TranslationErrors.h"
#include "ladder/NodeGrid.h"
#include "tables/Tables.h"

namespace quillcore {

namespace {

const NodeCell& At(int r, int c) { return gRows[r].cells[c]; }

int WidthOf(int r) { return (gRows[r].rowFlags & rfWide) ? kColumns : kNarrowColumns; }
int BoxStart(int r) { return WidthOf(r) == kColumns ? 18 : 7; }

bool SameBox(const NodeCell& a, const NodeCell& b) {
  return IsBox(a) && IsBox(b) && (a.flags & cfSpecial) == (b.flags & cfSpecial) && a.kind == b.kind;
}
// MC, SKP, BREAK, JMP, CALL: at most one a network, and nothing may follow them.
bool IsJumpBox(const NodeCell& c) {
  return IsFunctionBox(c) && (IsBranchBox(c.kind) || c.kind == fnBreak);
}

int CheckColumnZero(int top, int r) {
  const NodeCell& c = At(r, 0);
  if (!IsBox(c)) return (c.kind >= nkFlowUp && c.kind <= nkFlowNot) ? teColumnZero : 0;
  if (IsCompareCell(c)) return 0;
  if (IsSpecialBox(c, skStp, skStpOther)) return (r == top && SameBox(c, At(r, 1))) ? 0 : teColumnZero;
  if (IsSpecialBox(c, skFrom, skFrom)) return SameBox(c, At(r, 1)) ? 0 : teColumnZero;
  if (r != top) return teColumnZero;
  if (IsStepNode(c)) return 0;
  return ChkCellRegion(0, r, 3, r, WidthOf(r) - 1) ? teColumnZero : 0;
}

// The input and output marks, operand slots and right-hand cells of the box whose
// top-left cell is (r, c).
int CheckBox(int r, int c) {
  const NodeCell& cell = At(r, c);
  if (IsStepNode(cell) || IsCompareCell(cell)) return 0;
  const bool special = (cell.flags & cfSpecial) != 0;
  const BoxShape shape = GetBoxShape(special, cell.kind);
  int rows = 1;
  while (r + rows - 1 < kMaxRows - 1 && (At(r + rows - 1, c).flags & cfMore)) ++rows;
  const int width = 3;
  for (int i = 0; i < rows; ++i)
    if (bool(At(r + i, c).flags & cfPort) != (i < std::max(shape.inputs, 1))) return teInputMarks;
  if (!special) {
    const int count = GetOperandCount(false, cell.kind);
    for (int i = 0; i < rows; ++i) {
      const NodeCell& mid = At(r + i, c + 1);
      const int a = 2 * i, b = 2 * i - 1;
      if ((mid.attrs & saAPresent) && a >= count && cell.kind != fnToAsc) return teOperandSlot;
      if ((mid.attrs & saBPresent) && (b < 0 || b >= count)) return teOperandSlot;
    }
  }
  for (int i = 0; i < rows; ++i)
    if (bool(At(r + i, c + width - 1).flags & cfPort) != (i < shape.outputs)) return teOutputMarks;
  if (c + width < kColumns && c != 0) {
    for (int i = 0; i < rows; ++i) {
      const NodeCell& right = At(r + i, c + width);
      const bool empty = !IsBox(right) && right.kind == nkEmpty;
      if (i < shape.outputs ? !(empty || IsPlainCoil(right)) : !empty) return teBoxRight;
    }
  }
  return 0;
}

int CheckRow(int top, int bottom, int r, bool& afterJump) {
  if (int e = CheckColumnZero(top, r)) return e;
  const int boxCol = BoxStart(r);
  const int last = WidthOf(r) - 1;
  const NodeCell& atBox = At(r, boxCol);
  if (afterJump) {
    if (IsPlainCoil(At(r, last))) return teCoilAfterBranch;
    if (IsBox(atBox) && (atBox.flags & cfSpecial)) return teSpecialAfterBranch;
    if (IsBox(atBox)) return teFunctionAfterBranch;
  }
  if (IsSpecialBox(atBox, skTo, skTo) && (atBox.links & lkBoxUp)) {
    const NodeCell& left = At(r, boxCol - 1);
    if (IsBox(left) || IsPlainElement(left)) return teSpecialAfterBranch;
  }
  for (int c = 1; c < kColumns; ++c) {
    const NodeCell& cell = At(r, c);
    if (r > top) {
      const NodeCell& above = At(r - 1, c);
      if (bool(above.links & lkDown) != bool(cell.links & lkUp)) return teLinks;
      if (bool(above.links & lkBoxDown) != bool(cell.links & lkBoxUp)) return teLinks;
    }
    if (r == bottom && (cell.links & (lkDown | lkBoxDown))) return teLinks;
  }
  for (int c = 0; c < kColumns; ++c) {
    const NodeCell& cell = At(r, c);
    if ((cell.links & lkBoxDown) && r < bottom && !(IsBox(cell) && (cell.flags & cfSpecial) &&
                                                    SameBox(cell, At(r + 1, c))))
      return teBoxStack;
  }
  for (int c = 0; c < kColumns; ++c) {
    const NodeCell& cell = At(r, c);
    if (r == top && c >= 1 && (cell.links & lkUp)) return teBoxLinks;
    if (IsBox(cell) && (cell.links & (lkUp | lkDown)) && !IsSpecialBox(cell, skStp, skStpOther) &&
        !(IsCompareCell(cell) && BoxColumn(cell) == 0))
      return teBoxLinks;
    if (IsSpecialBox(cell, skFrom, skFrom) && (cell.links & (lkStepUp | lkStepDown))) return teBoxLinks;
  }
  for (int c = 0; c < kColumns; ++c) {
    const NodeCell& cell = At(r, c);
    if (!IsBox(cell) || BoxColumn(cell) != 0 || BoxRow(cell) != 0) continue;
    if (!IsCompareCell(cell) && c != 0 && c != boxCol) return teBoxPlace;
    if (int e = CheckBox(r, c)) return e;
  }
  if (IsJumpBox(atBox)) afterJump = true;
  return 0;
}

}  // namespace

int CheckDrawing(int top, int bottom) {
  bool afterJump = false;
  for (int r = top; r <= bottom; ++r)
    if (int e = CheckRow(top, bottom, r, afterJump)) return e;
  return 0;
}

int NormalizeStepLine(int top, int endRow) {
  int first = top, last = top;
  if (GetNetRowSpan(first, last)) return teSpan;
  last = std::min(last, endRow - 1);
  const NodeCell& stp = At(top, 0);
  if (!IsSpecialBox(stp, skStp, skStpOther)) return 0;
  NodeCell& second = gRows[top].cells[1];
  if (!(second.links & lkStepDown)) {
    // No step line: remove what is left of one below the STP.
    for (int r = top + 1; r <= last; ++r) {
      NodeCell& c = gRows[r].cells[1];
      c.links &= uint8_t(~(lkStepDown | lkStepUp));
      if (!IsBox(c)) c.kind = nkEmpty;
    }
    return 0;
  }
  // The line ends one row below the rows that the STP row's boxes and branches take,
  // or further down where column 1 already carries it.
  int end = top;
  auto continues = [](int r) {
    for (int c = 2; c < kColumns; ++c) {
      const NodeCell& cell = At(r, c);
      if ((cell.links & (lkDown | lkBoxDown)) || (IsBox(cell) && (cell.flags & cfMore))) return true;
    }
    return false;
  };
  while (end < kMaxRows - 2 && continues(end)) ++end;
  ++end;
  while (end < kMaxRows - 1 && (At(end, 1).links & lkStepDown)) ++end;
  last = std::max(last, std::min(end, endRow - 1));
  if (end > last) return teStepColumns;
  for (int r = top + 1; r <= last; ++r) {
    const NodeCell& c0 = At(r, 0);
    const NodeCell& c1 = At(r, 1);
    if (IsBox(c0) || IsBox(c1) || c0.kind != nkEmpty) return teStepColumns;
    if (r != end && IsPlainElement(c1)) return r == end - 1 ? teStepLineEnd : teStepColumns;
  }
  for (int r = top; r <= end; ++r) {
    if (r < end) gRows[r].cells[1].links |= lkStepDown;
    if (r > top) gRows[r].cells[1].links |= lkStepUp;
  }
  NodeCell& endCell = gRows[end].cells[1];
  if (!IsBox(endCell) && endCell.kind == nkEmpty) endCell.kind = nkLine;
  first = top;
  int again = top;
  if (GetNetRowSpan(first, again)) return teSpan;
  if (again > end && ChkCellRegion(0, end + 1, 0, std::min(again, endRow - 1), 1)) return teStepColumns;
  return 0;
}

namespace {

// The row where the STP's step line ends (the row below the last with lkStepDown in
// column 1), or -1 when the network has no step line.
int StepLineEnd(int top, int bottom) {
  if (!IsSpecialBox(At(top, 0), skStp, skStpOther) || !(At(top, 1).links & lkStepDown)) return -1;
  int r = top;
  while (r < bottom && (At(r, 1).links & lkStepDown)) ++r;
  return r;
}

// The row where the step line ends joins no branch; step boxes in the box column stand
// in that row or below it.
int CheckStepLineEnd(int top, int end) {
  if (end < 0) return 0;
  for (int c = 2; c < WidthOf(end); ++c)
    if (At(end, c).links & lkUp) return teStepLineEnd;
  for (int r = top; r < end; ++r)
    if (IsStepNode(At(r, BoxStart(r)))) return teStepBoxAbove;
  return 0;
}

// Columns 0-2 of a step network (one opened by an STP or a FROM).
int CheckStepColumns(int top, int bottom, bool fromNetwork) {
  for (int r = top; r <= bottom; ++r) {
    const NodeCell& c0 = At(r, 0);
    const NodeCell& c1 = At(r, 1);
    if (!IsStepNode(c0) && IsOccupied(c0)) return teStepColumns;
    if (fromNetwork && (At(r, 2).links & lkDown)) return teStepColumns;
    if (IsStepNode(c1)) continue;
    if (IsPlainElement(c1) || IsBox(c1)) return teStepColumns;
    if ((c1.links & lkDown) && !(c1.links & (lkStepUp | lkStepDown))) return teStepColumns;
  }
  return 0;
}

// From the step line's end row on (the whole of a FROM network) the only outputs are
// step boxes: no other box in the box column (a compare box only in the narrow layout)
// and no coil.
int CheckStepOutputs(int bottom, int from) {
  if (from < 0) return 0;
  for (int r = from; r <= bottom; ++r) {
    const NodeCell& box = At(r, BoxStart(r));
    const bool wide = WidthOf(r) == kColumns;
    if (IsBox(box) && !IsStepNode(box) && (wide || !IsCompareCell(box))) return teStepOutputs;
    if (IsPlainCoil(At(r, WidthOf(r) - 1))) return teStepOutputs;
  }
  return 0;
}

// Stacked step boxes take no element beside them.
int CheckStepStacks(int top, int bottom) {
  for (int r = top; r <= bottom; ++r) {
    const NodeCell& c0 = At(r, 0);
    if (IsSpecialBox(c0, skFrom, skFrom) && ((c0.links | At(r, 1).links) & lkBoxUp) && IsPlainElement(At(r, 2)))
      return teStepStack;
    const int b = BoxStart(r);
    const NodeCell& box = At(r, b);
    if (IsStepNode(box) && (box.links & lkBoxUp) && IsPlainElement(At(r, b - 1))) return teStepStack;
  }
  return 0;
}

// A network with step boxes in the box column but no STP or FROM of its own.
int CheckLooseStepBoxes(int top, int bottom) {
  bool stepBox = false;
  for (int r = top; r <= bottom; ++r) stepBox = stepBox || IsStepNode(At(r, BoxStart(r)));
  if (!stepBox) return 0;
  for (int r = top; r <= bottom; ++r) {
    const NodeCell& box = At(r, BoxStart(r));
    if (IsBox(box) && !IsStepNode(box)) return teLooseStepBox;
    if (IsOccupied(At(r, WidthOf(r) - 1))) return teLooseStepBox;
  }
  return 0;
}

}  // namespace

int CheckSteps(int top, int bottom) {
  bool stepNetwork = false;
  bool seenStp = false, seenStep = false;
  for (int r = top; r <= bottom; ++r) {
    const NodeCell& c0 = At(r, 0);
    if (IsSpecialBox(c0, skStp, skStpOther)) {
      if (seenStep) return teStepOrder;
      if (r != top) return teStpBelow;
      seenStp = seenStep = stepNetwork = true;
    } else if (IsSpecialBox(c0, skFrom, skFrom)) {
      if (seenStp) return teStepOrder;
      seenStep = stepNetwork = true;
    }
  }
  if (int e = CheckStepStacks(top, bottom)) return e;
  if (!stepNetwork) return CheckLooseStepBoxes(top, bottom);
  const bool fromNetwork = !seenStp;
  const int end = StepLineEnd(top, bottom);
  if (int e = CheckStepLineEnd(top, end)) return e;
  if (int e = CheckStepColumns(top, bottom, fromNetwork)) return e;
  for (int r = top; r <= bottom; ++r) {
    const NodeCell& box = At(r, BoxStart(r));
    if (IsFunctionBox(box) && IsBranchBox(box.kind) && box.kind != fnCall) return teJumpInSteps;
  }
  return CheckStepOutputs(bottom, fromNetwork ? top : end);
}

}  // namespace quillcore
