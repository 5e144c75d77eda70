/*
 * Draws the instruction words of one network as ladder rows. CodeTranNet clears the target, scans
 * the words into decoded records and validates their sequence, which also yields the pairing list
 * the Placer takes. The Placer then handles the records in code order, moving a cursor over the
 * grid. An error in any of these later steps goes through FailDecode, which leaves a single error
 * row.
 */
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

// Only row 0 is rewritten. Rows below keep what was already drawn, so callers must go by the
// returned count of 1.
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

// Compares all bytes, so a single flag or link makes a row used. This relies on the rows being
// zeroed before drawing.
bool RowUsed(const NetNodeRow& row) {
  static const NetNodeRow kZero{};
  return std::memcmp(&row, &kZero, sizeof row) != 0;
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
        // Draws nothing: the cursor moves to the box's output row n, just right of its three
        // cells. With the anchor at column 18, FO 1 continues one row down at column 21.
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
      // A branch shorter than its recorded join column is first lengthened with a line, so from
      // column 3 with a join at 5 the cursor moves to 5 before Join.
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
    // Set before placing, so that on an error it names the instruction at fault.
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
  // Zero is a valid position, so unused cells hold -1.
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
  // Counts words, not instructions: 128 still passes under the lower limit, 129 fails.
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
  Placer placer(net, pairing, rows, cells);
  if (int e = placer.Run(failIndex)) {
    handled = failIndex;
    return FailDecode(rows, e, failIndex);
  }
  int last = kNetRows - 1;
  while (last > 0 && !RowUsed(rows[last])) --last;
  // Flags are added only after the search for the last row, since a flag alone would make a row
  // count as used.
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
