// The walk of ladder to code: following a network's cells from the rail to the
// outputs, row by row, and writing the instruction records a decoder needs to draw
// the same cells again.
#include "ladder/Walker.h"

#include <algorithm>

#include "frame/TranslationErrors.h"
#include "instr/Predicates.h"
#include "ladder/NodeGrid.h"
#include "tables/Tables.h"

namespace quillcore {

namespace {

constexpr int kMaxTrPoints = kTrTableSize;

// Operand slot of operand k of a general box: row, slot A or B.
struct Slot {
  int row;
  bool slotA;
};
Slot OperandSlot(int k) { return {k == 0 ? 0 : (k + 1) / 2, k == 0 || k % 2 == 0}; }

int16_t SlotValue(const NodeCell& c, bool slotA) { return slotA ? c.slotA : c.slotB; }

class Walker {
 public:
  Walker(RowBuffer& rows, int top, int bottom, WalkList& list)
      : rows_(rows), top_(top), bottom_(bottom), list_(list) {}
  // 0, or the error of a drawing whose paths the walk cannot follow.
  int Run();
  bool Wide() const { return width_ == kColumns; }

 private:
  const NodeCell& Cell(int r, int c) const {
    static const NodeCell none{};
    if (r < top_ || r > bottom_ || c < 0 || c >= kColumns) return none;
    return rows_[r].cells[c];
  }
  bool BranchEnd(int r, int c) const;
  bool OpenFoot(int r, int c) const;
  int OpenRunStart(int r, int c) const;
  bool SplitPoint(int r, int c) const;
  DecodedInstr& Add(uint8_t cls, uint8_t kind);
  void EmitCell(const NodeCell& cell, int r, int c);
  int EmitBox(int r, int c);
  void EmitOutputs(int boxTop, int boxLeft, int width, int outputs);
  // Opens the next branch below: the one that ends where the scan stands (joinBelow),
  // or else the first branch not walked yet.
  bool StartNextBranch(bool joinBelow);
  bool UnwalkedStart(int r, int c) const;
  // The row where the decoder opens a branch towards column c when its cursor stands at
  // (r, fromCol): one below what the cells right of c let down from r.
  int DecoderBranchRow(int r, int fromCol, int c) const;
  // A row below the STP whose chain hangs from the step line where it passes column 1.
  bool StepLineBranch(int r) const;

