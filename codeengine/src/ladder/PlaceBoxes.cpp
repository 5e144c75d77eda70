// Placement of function, special and step boxes, with the routing of box inputs.
#include <algorithm>
#include <cstring>

#include "frame/Buffers.h"
#include "frame/EngineParams.h"
#include "frame/TranslationErrors.h"
#include "instr/Predicates.h"
#include "ladder/NodeGrid.h"
#include "ladder/Placement.h"
#include "tables/Tables.h"

namespace quillcore {

namespace {

// Code position of the operand shown at display position j.
int CodeIndex(int number, int j) {
  const OrderRow* row = GetOrderRow(false, number);
  // Without an order row, past the sixth position or at a negative entry, display order and code
  // order are the same.
  if (row == nullptr || j >= 6 || (*row)[size_t(j)] < 0) return j;
  return (*row)[size_t(j)];
}

// Operand attribute bits of one slot; slotA selects the high pair of bits.
uint8_t SlotAttrs(bool slotA, bool present, bool omitted, bool wideType, bool constant) {
  // The bits are built for slot B and shifted left once for slot A, so each slot A bit must sit
  // directly above its slot B partner.
  uint8_t bits = 0;
  if (present) bits |= saBPresent;
  if (omitted) bits |= saBOmitted;
  if (wideType) bits |= saBWide;
  if (constant) bits |= saBConst;
  return slotA ? uint8_t(bits << 1) : bits;
}

void PutSlot(NodeCell& cell, bool slotA, uint16_t value) {
  if (slotA)
    cell.slotA = int16_t(value);
  else
    cell.slotB = int16_t(value);
}

}  // namespace

// All checks come before the first write, so a refused box leaves the grid as it was. The bottom
// row of the buffer is kept free: a box may reach row kMaxRows - 2 at most. Mode 3 lets a box
// replace line cells but not elements or other boxes.
int Placer::WriteBox(const DecodedInstr& d, int top, int left, int rows, int width) {
  if (top < 0 || top + rows > kMaxRows - 1) return teRows;
  if (left < 0 || left + width > kColumns) return teBoxColumn;
  if (ChkCellRegion(rows_, 3, top, left, top + rows - 1, left + width - 1) != 0) return teOccupied;
  const bool special = IsSpecial(d);
  const BoxShape shape = GetBoxShape(special, d.kind);
  const bool endMark = HasEndMark(special, d.kind);
  uint8_t base = cfBox;
  if (special) base |= cfSpecial;
  if (d.flags & dfDouble) base |= cfDouble;
  if (d.flags & dfPulse) base |= cfPulse;
  for (int r = 0; r < rows; ++r) {
    const bool last = r == rows - 1;
    for (int c = 0; c < width; ++c) {
      NodeCell& cell = At(top + r, left + c);
      // Clearing the cell also drops its links. Links that belong to the box must therefore be set
      // after this call, as StackStepBoxes does.
      cell = NodeCell{};
      cell.flags = base;
      cell.flags |= last ? cfLastRow : cfMore;
      if (last && endMark) cell.flags |= cfEndMark;
      // A box with no inputs still gets one port at its left edge, so that the line reaching it
      // has a place to end.
      if (c == 0 && r < std::max(shape.inputs, 1)) cell.flags |= cfPort;
      if (c == width - 1 && r < shape.outputs) cell.flags |= cfPort;
      // Row 1, column 2 gives 0x21. Bit 7 is outside what BoxRow and BoxColumn read, and some
      // callers set it afterwards as a separate mark.
      cell.boxPos = uint8_t(r | (c << 4));
      cell.kind = d.kind;
    }
    rows_[top + r].rowFlags |= rfBox;
    if (last && endMark) rows_[top + r].rowFlags |= rfBoxEnd;
  }
  SetAddress(top, left + 1);
  return 0;
}

// Operands of a general function box: operand 0 in row 0, operand k in row (k + 1) / 2,
// slot B for odd k and slot A for even k, all in column 1; high words in column 0.
void Placer::WriteOperands(const DecodedInstr& d, int top, int left) {
  const bool d32 = (d.flags & dfDouble) != 0;
  const int count = std::min(GetOperandCount(false, d.kind), kOperands);
  for (int k = 0; k < count; ++k) {
    // Operand 3 goes to row 2 in slot B, and operand 4 to row 2 in slot A.
    const int row = k == 0 ? 0 : (k + 1) / 2;
    const bool slotA = k == 0 || k % 2 == 0;
    // Values and flag bits are indexed by the display position k, but the operand's kind and its
    // two-word test are looked up by the code position. Mixing the two gives wrong marks for
    // functions whose order row moves operands.
    const int code = CodeIndex(d.kind, k);
    const int kind = GetOperandKind(false, d.kind, code);
    const bool omitted = (d.omitFlags >> k) & 1;
    const bool constFlag = (d.constFlags >> k) & 1;
    const uint16_t value = d.operands[k];
    const bool constType147 = k == 0 && kind == 147 && constFlag;
    // Z-WR's first operand keeps its constant flag in the type mark, where the compiler
    // reads it: a register there has no mark.
    const bool flagInTypeMark = k == 0 && d.kind == fnZWrite;
    // Kinds 0 to 80 carry the type mark. A constant first operand of kind 147 carries it too, in
    // place of the constant mark that the next expression withholds from it.
    const bool lowType = flagInTypeMark ? constFlag : (kind >= 0 && kind <= 80) || constType147;
    // The constant mark does not depend on the flag alone: kinds 81 to 120 get it regardless, and
    // kinds 0 to 40 get it when the operand is not omitted and its value passes IsSmallConstant.
    const bool shown =
        !constType147 && (constFlag || (kind >= 81 && kind <= 120) ||
                          (!omitted && kind >= 0 && kind <= 40 && IsSmallConstant(kind, value)));
    NodeCell& cell = At(top + row, left + 1);
    PutSlot(cell, slotA, value);
    cell.attrs |= SlotAttrs(slotA, true, omitted, lowType, shown);
    // The high word uses the same slot as its low word, one cell to the left.
    if (k < kHighWords && IsTwoWordOperand(false, d32, d.kind, code)) {
      NodeCell& high = At(top + row, left);
      PutSlot(high, slotA, d.highWords[k]);
      high.attrs |= SlotAttrs(slotA, false, false, true, false);
    }
  }
}

int Placer::LineToBoxColumn(bool edgeTest) {
  if (cur_.col > 18) return teBoxColumn;
  // WidenCheck runs before the box column is asked for, so that the line is drawn to the column
  // that holds afterwards.
  WidenCheck(4);
  HLine(cur_.row, cur_.col, BoxStartColumn());
  cur_.col = BoxStartColumn();
  const NodeCell& cell = At(cur_);
  // A line leaving the target cell downward is refused for either caller. With edgeTest a line
  // from above is refused as well; without it, a box there that continues below is. Those two
  // tests do not apply in row 0.
  if (cell.links & lkDown) return teBoxEdge;
  if (edgeTest && (cell.links & lkUp) && cur_.row > 0) return teBoxEdge;
  if (!edgeTest && IsBox(cell) && (cell.flags & cfMore) && cur_.row > 0) return teBoxEdge;
  return 0;
}

// Brings the input chain that has just ended to a box: across and up to the expected
// input row when it ended lower, then along its row to the box column.
int Placer::RouteInputs(bool skipFirstStep, int inputs, int outputs, bool forBox) {
  const bool single = inputs <= 1;
  // The detour is needed only when a box has several inputs and the chain ended below the expected
  // input row. A chain that ended on or above that row simply runs on along its own row.
  if (!skipFirstStep && !single && cur_.row != inputRow_ && cur_.row > inputRow_) {
    int col = inputColumn_ + (wide_ ? 11 : 0);
    // In the narrow layout the upward line may find its column already passed by the chain or
    // taken by a vertical line. The grid is then widened and the line moves 11 columns right, for
    // example from 7 to 18.
    if (!wide_ && (col < cur_.col || (col < kColumns && HasVerticalLink(At(cur_.row, col))))) {
      Widen();
      col = inputColumn_ + 11;
    }
    if (col >= kColumns) return teBoxColumn;
    HLine(cur_.row, cur_.col, col);
    // The whole way up is checked before VLine draws. In each row crossed, the cell to the left
    // must not be a box, an element or a gap, and below the input row no other line may already
    // come up in this column.
    for (int r = inputRow_; r < cur_.row; ++r) {
      const NodeCell& cell = At(r, col);
      const NodeCell& left = At(r, col - 1);
      if ((r > inputRow_ && (cell.links & lkUp)) || IsBox(left) || IsPlainElement(left) || Gap(r, col - 1))
        return teInputPath;
    }
    if (int e = VLine(col, inputRow_, cur_.row)) return e;
    cur_ = {inputRow_, col};
  }
  if (outAnchor_.col != 0)
    if (int e = BranchFromOutputAnchor()) return e;
  // Remembers where the line to a single-input box began, so that a later output can branch from
  // there. This must precede LineToBoxColumn, which moves cur_ to the box.
  if (forBox && single && (gEngineParams.newCoding || outputs == 0)) outAnchor_ = cur_;
  return LineToBoxColumn(false);
}

int Placer::RouteBoxInput(PairEntry p) {
  // The first input has no expected row yet, so it skips the detour. The row it ends on then fixes
  // the next one: a first chain in row 0 makes row 1 the expected row of the second.
  const bool first = p.code == pcBoxInputFirst;
  if (int e = RouteInputs(first, 2, 0, false)) return e;
  inputRow_ = cur_.row + 1;
  inputColumn_ = p.column;
  return 0;
}

int Placer::PlaceFunctionBox(const DecodedInstr& d) {
  const BoxShape shape = GetBoxShape(false, d.kind);
  if (int e = RouteInputs(false, shape.inputs, shape.outputs, true)) return e;
  // cur_ stands at the last input here, so the top is counted back from it: with three inputs and
  // the last in row 2, the box starts in row 0.
  const int top = cur_.row - (std::max(shape.inputs, 1) - 1);
  if (top < 0) return teInputPath;
  if (top + shape.rows > kMaxRows - 1) return teRows;
  if (int e = WriteBox(d, top, cur_.col, shape.rows, 3)) return e;
  if (d.kind == fnToAsc) {
    // Six character words in slot A then slot B of row 0; operand 1 below.
    for (int i = 0; i < kHighWords; ++i) {
      // Word 4 lands in column 1, slot B.
      NodeCell& cell = At(top, cur_.col + i % 3);
      PutSlot(cell, i < 3, d.highWords[i]);
    }
    NodeCell& op = At(top + 1, cur_.col + 1);
    op.slotB = int16_t(d.operands[1]);
    op.attrs |= SlotAttrs(false, true, false, true, false);
    for (int c = 0; c < 3; ++c) At(top + 1, cur_.col + c).attrs |= saAWide;
  } else if (d.kind == fnBreak) {
    // The break number (its vector slot) stays in the first cell, where callers set it.
    At(top, cur_.col).slotB = int16_t(d.operands[6]);
  } else {
    WriteOperands(d, top, cur_.col);
  }
  // What follows continues from the right edge of the box's top row, not from the row of its last
  // input.
  boxAnchor_ = {top, cur_.col};
  cur_ = {top, cur_.col + 3};
  return 0;
}

int Placer::PlaceCompareBox(const DecodedInstr& d) {
  // A compare box stands in for a contact, so its form decides how it joins the logic: at the left
  // rail, as a new block, in series, or as a parallel branch that Join closes once the box is
  // drawn.
  const uint8_t form = CompareForm(d);
  if (form == icOrg) {
    cur_.col = 0;
    blockStart_[depth_] = cur_;
  } else if (form == icLd) {
    if (int e = OpenBlockFromPair(NextPair())) return e;
    blockStart_[depth_] = cur_;
    if (cur_.col > 18) return teContactColumn;
  } else if (form == icAnd) {
    if (outAnchor_.col != 0)
      if (int e = BranchFromOutputAnchor()) return e;
    // A box at column 18 takes columns 18 to 20.
    if (cur_.col > 18) return teContactColumn;
  } else {
    if (int e = OpenParallelBranch()) return e;
    if (cur_.col > 18) return teContactColumn;
  }
  if (int e = WriteBox(d, cur_.row, cur_.col, 1, 3)) return e;
  const int kinds[2] = {GetOperandKind(false, d.kind, 0), GetOperandKind(false, d.kind, 1)};
  const bool d32 = (d.flags & dfDouble) != 0;
  for (int k = 0; k < 2; ++k) {
    const bool slotA = k == 0;
    const bool constFlag = (d.constFlags >> k) & 1;
    NodeCell& cell = At(cur_.row, cur_.col + 1);
    PutSlot(cell, slotA, d.operands[k]);
    cell.attrs |= SlotAttrs(slotA, true, (d.omitFlags >> k) & 1, kinds[k] <= 80, constFlag);
    // The high words go to the left cell, operand 0 in slot A and operand 1 in slot B, as with the
    // low words in the middle cell.
    if (d32) {
      NodeCell& high = At(cur_.row, cur_.col);
      PutSlot(high, slotA, d.highWords[k]);
      high.attrs |= SlotAttrs(slotA, false, false, true, false);
    }
  }
  cur_.col += 3;
  WidenCheck(1);
  return form == icOr ? Join() : 0;
}

// MC, SKP, JMP, CALL: output boxes at the box column.
int Placer::PlaceOutputBox(const DecodedInstr& d, bool labelStyle) {
  // A nonzero anchor column means that an earlier output left a point to branch from. The anchor
  // is then set again before the line is drawn, so that the next output branches ahead of this box
  // and not behind it.
  if (outAnchor_.col != 0)
    if (int e = BranchFromOutputAnchor()) return e;
  outAnchor_ = cur_;
  if (cur_.col > 18) return teBoxColumn;
  WidenCheck(4);
  HLine(cur_.row, cur_.col, BoxStartColumn());
  cur_.col = BoxStartColumn();
  // Tested before WriteBox, which would erase the link.
  if (At(cur_).links & lkDown) return teBoxEdge;
  if (int e = WriteBox(d, cur_.row, cur_.col, 1, 3)) return e;
  if (labelStyle) {
    // Each cell holds two characters, the first in the high byte: 'A' and 'B' give 0x4142.
    // GetLabelNodeText reads them back in this order.
    for (int c = 0; c < 3; ++c)
      At(cur_.row, cur_.col + c).slotA = int16_t((d.operands[2 * c] << 8) | d.operands[2 * c + 1]);
    At(cur_.row, cur_.col).slotB = int16_t(d.operands[6]);
    At(cur_.row, cur_.col + 1).attrs |= saAPresent;
  } else {
    WriteOperands(d, cur_.row, cur_.col);
  }
  cur_.col += 3;
  return 0;
}

// Boxes that stand at the left of their row: MCE, SKPE, RTS, RTI, FOR, NEXT, LBL, TXTDF.
int Placer::PlaceLeftBox(const DecodedInstr& d) {
  // Labels and text definitions go to column 0 wherever the chain stands; the other boxes are
  // written at the current column.
  if (d.kind == fnLbl || d.kind == fnTextDef) cur_.col = 0;
  if (int e = WriteBox(d, cur_.row, cur_.col, 1, 3)) return e;
  NetNodeRow& row = rows_[cur_.row];
  if (d.kind == fnLbl) {
    for (int c = 0; c < 3; ++c)
      At(cur_.row, c).slotA = int16_t((d.operands[2 * c] << 8) | d.operands[2 * c + 1]);
    At(cur_.row, 1).attrs |= saAPresent;
  } else if (d.kind == fnTextDef) {
    row.textWords = net_.text.words;
    std::memcpy(row.text, net_.text.bytes, size_t(2 * net_.text.words));
    // The flags are derived from the row's own text, so the word count and the bytes must be in
    // place first.
    row.textFlags |= TextDefinitionFlags(row);
  } else {
    WriteOperands(d, cur_.row, cur_.col);
  }
  cur_.col += 3;
  return 0;
}

// Timers, SET, RST and END.
int Placer::PlaceSpecialOutput(const DecodedInstr& d) {
  if (outAnchor_.col != 0)
    if (int e = BranchFromOutputAnchor()) return e;
  outAnchor_ = cur_;
  // Passing true also refuses a target cell with a line from above, which function boxes accept.
  if (int e = LineToBoxColumn(true)) return e;
  boxAnchor_ = cur_;
  if (cur_.row > 15) return 0;
  if (int e = WriteBox(d, cur_.row, cur_.col, 1, 3)) return e;
  NodeCell& cell = At(cur_.row, cur_.col + 1);
  const bool constFlag = d.constFlags & 1;
  if (IsTimerKind(d.kind)) {
    cell.slotB = int16_t(d.operands[1]);
    cell.slotA = int16_t(d.operands[0]);
    cell.attrs |= SlotAttrs(true, true, false, true, constFlag) | SlotAttrs(false, true, false, true, false);
  } else if (d.kind == skSet || d.kind == skRst) {
    cell.slotA = int16_t(d.operands[0]);
    // For SET and RST a constant flag becomes the type mark, not the constant mark. Without the
    // flag, bit 7 of the box position is set instead.
    cell.attrs |= SlotAttrs(true, true, false, constFlag, false);
    if (!constFlag) cell.boxPos |= 0x80;
  }
  cur_.col += 3;
  return 0;
}

int Placer::PlaceCounter(const DecodedInstr& d) {
  if (int e = RouteInputs(false, 2, 1, true)) return e;
  // The second input ends in the lower row of the box, so a chain in row 1 puts the box at row 0.
  // The limit of 14 keeps that lower row within 15.
  const int top = cur_.row - 1;
  if (top < 0) return teInputPath;
  if (top > 14) return teRows;
  if (int e = WriteBox(d, top, cur_.col, 2, 3)) return e;
  NodeCell& cell = At(top, cur_.col + 1);
  cell.slotB = int16_t(d.operands[1]);
  cell.slotA = int16_t(d.operands[0]);
  cell.attrs |=
      SlotAttrs(true, true, false, true, d.constFlags & 1) | SlotAttrs(false, true, false, true, false);
  if (d.kind == skCounter32) {
    NodeCell& high = At(top, cur_.col);
    high.slotA = int16_t(d.highWords[0]);
    high.attrs |= saAWide;
  }
  boxAnchor_ = {top, cur_.col};
  cur_ = {top, cur_.col + 3};
  return 0;
}

// Adjusts the second cell after WriteBox has filled it. TO loses its right port and the other step
// boxes gain one, whatever the box shape gave them. STPEND has no operand and gets neither the
// present mark nor bit 7.
void Placer::WriteStepBox(const DecodedInstr& d, int row, int left) {
  NodeCell& second = At(row, left + 1);
  if (d.kind != skStpEnd) {
    second.slotA = int16_t(d.operands[0]);
    second.attrs |= saAPresent;
  }
  if (d.kind == skTo)
    second.flags &= uint8_t(~cfPort);
  else
    second.flags |= cfPort;
  if (d.kind != skStpEnd) second.boxPos |= 0x80;
}

int Placer::PlaceTo(const DecodedInstr& d) {
  WidenCheck(4);
  HLine(cur_.row, cur_.col, BoxStartColumn());
  cur_.col = BoxStartColumn();
  boxAnchor_ = cur_;
  // TO boxes are linked through their left cells, FROM boxes through their right ones.
  if (int e = StackStepBoxes(d.kind, 0)) return e;
  cur_.col += 2;
  return 0;
}

// Takes the run of following records of the same kind and advances index_ past them, so the caller
// must not place them again. cur_ stays at the first box: three records starting in row 2 fill
// rows 2 to 4, and cur_.row is still 2.
int Placer::StackStepBoxes(int kind, int linkColumn) {
  int row = cur_.row;
  for (;;) {
    if (int e = WriteBox(Current(), row, cur_.col, 1, 2)) return e;
    WriteStepBox(Current(), row, cur_.col);
    if (row > cur_.row) {
      At(row - 1, cur_.col + linkColumn).links |= lkBoxDown;
      At(row, cur_.col + linkColumn).links |= lkBoxUp;
    }
    if (index_ + 1 >= net_.count || !IsSpecialKind(net_.records[index_ + 1], kind)) return 0;
    ++index_;
    ++row;
  }
}

int Placer::PlaceStepMerge(const DecodedInstr& d) {
  ++cur_.col;
  const int col = cur_.col;
  if (col >= kColumns) return teJoinColumn;
  // Draws the step line from the current row up to row 0, checking this column and the one to its
  // left in each row. In row 0 there is nothing to draw.
  for (int r = cur_.row; r >= 1; --r) {
    if (IsPlainElement(At(r, col)) || IsBox(At(r, col)) || IsPlainElement(At(r, col - 1)) || Gap(r, col) ||
        Gap(r, col - 1))
      return teCrossing;
    At(r, col).links |= lkStepUp;
    At(r - 1, col).links |= lkStepDown;
  }
  if (index_ + 1 < net_.count) {
    const DecodedInstr& next = net_.records[index_ + 1];
    // A layout record right after the merge is used up here and moves the merge point down: with
    // operand 2, a merge in row 1 ends in row 3.
    if (next.cls == icLayout && next.kind == ekLayoutEnd) {
      ++index_;
      for (int i = 0; i < next.operands[0]; ++i) {
        if (cur_.row + 1 >= kMaxRows - 1) return teRows;
        At(cur_.row, col).links |= lkStepDown;
        ++cur_.row;
        At(cur_.row, col).links |= lkStepUp;
      }
    }
  }
  // The merge is stored as a line cell that carries the step number in slot A, so tests for boxes
  // and elements do not see it.
  NodeCell& cell = At(cur_);
  if (IsBox(cell) || IsPlainElement(cell)) return teOccupied;
  cell.kind = nkLine;
  cell.slotA = int16_t(d.operands[0]);
  cell.attrs |= saAPresent;
  SetAddress(cur_.row, cur_.col);
  ++cur_.col;
  return 0;
}

int Placer::PlaceFrom(const DecodedInstr& d) {
  const bool prevFrom = index_ > 0 && IsSpecialKind(net_.records[index_ - 1], skFrom);
  // A FROM begins a new chain: what follows it does not branch from an earlier output.
  outAnchor_.col = 0;
  // With no STP pending, a FROM after other records starts a block and needs a pair entry that
  // says where it is joined. Without one it is refused.
  if (!stpSeen_ && !prevFrom && index_ > 0) {
    const PairEntry p = NextPair();
    if ((p.code >= 1 && p.code <= 15) || p.code == pcOrLdNoRow) {
      if (p.code == pcOrLdNoRow && cur_.col > (wide_ ? 21 : 10)) return teJoinColumn;
      if (int e = OpenBlockFromPair(p)) return e;
    } else {
      return teUnpairedLd;
    }
    blockStart_[depth_] = cur_;
    if (cur_.col > 20) return teContactColumn;
  } else if (cur_.col != 0) {
    target_ = {cur_.row, 0};
    if (int e = OpenBranch()) return e;
  }
  // A FROM with the number of the pending STP is drawn as a merge line instead of a box. stpSeen_
  // is cleared on both paths, so just the first FROM after an STP can match.
  if (stpSeen_ && d.operands[0] == stepNumber_) {
    stpSeen_ = false;
    return PlaceStepMerge(d);
  }
  stpSeen_ = false;
  if (int e = StackStepBoxes(d.kind, 1)) return e;
  cur_.col += 2;
  while (cur_.row > 0 && (At(cur_.row, cur_.col - 1).links & lkBoxUp)) --cur_.row;
  return 0;
}

int Placer::PlaceBox(const DecodedInstr& d) {
  // The kind identifies an instruction only together with the special flag, so that flag is tested
  // before any kind is compared.
  if (IsSpecial(d)) {
    switch (d.kind) {
      case skTimer001:
      case skTimer01:
      case skTimer1:
      case skSet:
      case skRst:
      case skEnd:
        return PlaceSpecialOutput(d);
      case skCounter16:
      case skCounter32:
        return PlaceCounter(d);
      case skStp:
      case skStpOther:
      case skStpEnd:
        cur_.col = 0;
        // Leaves the step number for PlaceFrom to compare with. STPEND changes neither this state
        // nor the block start.
        if (d.kind != skStpEnd) {
          blockStart_[depth_] = cur_;
          stpSeen_ = true;
          stepNumber_ = d.operands[0];
        }
        if (int e = WriteBox(d, cur_.row, 0, 1, 2)) return e;
        WriteStepBox(d, cur_.row, 0);
        cur_.col = 2;
        return 0;
      case skTo:
        return PlaceTo(d);
      case skFrom:
        return PlaceFrom(d);
      default:
        return 0;
    }
  }
  // The general function box is the fallback and must stay last, because it would also accept the
  // kinds that the tests before it pick out.
  if (IsBranchBox(d.kind)) return PlaceOutputBox(d, IsJumpOrCall(d.kind));
  if (IsRowStartBox(d.kind)) return PlaceLeftBox(d);
  if (IsCompareBox(d)) return PlaceCompareBox(d);
  return PlaceFunctionBox(d);
}

}  // namespace quillcore
