#include "ladder/CodeToLadder.h"

#include <algorithm>
#include <cstring>

#include "compile/Compiler.h"
#include "decode/ScanNetwork.h"
#include "frame/EngineParams.h"
#include "frame/TranslationErrors.h"
#include "frame/Workspace.h"
#include "ladder/NodeGrid.h"
#include "ladder/Placement.h"
#include "ladder/SameDrawing.h"
#include "ladder/Validate.h"

namespace quillcore {

namespace {

// One row carrying the error: row 0 keeps its flags, loses its elements and links.
int FailRows(RowBuffer& rows, int error, int index) {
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
    case icOrLd:
      if (d.operands[1] != 0 && d.operands[1] > cur_.col) {
        if (d.operands[1] >= kColumns) return teJoinColumn;
        ExtendBranch(cur_.row, cur_.col, d.operands[1]);
        cur_.col = d.operands[1];
      }
      WidenCheck(0);
      return Join();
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

namespace {

// The index of the first element, special box or label that the compiler would write in
// other words than it was read from, or -1. Such words are read otherwise by the
// controller (an OUT TR written as a reset coil, a flow element or a block word with a
// low byte, an odd timer register, a head without its level bit), so the drawing, which
// shows the compiler's form, would not say what the code does.
int FirstForeignWords(const CodeImage& image, const DecodedNetwork& net) {
  uint16_t words[kMaxInstrWords];
  for (int i = 0; i < net.count; ++i) {
    const DecodedInstr& d = net.records[i];
    if (d.cls == icUnreadable) continue;  // refused by the validation
    if (d.cls == icFunction && !(d.flags & dfSpecial) && d.kind != fnLbl) continue;
    const int n = EmitInstruction(d, TextWords{}, words);
    const int32_t at = net.positions[i] / 2;
    if (n != d.wordCount) return i;
    // FROM's second word repeats its step for the listing; the controller does not read it.
    const int compared = (d.flags & dfSpecial) && d.kind == skFrom ? 2 : n;
    // The head word of a special box is left to the decoder: its code was checked, and
    // its flag bits take the defaults the decoder applies (hand-made code sets others).
    const int first = d.cls == icFunction && (d.flags & dfSpecial) ? 1 : 0;
    for (int k = first; k < compared; ++k)
      if (image.Word(at + k) != words[k]) return i;
  }
  return -1;
}

}  // namespace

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
    return FailRows(rows, teNetworkLength, handled);
  }
  // The last instruction read words the caller did not hand in (they read as the end
  // of the code): it is cut off, and no drawing could say what it was.
  if (end > target.image.end) {
    handled = net.count - 1;
    cells[0][0] = net.positions[handled];
    return FailRows(rows, teIncomplete, handled);
  }
  int failIndex = 0;
  PairingList pairing;
  if (int e = ValidateNetSeq(net, pairing, failIndex)) {
    cells[0][0] = net.positions[failIndex];
    handled = failIndex;
    return FailRows(rows, e, failIndex);
  }
  if (const int foreign = FirstForeignWords(target.image, net); foreign >= 0) {
    cells[0][0] = net.positions[foreign];
    handled = foreign;
    return FailRows(rows, teNoOrg, foreign);
  }
  Placer placer(net, pairing, rows, cells);
  if (int e = placer.Run(failIndex)) {
    handled = failIndex;
    return FailRows(rows, e, failIndex);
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
