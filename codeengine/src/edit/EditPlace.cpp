// The placement check: availability, then elements, lines, outputs, links and joins;
// boxes in EditBoxes.cpp.
#include "edit/EditPlace.h"

#include <algorithm>

#include "check/OperandCheck.h"
#include "edit/EditCodes.h"
#include "frame/EngineParams.h"
#include "tables/Tables.h"

namespace quillcore {

namespace {

bool IsCoilCode(unsigned code) { return IsCoilKind(uint8_t(code)) && code <= nkCoilReset; }

// Whether the instruction or element exists for the controller. A code that names no
// element or instruction is never available.
int CheckAvailable(const EditPlacement& p) {
  const EngineParams& e = gEngineParams;
  if (p.isFunction) {
    const int n = int(std::min(p.code, 255u));
    if (p.isSpecial ? FindSpecial(n) == nullptr : FindFunction(n) == nullptr) return erUnavailable;
    if (e.strictOS && e.osVersion < GetMinOS(p.isSpecial, n)) return erUnavailable;
    if (e.strictOS && !e.isMC && InstructionNeedsMC(p.isSpecial, n)) return erUnavailable;
    return 0;
  }
  if (p.code > nkCoilReset) return erUnavailable;
  if (e.strictOS && e.osVersion < GetElementMinOS(int(p.code))) return erUnavailable;
  return 0;
}

int PlaceElementInRow(EditNet& net, int row, int c, uint8_t kind) {
  if (RowWidth(net.rows[row]) == kNarrowColumns && c > 9) return erOutputColumn;
  if (c > 20) return erLastColumn;
  NodeCell& cell = net.At(row, c);
  if (IsBox(cell)) return erOnBox;
  SetNodeCell(cell, kind, 0xFFFF);
  return 0;
}

int PlaceLine(EditNet& net, int row, int c) {
  const int out = RowWidth(net.rows[row]) - 1;
  if (c >= out) return erOutputColumn;
  NodeCell& cell = net.At(row, c);
  if (IsBox(cell)) return erLineOnBox;
  SetNodeCell(cell, nkLine, 0xFFFF);
  return 0;
}

// Lines through the empty cells on both sides of the cell, up to the first link or box.
int PlaceLineRun(EditNet& net, int row, int c) {
  NetNodeRow& r = net.rows[row];
  const int out = RowWidth(r) - 1;
  if (c >= out) return erOutputColumn;
  if (IsBox(r.cells[c])) return erLineOnBox;
  for (int n = c; n > 0 && r.cells[n].links == 0 && IsEmptyCell(r.cells[n - 1]); --n)
    r.cells[n - 1].kind = nkLine;
  for (int n = c; n < out && IsEmptyCell(r.cells[n]); ++n) {
    r.cells[n].kind = nkLine;
    const NodeCell& right = r.cells[n + 1];
    if (right.links != 0 || IsBox(right)) break;
  }
  return 0;
}

// A coil at the output column, fed by lines from the column.
int PlaceOutput(EditNet& net, int row, int c, uint8_t kind) {
  const int width = RowWidth(net.rows[row]);
  const int out = width - 1;
  int first = row, last = row;
  GetNetRowSpan(net.rows, first, last);
  if (ChkCellRegion(net.rows, 8, first, width - 3, last, width - 3) != 0) return erBranchBox;
  if (c < out) {
    if (ChkCellRegion(net.rows, 2, row, c, row, width - 2) != 0) return erNoRoom;
    if (ChkCellRegion(net.rows, 1, row, c + 1, row, out) != 0) return erNoRoom;
  }
  const NodeCell& left = net.Left(row, c);
  if (IsBox(left) && !(left.flags & cfPort)) return erNoPort;
  for (int k = c; k < out; ++k) net.At(row, k).kind = nkLine;
  SetNodeCell(net.At(row, out), kind, 0xFFFF);
  return 0;
}

// The join column of the stacked step boxes a link request at (row, c) names: a TO
// box's first column, or the second column of a FROM box left of c. -1 for none.
int JoinColumn(EditNet& net, int row, int c) {
  const NodeCell& cell = net.At(row, c);
  if (IsSpecialBox(cell, skTo, skTo)) return c - BoxColumn(cell);
  if (IsSpecialBox(net.Left(row, c), skFrom, skFrom)) return c - 1;
  return -1;
}

int PlainEdit(EditNet& net, EditPlacement& p) {
  const int row = p.row, c = p.column;
  if (c >= RowWidth(net.rows[row])) return erOutputColumn;
  switch (p.code) {
    case nkEmpty:
      return 0;
    case ekLineRun:
      return PlaceLineRun(net, row, c);
    case nkLine:
      return PlaceLine(net, row, c);
    case ekLink:
    case ekJoin:
    case ekUnlink:
    case ekUnjoin: {
      const bool adding = p.code == ekLink || p.code == ekJoin;
      const int join = JoinColumn(net, row, c);
      if (join >= 0) {
        p.code = adding ? ekJoin : ekUnjoin;
        return adding ? PlaceJoin(net, row, join) : RemoveJoin(net, row, join);
      }
      p.code = adding ? ekLink : ekUnlink;
      return adding ? PlaceLink(net, row, c) : RemoveLink(net, row, c);
    }
    default:
      if (IsCoilCode(p.code)) return PlaceOutput(net, row, c, uint8_t(p.code));
      return PlaceElementInRow(net, row, c, uint8_t(p.code));
  }
}

}  // namespace

int ChkEditPlace(RowBuffer& rows, int rowCount, EditPlacement& p) {
  EditNet net{rows, rowCount};
  if (p.row < 0 || p.row >= rowCount) return erSpan;
  if (p.column < 0 || p.column >= kColumns) return erOutputColumn;
  if (rows[p.row].rowFlags & rfError) return erRowError;
  if (int e = CheckAvailable(p)) return e;
  return p.isFunction ? PlaceBoxEdit(net, p) : PlainEdit(net, p);
}

}  // namespace quillcore
