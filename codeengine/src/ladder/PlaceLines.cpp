// Placement of contacts, coils and TR points, and the line drawing they need:
// branches, joins, widening.
#include <algorithm>

#include "frame/Buffers.h"
#include "frame/TranslationErrors.h"
#include "instr/Numbers.h"
#include "ladder/NodeGrid.h"
#include "ladder/Placement.h"

namespace quillcore {

namespace {

// Indexed by the decoded kind, so the order of the entries is binding; PlaceElement tests the
// bound of 20 before it reads.
constexpr uint8_t kNodeKindOf[20] = {
    nkEmpty, nkContact, nkContactNot, nkContactUp, nkContactDown, nkCoil,      nkCoilNot,
    nkEmpty, nkLine,    nkEmpty,      nkEmpty,     nkEmpty,       nkEmpty,     nkEmpty,
    nkEmpty, nkFlowUp,  nkFlowDown,   nkFlowNot,   nkCoilSet,     nkCoilReset,
};

bool CarriesOperand(uint8_t decodedKind) {
  return (decodedKind >= ekContact && decodedKind <= ekOutNot) || decodedKind == ekOutSet ||
         decodedKind == ekOutReset;
}

// True when the cell's path goes on in the row below, through a link or a continuing box.
// OpenBranch walks past such rows so that a new branch lands under them.
bool BlocksDownWalk(const NodeCell& c) {
  if (c.links & (lkDown | lkStepDown)) return true;
  return IsBox(c) && BoxColumn(c) != 0 && ((c.links & lkBoxDown) || (c.flags & cfMore));
}

}  // namespace

// Outside the grid the caller gets one shared scratch cell, cleared on each such call: writes to
// it are lost, and outOfGrid_ records that it happened.
NodeCell& Placer::At(int row, int col) {
  if (row < 0 || row >= kMaxRows || col < 0 || col >= kColumns) {
    outOfGrid_ = true;
    scratch_ = NodeCell{};
    return scratch_;
  }
  return rows_[row].cells[col];
}

// Outside the map writes are dropped as in At, but outOfGrid_ stays unset. The byte index is not
// checked and must be 0 or 1.
uint8_t& Placer::Junction(int row, int col, int byte) {
  if (row < 0 || row >= kMaxRows || col < 0 || col >= kJunctionColumns) {
    spareJunction_ = 0;
    return spareJunction_;
  }
  return junction_[row][col][byte];
}

const DecodedInstr& Placer::Current() const { return net_.records[index_]; }

int Placer::Offset() const { return net_.positions[index_]; }

void Placer::SetAddress(int row, int col) {
  if (row >= 0 && row < kMaxRows && col >= 0 && col < kColumns) cells_[row][col] = Offset();
}

// Puts one element at the cursor and leaves the cursor in the column after it. On an error, cells
// already written stay written.
int Placer::PlaceElement(const DecodedInstr& d) {
  // A TR or FO contact other than LD TR and LD FO has no cell that could show it.
  if (d.kind == ekTr || d.kind == ekFo) return teNoOrg;
  if (cur_.col >= kColumns) return teContactColumn;
  if (ChkCellRegion(rows_, 3, cur_.row, cur_.col, cur_.row, cur_.col) != 0) return teOccupied;
  NodeCell& c = At(cur_);
  // The links are left alone: OpenBranch may already have hung the branch's vertical line on this
  // cell.
  c.flags = 0;
  c.kind = d.kind < 20 ? kNodeKindOf[d.kind] : uint8_t(nkEmpty);
  if (CarriesOperand(d.kind)) {
    c.slotA = int16_t(d.operands[0]);
    c.attrs |= saAPresent;
  }
  SetAddress(cur_.row, cur_.col);
  ++cur_.col;
  // Used only as the run length of SHORT and OPEN. With the cursor at column 3 and a length of 2,
  // the element takes column 3, the run 4 and 5, and the cursor ends at 6.
  const int extra = d.operands[0];
  if (d.kind == ekShort || d.kind == ekOpen) {
    for (int i = 0; i < extra; ++i, ++cur_.col) {
      if (cur_.col >= kColumns) return teContactColumn;
      if (d.kind == ekShort) {
        if (ChkCellRegion(rows_, 3, cur_.row, cur_.col, cur_.row, cur_.col) != 0) return teOccupied;
        At(cur_).kind = nkLine;
      } else {
        Junction(cur_.row, cur_.col, 0) |= kGapMark;
      }
    }
  }
  return 0;
}

// Fills the columns from fromCol up to, but not including, toCol. Elements and boxes on the way
// keep their cells.
void Placer::HLine(int row, int fromCol, int toCol) {
  for (int c = std::max(fromCol, 0); c < toCol && c < kColumns; ++c) {
    NodeCell& cell = At(row, c);
    if (!IsBox(cell) && cell.kind == nkEmpty) cell.kind = nkLine;
  }
}

// Each step links a pair of cells, lkDown above and lkUp below, and both halves must stay in
// agreement. Column 0 needs no line and succeeds at once. On an error, the links drawn so far
// remain.
int Placer::VLine(int col, int fromRow, int toRow, bool linesBlock) {
  if (col == 0) return 0;
  if (col >= kColumns) return teCrossing;
  for (int r = fromRow; r < toRow; ++r) {
    if (r + 1 >= kMaxRows) return teRows;
    NodeCell& up = At(r, col);
    NodeCell& low = At(r + 1, col);
    // A pair that is already linked skips the crossing test, so a new branch can run down along an
    // existing vertical line.
    if (!((up.links & lkDown) && (low.links & lkUp))) {
      if (IsBox(low) || IsPlainElement(low) || (linesBlock && low.kind == nkLine) || Gap(r + 1, col))
        return teCrossing;
      up.links |= lkDown;
      low.links |= lkUp;
    }
    if (trDrawing_) {
      Junction(r, col, 0) |= kTrMark;
      Junction(r + 1, col, 0) |= kTrMark;
    }
  }
  return 0;
}

// Opens a row under everything hanging between target_ and the cursor; callers set target_ first.
// The row found carries over from column to column. From the cursor at (0, 4) with target_ (0, 0),
// a single link down from row 0 at column 3 moves the walk to row 1, so the branch starts at (2,
// 0).
int Placer::OpenBranch() {
  int row = cur_.row;
  for (int c = std::min(cur_.col, kColumns - 1); c >= target_.col + 1; --c) {
    if (c == Last() + 1) continue;
    while (row < kMaxRows - 1 && BlocksDownWalk(At(row, c))) ++row;
  }
  // The branch goes one row further down, so row 15 is the last it can take.
  if (row > 14) return teRows;
  const int newRow = row + 1;
  // A branch line that stepped into a row's line would join that row's path to the
  // branch, which the code does not do.
  if (int e = VLine(target_.col, target_.row, newRow, true)) return e;
  cur_ = {newRow, target_.col};
  return 0;
}

// Draws the next branch from the point where the last output left its row. A TR mark at that point
// is carried along the new line; the previous drawing mode is restored even when the branch fails.
int Placer::BranchFromOutputAnchor() {
  target_ = outAnchor_;
  const bool saved = trDrawing_;
  trDrawing_ = (Junction(outAnchor_.row, outAnchor_.col, 0) & kTrMark) != 0;
  const int e = OpenBranch();
  trDrawing_ = saved;
  // Column 0 means that no output is waiting to be branched from; callers test just that.
  outAnchor_.col = 0;
  foPending_ = false;
  return e;
}

void Placer::MoveDownPastLinks() {
  while (cur_.row < kMaxRows - 1 && (At(cur_).links & lkDown)) ++cur_.row;
}

int Placer::Push(bool behindTap) {
  if (sp_ >= kMaxDepth) return teRows;
  behindTap_[sp_] = behindTap;
  stack_[sp_++] = cur_;
  return 0;
}

// Extends the branch that ends at (row, fromCol) to toCol: the vertical line hanging at
// its end moves along, and the cells passed become lines.
void Placer::ExtendBranch(int row, int fromCol, int toCol) {
  // Without a distance to cover, or with an end outside the grid, nothing changes and no error is
  // reported.
  if (toCol <= fromCol || fromCol >= kColumns || toCol >= kColumns) return;
  int top = row, bottom = row;
  while (top > 0 && (At(top, fromCol).links & lkUp)) --top;
  while (bottom < kMaxRows - 1 && (At(bottom, fromCol).links & lkDown)) ++bottom;
  for (int r = top; r <= bottom; ++r) {
    // Rows whose path ends here get lines; rows the line only passes keep their cells.
    const bool ends = r == row || fromCol == 0 || IsOccupied(At(r, fromCol - 1));
    if (ends) HLine(r, fromCol, toCol);
    // The vertical links move from the old end to the new one and are ORed in, so links already at
    // toCol survive. From column 3 to 5, cells 3 and 4 become lines and the links end up at 5.
    NodeCell& from = At(r, fromCol);
    const uint8_t links = from.links & (lkUp | lkDown);
    from.links &= uint8_t(~(lkUp | lkDown));
    At(r, toCol).links |= links;
  }
}

// The cursor is pushed before the branch opens, because OpenBranch overwrites it and Join needs
// the upper branch's end.
int Placer::OpenParallelBranch() {
  MoveDownPastLinks();
  if (int e = Push()) return e;
  target_ = blockStart_[depth_];
  if (int e = OpenBranch()) return e;
  // Only the row follows, so the next OR at this depth starts below this branch but in the same
  // column.
  blockStart_[depth_].row = cur_.row;
  return 0;
}

// Gives the column Join will choose for a row behind a tap, without popping the stack. With the
// tap at column 4 and a block ending at 3, the result is 5.
int Placer::OrLdJoinColumn(int ownColumn) const {
  if (sp_ == 0 || !behindTap_[sp_ - 1]) return ownColumn;
  return std::max(ownColumn, stack_[sp_ - 1].col + 1);
}

// Pops the upper branch's end, lengthens the shorter branch to the longer one and links them
// there. The cursor finishes on the upper row, or higher where the joined line continues upwards,
// so later elements follow the whole OR.
int Placer::Join() {
  if (sp_ == 0) return teJoinColumn;
  const bool behindTap = behindTap_[--sp_];
  const GridPos saved = stack_[sp_];
  if (behindTap) {
    // The row that goes on from an output's tap is joined right of the tap, whose line
    // stays where it is: moved along, it would carry the join up to the output's row,
    // which reads only the chain before the tap.
    const int joinCol = std::max(saved.col + 1, cur_.col);
    if (joinCol >= kColumns) return teJoinColumn;
    ExtendBranch(cur_.row, cur_.col, joinCol);
    cur_.col = joinCol;
    if (Junction(saved.row, joinCol, 0) & kTrMark) return teJoinAtTr;
    if (int e = VLine(joinCol, saved.row, cur_.row)) return e;
    HLine(saved.row, saved.col, joinCol);
    cur_.row = saved.row;
    return 0;
  }
  const int joinCol = std::max(saved.col, cur_.col);
  if (joinCol >= kColumns) return teJoinColumn;
  // The lower branch is at least as long. With the upper end at column 2 and the lower at 4, the
  // vertical line goes in at 4 and the upper row's cells 2 and 3 become lines.
  if (saved.col <= cur_.col) {
    if (Junction(saved.row, cur_.col, 0) & kTrMark) return teJoinAtTr;
    if (int e = VLine(cur_.col, saved.row, cur_.row)) return e;
    ExtendBranch(saved.row, saved.col, joinCol);
  } else {
    ExtendBranch(cur_.row, cur_.col, joinCol);
    cur_.col = joinCol;
    if (Junction(saved.row, joinCol, 0) & kTrMark) return teJoinAtTr;
    if (int e = VLine(joinCol, saved.row, cur_.row)) return e;
  }
  while (cur_.row > 0 && (At(cur_).links & lkUp)) --cur_.row;
  return 0;
}

// With a limit of 1 the edge is column 10: a cursor beyond it widens the network, and one standing
// on it does so only if a vertical line is there.
void Placer::WidenCheck(int limit) {
  if (wide_) return;
  const int edge = 11 - limit;
  if (cur_.col > edge || (cur_.col == edge && cur_.col < kColumns && HasVerticalLink(At(cur_)))) Widen();
}

// Happens once per network. Only rows above the cursor's are stretched, moving their right-hand
// cells 11 columns on, for example from 10 to 21; the current row keeps its columns and simply
// gains room.
void Placer::Widen() {
  if (wide_) return;
  wide_ = true;
  constexpr int kShift = 11;
  for (int r = 0; r < cur_.row && r < kMaxRows; ++r) {
    int stop = 7;
    for (int c = 10; c >= 7; --c) {
      const NodeCell cell = At(r, c);
      NodeCell& copy = At(r, c + kShift);
      copy = cell;
      // Vertical links do not travel with the copy; they are put back at the stop column below, so
      // the rows stay joined where they were.
      copy.links &= uint8_t(~(lkUp | lkDown));
      cells_[r][c + kShift] = cells_[r][c];
      Junction(r, c + kShift, 0) = Junction(r, c, 0);
      Junction(r, c + kShift, 1) = Junction(r, c, 1);
      const NodeCell& left = At(r, c - 1);
      // Going left from column 10, the first cell that is an element, follows one, has a vertical
      // line or starts a box is the last to move. The stretch is inserted there.
      const bool stops = IsPlainElement(cell) || HasVerticalLink(cell) || IsPlainElement(left) ||
                         (IsBox(cell) && BoxColumn(cell) == 0);
      if (stops) {
        stop = c;
        break;
      }
      At(r, c) = NodeCell{};
      cells_[r][c] = -1;
    }
    NodeCell& s = At(r, stop);
    const NodeCell& left = At(r, stop - 1);
    const bool empty = !IsBox(s) && s.kind == nkEmpty;
    // No path runs on from an empty cell that only a vertical line touches, nor into a box
    // row without an input: those rows get no lines (they would dangle).
    const bool boxRowWithoutInput = IsBox(s) && BoxColumn(s) == 0 && !(s.flags & cfPort);
    const bool leaveEmpty = (empty && Gap(r, stop)) || (empty && HasVerticalLink(s)) ||
                            (empty && !IsBox(left) && left.kind == nkEmpty) || boxRowWithoutInput;
    // Read before the loop, since s refers to the first cell the loop clears.
    const uint8_t links = s.links & (lkUp | lkDown);
    for (int c = stop; c < stop + kShift; ++c) {
      At(r, c) = NodeCell{};
      At(r, c).kind = leaveEmpty ? nkEmpty : nkLine;
      cells_[r][c] = -1;
    }
    At(r, stop).links = links;
    Junction(r, stop, 0) = 0;
    Junction(r, stop, 1) = 0;
  }
}

// Entries are consumed strictly in order, so each block load must take exactly one; past the end
// the answer is pcUnpaired.
PairEntry Placer::NextPair() {
  if (pairRead_ >= pairing_.count) return {pcUnpaired, 0};
  return pairing_.entries[pairRead_++];
}

int Placer::OpenBlockFromPair(PairEntry p) {
  if (p.code >= 1 && p.code <= 15) {
    if (outAnchor_.col != 0) return OpenBlockBehindTap(p.code);
    MoveDownPastLinks();
    if (int e = Push()) return e;
    target_ = blockStart_[depth_];
    // Codes 1 to 15 count rows from one and set where the downward search begins. Code 3 puts the
    // cursor in row 2, so the block opens in row 3 or lower.
    cur_.row = p.code - 1;
    return OpenBranch();
  }
  switch (p.code) {
    case pcOrLdNoRow:
      if (outAnchor_.col != 0) return OpenBlockBehindTap(0);
      if (cur_.col > 21) return teJoinColumn;
      MoveDownPastLinks();
      if (int e = Push()) return e;
      target_ = blockStart_[depth_];
      return OpenBranch();
    case pcAndLd:
      if (outAnchor_.col != 0)
        if (int e = BranchFromOutputAnchor()) return e;
      if (depth_ + 1 >= kMaxDepth) return teRows;
      // The outer block's start stays at its old depth; PlaceContact then records the new block's
      // start at this one.
      ++depth_;
      return 0;
    case pcBoxInputFirst:
    case pcBoxInputFirst + 1:
    case pcBoxInputLast:
      if (int e = RouteBoxInput(p)) return e;
      target_ = blockStart_[depth_];
      return OpenBranch();
    default:
      return teUnpairedLd;
  }
}

// A block ORed in right after an output ORs with the chain the output read, not with what
// the output's line shows after the output: that chain goes on from the output's tap in a
// row of its own, and the block, loaded from the rail in a row below it (the ORLD's row
// when it gives one), joins that row behind the tap.
int Placer::OpenBlockBehindTap(int row) {
  if (int e = BranchFromOutputAnchor()) return e;
  if (int e = Push(true)) return e;
  // A given row can only push the block further down; 0, for none, never moves it.
  if (row - 1 > cur_.row) cur_.row = row - 1;
  target_ = {cur_.row, 0};
  return OpenBranch();
}

int Placer::PlaceContact(const DecodedInstr& d) {
  switch (d.cls) {
    case icOrg:
      cur_.col = 0;
      // Recorded before PlaceElement advances the cursor, since later branches hang from this
      // cell.
      blockStart_[depth_] = cur_;
      if (int e = PlaceElement(d)) return e;
      WidenCheck(1);
      return 0;
    case icLd:
      if (int e = OpenBlockFromPair(NextPair())) return e;
      blockStart_[depth_] = cur_;
      // Column 20 is the last for a contact, which leaves 21, the wide network's last column, for
      // the output.
      if (cur_.col > 20) return teContactColumn;
      if (int e = PlaceElement(d)) return e;
      WidenCheck(1);
      return 0;
    case icAnd:
      if (outAnchor_.col != 0)
        if (int e = BranchFromOutputAnchor()) return e;
      if (cur_.col > 20) return teContactColumn;
      if (int e = PlaceElement(d)) return e;
      WidenCheck(1);
      return 0;
    default: {  // OR
      // An OR contact is a whole branch by itself: the end pushed here is popped by the Join right
      // after the contact.
      if (int e = OpenParallelBranch()) return e;
      if (cur_.col > 20) return teContactColumn;
      if (int e = PlaceElement(d)) return e;
      return Join();
    }
  }
}

// Continues from a stored TR point. An ORLD pairing first pushes the present end for the later
// join, a box input is routed, and an unpaired load simply branches.
int Placer::PlaceLdTr(const DecodedInstr& d) {
  const int n = d.operands[0];
  if (n >= kTrCount) return teTrPairing;
  if (blockStart_[depth_].col != 0) return teBlockOpen;
  // The search for a free row runs from the cursor back to the TR column, so a cursor left of that
  // point would make it check nothing.
  if (cur_.col < tr_[n].col) return teTrBackwards;
  const PairEntry p = NextPair();
  if ((p.code >= 1 && p.code <= 15) || p.code == pcOrLdNoRow) {
    if (int e = Push()) return e;
    if (p.code != pcOrLdNoRow) cur_.row = p.code - 1;
  } else if (p.code >= pcBoxInputFirst && p.code <= pcBoxInputLast) {
    if (int e = RouteBoxInput(p)) return e;
  } else if (p.code != pcUnpaired) {
    return teTrPairing;
  }
  target_ = tr_[n];
  outAnchor_.col = 0;
  const NodeCell& first = At(0, 1);
  if ((n == kStepLineTr2 || n == kStepLineTr) && IsStepNode(first)) {
    // Below a step box the rail carries the branch: no vertical line, only the marks.
    int row = cur_.row;
    for (int c = std::min(cur_.col, kColumns - 1); c >= target_.col + 1; --c) {
      if (c == Last() + 1) continue;
      while (row < kMaxRows - 1 && BlocksDownWalk(At(row, c))) ++row;
    }
    if (row > 14) return teRows;
    // With the TR point in row 0 and the search ending in row 1, rows 1 and 2 are marked and the
    // cursor goes to row 2.
    for (int r = target_.row + 1; r <= row + 1; ++r) Junction(r, target_.col, 1) |= kTrBelow;
    cur_ = {row + 1, target_.col};
  } else {
    trDrawing_ = true;
    const int e = OpenBranch();
    trDrawing_ = false;
    if (e) return e;
  }
  return 0;
}

// Stores the cursor as the TR point and marks it down the whole vertical line below; Join refuses
// to join at a marked point.
int Placer::PlaceOutTr(const DecodedInstr& d) {
  const int n = d.operands[0];
  if (n >= kTrCount) return teTrPairing;
  if (blockStart_[depth_].col != 0) return teBlockOpen;
  tr_[n] = cur_;
  int r = cur_.row;
  Junction(r, cur_.col, 0) |= kTrMark;
  // The column is tested before At is called, because a cursor past the last column would
  // otherwise set outOfGrid_.
  while (r < kMaxRows - 1 && cur_.col < kColumns && (At(r, cur_.col).links & lkDown)) {
    ++r;
    Junction(r, cur_.col, 0) |= kTrMark;
  }
  return 0;
}

// An output goes to the last column with a line leading up to it. In a narrow network with the
// cursor at column 3, cells 3 to 9 are filled, the coil takes 10, and column 3 becomes the anchor
// for a following output. A pending FO skips all this and uses the cursor as it is.
int Placer::PlaceCoil(const DecodedInstr& d) {
  if (foPending_) {
    foPending_ = false;
    return PlaceElement(d);
  }
  if (outAnchor_.col != 0)
    if (int e = BranchFromOutputAnchor()) return e;
  outAnchor_ = cur_;
  HLine(cur_.row, cur_.col, Last());
  cur_.col = Last();
  return PlaceElement(d);
}

// One kind returns the cursor to the last box, the other draws a line n rows down from the cursor
// and follows it.
int Placer::PlaceLayout(const DecodedInstr& d) {
  const int n = d.operands[0];
  if (d.kind == ekLayout) {
    outAnchor_.col = 0;
    cur_ = boxAnchor_;
    const NodeCell& anchor = At(boxAnchor_);
    if (IsStepNode(anchor)) {
      int count = 1;
      for (int r = boxAnchor_.row; r < kMaxRows - 1 && (At(r, boxAnchor_.col).links & lkBoxDown); ++r)
        ++count;
      cur_.row = boxAnchor_.row + count - n;
      cur_.col = boxAnchor_.col - 1;
    } else {
      int rows = 1;
      while (boxAnchor_.row + rows - 1 < kMaxRows - 1 &&
             (At(boxAnchor_.row + rows - 1, boxAnchor_.col).flags & cfMore))
        ++rows;
      // Rows count from the bottom of the box: with four rows, n = 1 selects the lowest and n = 4
      // the anchor row.
      cur_.row = boxAnchor_.row + rows - n;
    }
    if (cur_.row < 0 || cur_.row >= kMaxRows) return teRows;
    return 0;
  }
  if (outAnchor_.col != 0)
    if (int e = BranchFromOutputAnchor()) return e;
  const bool saved = trDrawing_;
  // A line that starts at a TR mark passes the mark on to the cells it links.
  trDrawing_ = (Junction(cur_.row, cur_.col, 0) & kTrMark) != 0;
  const int e = VLine(cur_.col, cur_.row, cur_.row + n);
  trDrawing_ = saved;
  if (e) return e;
  cur_.row += n;
  return 0;
}

}  // namespace quillcore