  RowBuffer& rows_;
  int top_, bottom_;
  WalkList& list_;
  int width_ = kNarrowColumns;
  int row_ = 0, col_ = 0;
  uint8_t cls_ = icOrg;
  int trCount_ = 0;
  int trCol_[kMaxTrPoints] = {};  // column of each TR point given so far
  bool boxInputBranch_ = false;
  // A line let down from the last row reaches at most one empty row below it, as it does
  // in a shorter network; that row has its marks too.
  bool walked_[kMaxRows + 1][kColumns] = {};
  int branchStartRow_ = 0;
  bool stuck_ = false;
  // The last function or special box emitted: its rows and the row the walk reached it
  // at; a chain that starts on the rail beside it is placed by a layout record.
  int boxBottom_ = -1, boxReach_ = -1, boxCol_ = -1;
  bool fromBoxEnd_ = false;
  // A box input fed by a chain from a lower row: the chain's row, the column of the
  // line that carries it up, and the input row; routeCol_ < 0 when none is pending.
  int routeFrom_ = -1, routeCol_ = -1, routeTo_ = -1;
};

// Row r's path ends at column c by joining the row above.
bool Walker::BranchEnd(int r, int c) const {
  if (r <= top_ || c < 1) return false;
  const NodeCell& cell = Cell(r, c);
  if (IsBox(cell)) return BoxColumn(cell) == 0 && BoxRow(cell) > 0 && (cell.flags & cfPort);
  if (!(cell.links & lkUp)) return false;
  return IsOccupied(Cell(r, c - 1)) || OpenFoot(r, c);
}

// The foot of a vertical line with nothing drawn beside it yet (a link put down before
// its lower branch): an empty cell ending the line, with only empty cells to its left
// up to the rail or to a vertical line coming down (OpenRunStart). It closes a branch
// of open cells, as the decoder draws an OR of OPEN.
bool Walker::OpenFoot(int r, int c) const {
  const NodeCell& foot = Cell(r, c);
  if (r <= top_ || c < 1 || IsOccupied(foot) || !(foot.links & lkUp)) return false;
  return !(foot.links & (lkDown | lkStepUp | lkStepDown | lkBoxUp | lkBoxDown)) && OpenRunStart(r, c) >= 0;
}

// Where the run of empty cells left of column c in row r starts: 0 at the rail, the
// column of the first empty cell to the left with a line coming down, or -1 when an
// element or another link stands in the way.
int Walker::OpenRunStart(int r, int c) const {
  for (int q = c - 1; q >= 0; --q) {
    const NodeCell& cell = Cell(r, q);
    if (IsOccupied(cell)) return -1;
    if (cell.links == 0) continue;
    return q > 0 && (cell.links & lkUp) && !(cell.links & (lkStepUp | lkStepDown | lkBoxUp | lkBoxDown)) ? q
                                                                                                         : -1;
  }
  return 0;
}

// A branch leaves the vertical line at column c (whose top is row r) to the right.
bool Walker::SplitPoint(int r, int c) const {
  for (int q = r + 1; q <= bottom_ && (Cell(q, c).links & lkUp); ++q) {
    if (IsOccupied(Cell(q, c)) && !IsBox(Cell(q, c))) return true;
    // A run of open cells from here to the foot of a line further right.
    for (int f = c + 1; f < width_; ++f)
      if (OpenFoot(q, f)) {
        if (OpenRunStart(q, f) == c) return true;
        break;
      }
  }
  return false;
}

DecodedInstr& Walker::Add(uint8_t cls, uint8_t kind) {
  WalkRecord& w = list_.records[list_.count < kMaxWalkRecords ? list_.count++ : kMaxWalkRecords - 1];
  w = WalkRecord{};
  w.row = int8_t(row_ - top_);
  w.instr.cls = cls;
  w.instr.kind = kind;
  w.instr.wordCount = 1;
  return w.instr;
}

void Walker::EmitCell(const NodeCell& cell, int r, int c) {
  const uint8_t k = cell.kind;
  if (k == nkEmpty || k == nkLine) {
    if (k == nkEmpty && c == width_ - 1) return;
    if (k == nkLine && c == 1 && (cell.links & lkStepUp) && !(cell.links & lkStepDown)) return;
    const uint8_t kind = k == nkEmpty ? ekOpen : ekShort;
    if (cls_ == icAnd && list_.count > 0) {
      DecodedInstr& prev = list_.records[list_.count - 1].instr;
      if (prev.kind == kind && prev.cls != icOut && prev.cls != icFunction && prev.cls <= icOr &&
          prev.operands[0] < 20) {
        ++prev.operands[0];
        return;
      }
    }
    Add(cls_, kind);
  } else if (IsCoilKind(k)) {
    const uint8_t kind = (k == nkCoil || k == nkCoilL)         ? uint8_t(ekOut)
                         : (k == nkCoilNot || k == nkCoilNotL) ? uint8_t(ekOutNot)
                                                               : k;
    Add(icOut, kind).operands[0] = uint16_t(cell.slotA);
  } else {
    const uint8_t kind = (k >= nkContact && k <= nkContactDown) ? uint8_t(k - 2) : k;
    DecodedInstr& d = Add(cls_, kind);
    if (k >= nkContact && k <= nkContactDown) d.operands[0] = uint16_t(cell.slotA);
  }
  WalkRecord& w = list_.records[list_.count - 1];
  if (w.instr.cls == icLd) {
    w.boxInput = boxInputBranch_;
    w.branchRow = int8_t(r - top_);
    w.startRow = int8_t(branchStartRow_);
  }
  cls_ = icAnd;
}

void Walker::EmitOutputs(int boxTop, int boxLeft, int width, int outputs) {
  for (int i = 0; i < outputs; ++i) {
    const NodeCell& right = Cell(boxTop + i, boxLeft + width);
    if (IsBox(right) || !IsCoilKind(right.kind)) continue;
    Add(icLd, ekFo).operands[0] = uint16_t(i);
    const uint8_t saved = cls_;
    EmitCell(right, boxTop + i, boxLeft + width);
    cls_ = saved;
  }
}

// Emits the box whose first column is at (r, c), reached at its last input row.
int Walker::EmitBox(int r, int c) {
  const NodeCell& cell = Cell(r, c);
  const bool special = (cell.flags & cfSpecial) != 0;
  const BoxShape shape = GetBoxShape(special, cell.kind);
  const int topRow = r - BoxRow(cell);
  boxBottom_ = topRow + std::max(shape.rows, 1) - 1;
  boxReach_ = r;
  boxCol_ = c;
  DecodedInstr& d = Add(icFunction, cell.kind);
  if (!special && cell.kind == fnTextDef) rows_[r].textFlags |= TextDefinitionFlags(rows_[r]);
  if (special) d.flags |= dfSpecial;
  if (cell.flags & cfDouble) d.flags |= dfDouble;
  if (cell.flags & cfPulse) d.flags |= dfPulse;
  const NodeCell& mid = Cell(topRow, c + 1);
  if (special) {
    d.operands[0] = uint16_t(mid.slotA);
    d.operands[1] = uint16_t(mid.slotB);
    if (cell.kind <= skCounter32 && (mid.attrs & saAConst)) d.constFlags |= 1;
    if ((cell.kind == skSet || cell.kind == skRst) && (mid.attrs & saAWide)) d.constFlags |= 1;
    if (cell.kind == skCounter32) d.highWords[0] = uint16_t(Cell(topRow, c).slotA);
  } else if (cell.kind == fnToAsc) {
    // Six characters words in slot A, then slot B, of the first row's cells; operand 1
    // in the middle cell below.
    for (int i = 0; i < kHighWords; ++i) {
      const NodeCell& text = Cell(topRow, c + i % 3);
      d.highWords[i] = uint16_t(i < 3 ? text.slotA : text.slotB);
    }
    const NodeCell& op = Cell(topRow + 1, c + 1);
    d.operands[1] = uint16_t(op.slotB);
    if (op.attrs & saBConst) d.constFlags |= 0x02;
    if (op.attrs & saBOmitted) d.omitFlags |= 0x02;
  } else if (cell.kind == fnLbl || IsJumpOrCall(cell.kind)) {
    for (int i = 0; i < 3; ++i) {
      const uint16_t v = uint16_t(Cell(topRow, c + i).slotA);
      d.operands[2 * i] = v >> 8;
      d.operands[2 * i + 1] = v & 0xFF;
    }
    d.operands[6] = uint16_t(Cell(topRow, c).slotB);
  } else if (cell.kind == fnBreak) {
    d.operands[6] = uint16_t(Cell(topRow, c).slotB);
  } else {
    const bool d32 = (cell.flags & cfDouble) != 0;
    const int count = std::min(GetOperandCount(false, cell.kind), kOperands);
    const OrderRow* order = GetOrderRow(false, cell.kind);
    for (int k = 0; k < count; ++k) {
      const Slot s = OperandSlot(k);
      const NodeCell& oc = Cell(topRow + s.row, c + 1);
      d.operands[k] = uint16_t(SlotValue(oc, s.slotA));
      const uint8_t attrs = s.slotA ? uint8_t(oc.attrs >> 1) : oc.attrs;
      const bool constant = (cell.kind == fnZWrite && k == 0) ? (attrs & saBWide) : (attrs & saBConst);
      if (constant) d.constFlags |= uint16_t(1u << k);
      if (attrs & saBOmitted) d.omitFlags |= uint16_t(1u << k);
      const int code = (order != nullptr && k < 6 && (*order)[size_t(k)] >= 0) ? (*order)[size_t(k)] : k;
      if (k < kHighWords && IsTwoWordOperand(false, d32, cell.kind, code))
        d.highWords[k] = uint16_t(SlotValue(Cell(topRow + s.row, c), s.slotA));
    }
  }
  EmitOutputs(topRow, c, 3, special && cell.kind > skRst ? 0 : shape.outputs);
  cls_ = icAnd;
  return 0;
}

int Walker::DecoderBranchRow(int r, int fromCol, int c) const {
  for (int q = std::min(fromCol, width_ - 1); q > c; --q) {
    for (;;) {
      const NodeCell& cell = Cell(r, q);
      const bool boxGoesOn =
          IsBox(cell) && BoxColumn(cell) > 0 && (cell.links & lkBoxDown || cell.flags & cfMore);
      if (r >= bottom_ || !((cell.links & (lkDown | lkStepDown)) || boxGoesOn)) break;
      ++r;
    }
  }
  return r + 1;
}

bool Walker::StepLineBranch(int r) const {
  const NodeCell& line = Cell(r, 1);
  return r > top_ && !IsBox(line) && line.kind == nkEmpty && (line.links & lkStepUp) &&
         (line.links & lkStepDown) && IsOccupied(Cell(r, 2));
}

bool Walker::UnwalkedStart(int r, int c) const {
  const NodeCell& cell = Cell(r, c);
  if (walked_[r][c]) return false;
  // The step line starts the FROM chain where it ends, and a chain where one hangs from
  // it; a row it only passes holds nothing to walk.
  if (cell.links & lkStepUp) return !(cell.links & lkStepDown) || StepLineBranch(r);
  if (c == 0) return IsOccupied(cell);
  return (cell.links & lkUp) && IsOccupied(cell) && !IsBox(cell);
}

bool Walker::StartNextBranch(bool joinBelow) {
  const int from = row_;
  int c = -1;
  if (joinBelow) {
    ++row_;
    c = std::min(col_, width_) - 1;
    // A box input whose chain comes up from a lower row: follow the line down to it.
    const NodeCell& beside = Cell(row_, c);
    if (c > 0 && routeCol_ < 0 && IsBox(Cell(row_, c + 1)) && !IsBox(beside) && beside.kind == nkLine &&
        (beside.links & lkDown) && !(beside.links & lkUp)) {
      routeTo_ = row_;
      routeCol_ = c;
      while (row_ < bottom_ && (Cell(row_, c).links & lkDown)) ++row_;
      routeFrom_ = row_;
      --c;
    }
    // A vertical line that only passes an empty cell does not start a branch, unless
    // open cells lead from it to the foot being joined.
    if (OpenFoot(row_, c + 1))
      c = OpenRunStart(row_, c + 1);
    else
      while (c > 0 && !(Cell(row_, c).links & lkStepUp) &&
             !((Cell(row_, c).links & lkUp) && IsOccupied(Cell(row_, c))))
        --c;
    if (c < 0) c = 0;
    // A branch met a second time is a drawing the walk cannot follow.
    if (walked_[row_][c]) {
      stuck_ = true;
      return false;
    }
  } else {
    // After a box's last row, chains beside the box below its inputs come first.
    if (fromBoxEnd_ && boxBottom_ == row_)
      for (int r = boxReach_ + 1; r <= boxBottom_ && c < 0; ++r)
        for (int q = width_ - 1; q >= 0 && c < 0; --q)
          if (UnwalkedStart(r, q) && !(Cell(r, q).links & lkStepUp)) {
            row_ = r;
            c = q;
          }
    fromBoxEnd_ = false;
    for (int r = row_ + 1; r <= bottom_ && c < 0; ++r) {
      for (int q = width_ - 1; q >= 0; --q) {
        if (UnwalkedStart(r, q)) {
          row_ = r;
          c = q;
          break;
        }
      }
    }
    if (c < 0) return false;
  }
  if (row_ > bottom_) return false;
  boxInputBranch_ = false;
  branchStartRow_ = row_ - 1 - top_;
  if (c == 1 && StepLineBranch(row_)) {
    // The chain hangs from the TR point the STP row left on the step line.
    int index = -1;
    for (int t = trCount_ - 1; t >= 0 && index < 0; --t)
      if (trCol_[t] == 1) index = t;
    if (index < 0) index = 0;
    Add(icLd, ekTr).operands[0] = uint16_t(index);
    list_.records[list_.count - 1].stepTr = true;
    cls_ = icAnd;
    c = 2;
  } else if (Cell(row_, c).links & lkStepUp) {
    DecodedInstr& d = Add(icFunction, skFrom);
    d.flags |= dfSpecial;
    d.operands[0] = uint16_t(Cell(top_, c).slotA);
    cls_ = icAnd;
    // The decoder merges the FROM one row below what the cells right of the step line
    // let down from its cursor (the line itself is drawn only then); a line that runs
    // further down says so in a layout record.
    const int natural = DecoderBranchRow(from, col_, c);
    if (row_ > natural) Add(icLayout, ekLayoutEnd).operands[0] = uint16_t(row_ - natural);
  } else if (c == 0 && row_ > boxReach_ && row_ <= boxBottom_) {
    // A new chain beside the box: the layout record moves the decoder's cursor there.
    Add(icLayout, ekLayout).operands[0] = uint16_t(boxBottom_ - row_ + 1);
    cls_ = icOrg;
  } else if (c == 0) {
    cls_ = icLd;
    // A branch that ends in a box input opens an extra input block.
    for (int q = c; q < width_; ++q) {
      const NodeCell& cell = Cell(row_, q);
      if (IsBox(cell)) {
        boxInputBranch_ = BranchEnd(row_, q);
        break;
      }
      if (cell.links & lkUp && q > 0) break;
    }
    if (routeCol_ >= 0 && row_ == routeFrom_) boxInputBranch_ = true;
  } else {
    int index = -1;
    for (int t = trCount_ - 1; t >= 0; --t)
      if (trCol_[t] == c) {
        index = t;
        break;
      }
    if (index < 0) index = 0;
    int natural = DecoderBranchRow(from, col_, c);
    // A branch beside a box below its inputs: the decoder would open it below the box,
    // so a layout record first takes its cursor back to the row the box was reached at.
    if (row_ < natural && row_ > boxReach_ && row_ <= boxBottom_ && boxCol_ > c) {
      Add(icLayout, ekLayout).operands[0] = uint16_t(boxBottom_ - boxReach_ + 1);
      natural = DecoderBranchRow(boxReach_, boxCol_, c);
    }
    WalkRecord& w = list_.records[list_.count < kMaxWalkRecords ? list_.count : kMaxWalkRecords - 1];
    Add(icLd, ekTr).operands[0] = uint16_t(index);
    w.startRow = int8_t(branchStartRow_);
    w.branchRow = int8_t(row_ - top_);
    cls_ = icAnd;
    // A branch drawn lower than the decoder would open it: the line runs on down.
    if (row_ > natural) Add(icLayout, ekLayoutEnd).operands[0] = uint16_t(row_ - natural);
  }
  col_ = c;
  return true;
}

int Walker::Run() {
  width_ = (rows_[top_].rowFlags & rfWide) ? kColumns : kNarrowColumns;
  for (int r = top_; r <= bottom_; ++r) rows_[r].textFlags &= 0x0F;
  list_.count = 0;
  row_ = top_;
  col_ = 0;
  cls_ = icOrg;
  // A routed input chain that reached its line goes on at the box input it feeds.
  const auto routeUp = [this] {
    if (routeCol_ < 0 || row_ != routeFrom_ || col_ != routeCol_) return;
    row_ = routeTo_;
    col_ = routeCol_ + 1;
    routeCol_ = -1;
  };
  for (int guard = 0; guard < 4096; ++guard) {
    routeUp();
    // Step 1: the cell at the cursor.
    if (col_ < width_) {
      const NodeCell& cell = Cell(row_, col_);
      walked_[row_][col_] = true;
      if (!IsBox(cell)) {
        EmitCell(cell, row_, col_);
        ++col_;
      } else if (IsCompareCell(cell) && BoxColumn(cell) == 0) {
        DecodedInstr& d = Add(icFunction, cell.kind);
        d.compareCode = CompareCodeOf(cls_, cell.kind);
        d.flags |= dfCompare;
        if (cell.flags & cfDouble) d.flags |= dfDouble;
        const NodeCell& mid = Cell(row_, col_ + 1);
        d.operands[0] = uint16_t(mid.slotA);
        d.operands[1] = uint16_t(mid.slotB);
        if (mid.attrs & saAConst) d.constFlags |= 1;
        if (mid.attrs & saBConst) d.constFlags |= 2;
        if (cell.flags & cfDouble) {
          d.highWords[0] = uint16_t(Cell(row_, col_).slotA);
          d.highWords[1] = uint16_t(Cell(row_, col_).slotB);
        }
        list_.records[list_.count - 1].branchRow = int8_t(row_ - top_);
        list_.records[list_.count - 1].boxInput = boxInputBranch_;
        cls_ = icAnd;
        col_ += 3;
      }
    }
    routeUp();
    // Step 2: a branch ending here joins the row above.
    // (A branch may also join in the coil column, where the decoder draws an OR whose upper
    // path reached it; the coil itself then stands in the upper row.)
    if (col_ >= 1 && col_ <= width_ - 1 && BranchEnd(row_, col_) && !IsBox(Cell(row_, col_)) &&
        !IsCoilKind(Cell(row_, col_).kind)) {
      DecodedInstr& d = Add(icOrLd, 0);
      d.operands[0] = uint16_t(row_ - top_);
      d.operands[1] = uint16_t(col_);
    }
    // Step 3: scan down the column.
    for (;;) {
      const NodeCell& cell = Cell(row_, col_);
      if (col_ < width_ && IsBox(cell) && !IsCompareCell(cell)) {
        if (IsStepNode(cell)) {
          // FROM stacks are joined on their second column, TO stacks on their first.
          const int link = cell.kind == skFrom ? col_ + 1 : col_;
          if (!(Cell(row_, link).links & lkBoxUp)) {
            for (int r = row_;; ++r) {
              const NodeCell& box = Cell(r, col_);
              walked_[r][col_] = true;
              DecodedInstr& d = Add(icFunction, box.kind);
              d.flags |= dfSpecial;
              d.operands[0] = uint16_t(Cell(r, col_ + 1).slotA);
              if (IsStpKind(box.kind))
                d.kind = InRange(d.operands[0], kStepOperand, kStepS19) ? skStp : skStpOther;
              if (!(Cell(r, link).links & lkBoxDown)) break;
            }
            // Chains that hang from the step line below the STP branch from a TR point.
            bool stepBranch = false;
            for (int r = row_ + 1; r <= bottom_; ++r) stepBranch = stepBranch || StepLineBranch(r);
            if (IsStpKind(cell.kind) && stepBranch && trCount_ < kMaxTrPoints) {
              trCol_[trCount_] = 1;
              Add(icOut, ekTr).operands[0] = uint16_t(trCount_++);
              list_.records[list_.count - 1].stepTr = true;
            }
          }
          cls_ = icAnd;
          // A TO stack and STPEND end their row (STPEND ends its network); the other
          // step boxes go on to the right.
          col_ = (cell.kind == skTo || cell.kind == skStpEnd) ? width_ : col_ + 2;
          // A branch may leave right after the box, as after any element.
          if (col_ < width_ && SplitPoint(row_, col_) && trCount_ < kMaxTrPoints) {
            trCol_[trCount_] = col_;
            Add(icOut, ekTr).operands[0] = uint16_t(trCount_++);
          }
          break;
        }
        const bool special = (cell.flags & cfSpecial) != 0;
        const BoxShape shape = GetBoxShape(special, cell.kind);
        const int boxRow = BoxRow(cell);
        const bool lastInput = boxRow >= std::max(shape.inputs, 1) - 1;
        if (lastInput && boxRow == std::max(shape.inputs, 1) - 1) EmitBox(row_, col_);
        if (cell.flags & cfLastRow) {
          fromBoxEnd_ = true;
          col_ = width_;
          continue;
        }
        if (BranchEnd(row_ + 1, col_)) {
          if (!StartNextBranch(true)) return stuck_ ? teLinks : 0;
          break;
        }
        ++row_;
        continue;
      }
      if (col_ < width_ && (cell.links & lkDown)) {
        if (BranchEnd(row_ + 1, col_)) {
          if (!StartNextBranch(true)) return stuck_ ? teLinks : 0;
          break;
        }
        ++row_;
        continue;
      }
      if (col_ >= width_) {
        if (!StartNextBranch(false)) return 0;
        break;
      }
      // Climb to the top of the join and go on along that row.
      while (row_ > top_ && (Cell(row_, col_).links & lkUp)) --row_;
      if (col_ >= 1 && SplitPoint(row_, col_) && trCount_ < kMaxTrPoints) {
        trCol_[trCount_] = col_;
        Add(icOut, ekTr).operands[0] = uint16_t(trCount_++);
      }
      cls_ = icAnd;
      break;
    }
  }
  return teLinks;
}

}  // namespace

int WalkNetwork(RowBuffer& rows, int top, int bottom, WalkList& list) {
  Walker walker(rows, top, bottom, list);
  return walker.Run();
}

}  // namespace quillcore
