#include "ladder/CodeToLadder.h"

#include <algorithm>
#include <cstring>

#include "decode/ScanNetwork.h"
#include "frame/EngineParams.h"
#include "frame/TranslationErrors.h"
#include "frame/Workspace.h"
#include "instr/Predicates.h"
#include "ladder/NodeGrid.h"
#include "ladder/Placement.h"
#include "ladder/SameDrawing.h"
#include "ladder/Validate.h"

namespace quillcore {

int FailDecode(RowBuffer& rows, int error, int index) {
  NetNodeRow& row = rows[0];
  for (NodeCell& c : row.cells) {
    c.kind = 0;
    c.flags &= uint8_t(~cfBox);
    c.links &= 0xF0;
  }
  row.rowFlags |= rfError | rfLast;
  SetRowResult(row, error, index);
  return 1;
}

namespace {

bool RowUsed(const NetNodeRow& row) {
  static const NetNodeRow kZero{};
  return std::memcmp(&row, &kZero, sizeof row) != 0;
}

// Whether an element other than OUT TR and LD TR names a TR bit.
bool NamesTrBit(const DecodedInstr& d) {
  if (d.cls == icFunction || d.cls == icLayout || d.cls == icAndLd || d.cls == icOrLd || d.kind == ekTr)
    return false;
  switch (d.kind) {
    case ekContact:
    case ekContactNot:
    case ekContactUp:
    case ekContactDown:
    case ekOut:
    case ekOutNot:
    case ekOutSet:
    case ekOutReset:
      return InRange(d.operands[0], kTrOperand, kTrOperandLast);
    default:
      return false;
  }
}

// The index of the first instruction that stands where the compiler never writes it and
// that the drawing would show doing something else than the controller does, or -1:
// - a coil directly after a box (layout records aside). The compiler writes a box's
//   output lines after a load of its result bits and lets a line go on past a box
//   through a TR pair; the controller reads a coil right after a box as one of its
//   output lines, left alone when the box did not run, while the drawing would show it
//   on the box's input line. The step boxes pass their power on to what follows them,
//   and a compare box is a contact.
// - an ORG that goes on with the network (after a layout record) before any box. The
//   compiler starts a chain at the rail that way only beside or below a box; elsewhere
//   the controller simply loads a new power, while the drawing would join the chain to
//   the rows above it.
// - a contact or coil of a TR bit other than OUT TR and LD TR: the TR bits are the
//   compiler's scratch, which a compile writes over.
int FirstForeignSequence(const DecodedNetwork& net) {
  bool afterBox = false, boxSeen = false;
  for (int i = 0; i < net.count; ++i) {
    const DecodedInstr& d = net.records[i];
    if (d.cls == icLayout) continue;
    if (afterBox && d.cls == icOut) return i;
    if (i > 0 && d.cls == icOrg && !boxSeen) return i;
    if (NamesTrBit(d)) return i;
    afterBox = d.cls == icFunction && !(d.flags & dfCompare) && !((d.flags & dfSpecial) && d.kind >= skStp);
    boxSeen = boxSeen || afterBox;
  }
  return -1;
}

}  // namespace

int Placer::PlaceInstruction(const DecodedInstr& d) {
  switch (d.cls) {
    case icOrg:
    case icAnd:
    case icOr:
      return PlaceContact(d);
    case icLd:
      if (d.kind == ekTr) return PlaceLdTr(d);
      if (IsLdFo(d)) {
        const int n = FoNumber(d);
        cur_ = {boxAnchor_.row + n, boxAnchor_.col + 3};
        foPending_ = true;
        return 0;
      }
      return PlaceContact(d);
    case icOut:
      if (d.kind == ekTr) return PlaceOutTr(d);
      return PlaceCoil(d);
    case icAndLd:
      if (depth_ > 0) --depth_;
      return 0;
    case icOrLd: {
      const int joinAt = OrLdJoinColumn(d.operands[1]);
      if (joinAt > cur_.col) {
        if (joinAt >= kColumns) return teJoinColumn;
        ExtendBranch(cur_.row, cur_.col, joinAt);
        cur_.col = joinAt;
      }
      WidenCheck(0);
      return Join();
    }
    case icLayout:
      return PlaceLayout(d);
    case icFunction:
      return PlaceBox(d);
    default:
      return teNoOrg;
  }
}

int Placer::Run(int& failIndex) {
  for (index_ = 0; index_ < net_.count; ++index_) {
    failIndex = index_;
    if (int e = PlaceInstruction(net_.records[index_])) return e;
    if (outOfGrid_) return teRows;
  }
  return 0;
}

int CodeTranNet(Workspace& ws, int32_t start, int32_t& end, int32_t& handled) {
  return CodeTranNet(DecodeTarget{ws.image, ws.network, ws.rows, ws.cells}, start, end, handled);
}

int CodeTranNet(const DecodeTarget& target, int32_t start, int32_t& end, int32_t& handled) {
  RowBuffer& rows = target.rows;
  const DecodedNetwork& net = target.network;
  CellAddrTable& cells = target.cells;
  std::memset(rows.data(), 0, sizeof rows);
  std::fill(&cells[0][0], &cells[0][0] + kMaxRows * kColumns, -1);
  rows[0].rowFlags = rfFirst;
  handled = 0;
  end = start;
  if (ScanNetwork(target.image, start, end, target.network) < 0 || net.count == 0) {
    rows[0].rowFlags = 0;
    return 0;
  }
  handled = net.count;

  const int32_t limit = OsFrom400() ? 256 : 128;
  if (end - start > limit) {
    handled = net.count - 1;
    return FailDecode(rows, teNetworkLength, handled);
  }
  // The last instruction read words the caller did not hand in (they read as the end
  // of the code): it is cut off, and no drawing could say what it was.
  if (end > target.image.end) {
    handled = net.count - 1;
    cells[0][0] = net.positions[handled];
    return FailDecode(rows, teIncomplete, handled);
  }
  int failIndex = 0;
  PairingList pairing;
  if (int e = ValidateNetSeq(net, pairing, failIndex)) {
    cells[0][0] = net.positions[failIndex];
    handled = failIndex;
    return FailDecode(rows, e, failIndex);
  }
  if (const int foreign = FirstForeignSequence(net); foreign >= 0) {
    cells[0][0] = net.positions[foreign];
    handled = foreign;
    return FailDecode(rows, teWrittenOtherwise, foreign);
  }
  Placer placer(net, pairing, rows, cells);
  if (int e = placer.Run(failIndex)) {
    handled = failIndex;
    return FailDecode(rows, e, failIndex);
  }
  int last = kNetRows - 1;
  while (last > 0 && !RowUsed(rows[last])) --last;
  rows[last].rowFlags |= rfLast;
  if (placer.Wide())
    for (int r = 0; r <= last; ++r) rows[r].rowFlags |= rfWide;
  // A row that only lets lines pass was drawn so because the code says where its
  // branches stand: a compile must give it back, not leave it out.
  for (int r = 0; r <= last; ++r)
    if (IsPassingRow(rows[r])) rows[r].layoutMarks |= rmDrawnPassing;
  return last + 1;
}

}  // namespace quillcore
