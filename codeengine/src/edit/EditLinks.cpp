// Vertical links, the step rail of an STP network, and joins of stacked step boxes.
#include "edit/EditCodes.h"
#include "edit/EditPlace.h"

namespace quillcore {

namespace {

constexpr uint8_t kDownward = lkDown | lkStepDown;

// The checks a link or join between row and row + 1 shares: the span they make
// (first, last out), their widths, MC/SKP/JMP/CALL boxes they would join, the editor
// groups. stpCallException: a CALL beside an STP may have boxes below it.
int CheckJoinedRows(EditNet& net, int row, bool stpCallException, int& first, int& last) {
  RowBuffer& rows = net.rows;
  const int below = row + 1;
  first = row;
  last = below;
  if (GetNetRowSpan(rows, first, last)) return erSpan;
  if ((rows[row].rowFlags ^ rows[below].rowFlags) & rfWide) return erWidths;
  const int width = RowWidth(rows[row]);
  const int mid = width - 3;
  if (ChkCellRegion(rows, 8, below, mid, below, mid) != 0) return erBelowBranch;
  if (const int branch = ChkCellRegion(rows, 8, row, mid, row, mid)) {
    const bool boxesAllowed =
        stpCallException && branch == 2 && IsSpecialBox(net.At(row, 1), skStp, skStpOther);
    for (int r = below; r <= last; ++r) {
      if (ChkCellRegion(rows, 4, r, width - 1, r, width - 1) != 0) return erBranchBox;
      if (!boxesAllowed && IsBox(net.At(r, mid))) return erBranchBox;
    }
  }
  if ((rows[row].textFlags ^ rows[below].textFlags) & 0x0F) return erGroups;
  return 0;
}

// The checks of the row below a link or join.
int CheckRowBelow(EditNet& net, int row) {
  const int below = row + 1;
  if (below >= net.rowCount) return erSpan;
  if (net.rows[below].rowFlags & rfError) return erRowError;
  if (ChkCellRegion(net.rows, 7, below, 0, below, 0) != 0) return erBelowStart;
  return 0;
}

// Column-1 cells a rail change turns into empty rail cells must hold no element.
bool RailCellsFree(EditNet& net, int from, int to) {
  for (int r = from; r <= to; ++r)
    if (IsBox(net.At(r, 1)) || IsPlainElement(net.At(r, 1))) return false;
  return true;
}

// Extends (or removes) the step rail in column 1 below the STP of row t.
int ChangeRail(EditNet& net, int t, int l, int row, bool adding) {
  RowBuffer& rows = net.rows;
  int b;
  if (adding) {
    if (l > t) return erRailBelow;
    int first = t, last = row;
    GetNetRowSpan(rows, first, last);
    b = last + 1;
    if (b >= net.rowCount) return erSpan;
    const NodeCell& start = net.At(b, 0);
    if (IsBox(start) && start.kind != 0) return erRailBox;
  } else {
    if (l == t) return erNoRail;
    b = (net.At(row, 1).links & kDownward) ? row + 1 : row;
  }
  while (b < kMaxRows - 1 && (net.At(b, 1).links & kDownward)) ++b;
  if (b >= net.rowCount) return erSpan;
  if (!RailCellsFree(net, t + 1, b)) return erNoRoom;
  for (int r = b; r > t; --r) {
    NodeCell& cell = net.At(r, 1);
    NodeCell& above = net.At(r - 1, 1);
    if (adding) {
      cell.links = uint8_t((cell.links | lkStepUp) & ~lkUp);
      above.links = uint8_t((above.links | lkStepDown) & ~lkDown);
    } else {
      cell.links &= uint8_t(~(lkStepUp | lkUp));
      above.links &= uint8_t(~(lkStepDown | lkDown));
    }
    cell.kind = nkEmpty;
  }
  if (adding) net.At(b, 1).kind = nkLine;
  return 0;
}

// Links in column 2 from the rows below the STP up to the rail or to the first row
// whose column 2 holds something.
void ChangeColumnTwo(EditNet& net, int t, int row, bool adding) {
  int start = row + 1;
  if (!adding && !(net.At(row, 2).links & kDownward)) start = row;
  for (int r = start; r > t && r < kMaxRows; --r) {
    const NodeCell& rail = net.At(r, 1);
    const bool railEnd = (rail.links & lkStepUp) && !(rail.links & lkStepDown);
    if (r <= row && (railEnd || !IsEmptyCell(net.At(r, 2)))) break;
    SetFlags(net.At(r, 2).links, lkUp, adding);
    SetFlags(net.At(r - 1, 2).links, lkDown, adding);
  }
}

// A link at column 1 or 2 of a network that starts with an STP is part of its step drawing.
int StepRail(EditNet& net, int t, int last, int row, int c, bool adding) {
  int l = t;
  for (int r = t; r <= last; ++r)
    if (net.At(r, 1).links & lkStepUp) l = r;
  if (c == 1) return ChangeRail(net, t, l, row, adding);
  ChangeColumnTwo(net, t, row, adding);
  return 0;
}

bool IsStepPair(EditNet& net, int row, int c) {
  const NodeCell& a = net.At(row, c);
  const NodeCell& b = net.At(row + 1, c);
  return (IsSpecialBox(a, skTo, skTo) && IsSpecialBox(b, skTo, skTo)) ||
         (IsSpecialBox(a, skFrom, skFrom) && IsSpecialBox(b, skFrom, skFrom));
}

}  // namespace

int PlaceLink(EditNet& net, int row, int c) {
  if (int e = CheckRowBelow(net, row)) return e;
  if (net.At(row, c).links & lkDown) return 0;
  int first = row, last = row + 1;
  if (int e = CheckJoinedRows(net, row, true, first, last)) return e;
  if (c == 0) return erColumnZero;
  if ((c == 1 || c == 2) && StartsWithStp(net.rows, first)) return StepRail(net, first, last, row, c, true);
  const int below = row + 1;
  if (IsBox(net.At(row, c)) || IsBox(net.At(below, c)) || IsBox(net.Left(row, c)) ||
      IsBox(net.Left(below, c)))
    return erBoxLink;
  net.At(row, c).links |= lkDown;
  net.At(below, c).links |= lkUp;
  return 0;
}

int RemoveLink(EditNet& net, int row, int c) {
  if (c == 0) return 0;
  int first = row, last = row;
  GetNetRowSpan(net.rows, first, last);
  if ((c == 1 || c == 2) && StartsWithStp(net.rows, first)) return StepRail(net, first, last, row, c, false);
  NodeCell& cell = net.At(row, c);
  if ((cell.links & lkDown) && row + 1 < kMaxRows) {
    cell.links &= uint8_t(~lkDown);
    net.At(row + 1, c).links &= uint8_t(~lkUp);
  }
  return 0;
}

int PlaceJoin(EditNet& net, int row, int c) {
  if (int e = CheckRowBelow(net, row)) return e;
  if (c == 0 || !IsStepPair(net, row, c)) return erNoJoinPair;
  int first = row, last = row + 1;
  if (int e = CheckJoinedRows(net, row, false, first, last)) return e;
  net.At(row, c).links |= lkBoxDown;
  net.At(row + 1, c).links |= lkBoxUp;
  return 0;
}

int RemoveJoin(EditNet& net, int row, int c) {
  if (c == 0) return erColumnZero;
  if (row + 1 >= kMaxRows || !IsStepPair(net, row, c)) return erNoUnjoinPair;
  net.At(row, c).links &= uint8_t(~lkBoxDown);
  net.At(row + 1, c).links &= uint8_t(~lkBoxUp);
  return 0;
}

}  // namespace quillcore
