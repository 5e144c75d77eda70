#include "ladder/CodeToLadder.h"

#include <algorithm>
#include <cstring>

#include "decode/ScanNetwork.h"
#include "frame/Buffers.h"
#include "frame/EngineParams.h"
#include "frame/TranslationErrors.h"
#include "ladder/NodeGrid.h"
#include "ladder/Placement.h"
#include "ladder/Validate.h"

namespace quillcore {

namespace {

// One row carrying the error: row 0 keeps its flags, loses its elements and links.
int FailRows(int error, int index) {
  NetNodeRow& row = gRows[0];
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
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&row);
  return std::any_of(bytes, bytes + sizeof row, [](uint8_t b) { return b != 0; });
}

}  // namespace

int Placer::PlaceInstruction(const DecodedInstr& d) {
  switch (d.cls) {
    case icOrg: case icAnd: case icOr: return PlaceContact(d);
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
    case icLayout: return PlaceLayout(d);
    case icFunction: return PlaceBox(d);
    default: return teNoOrg;
  }
}

int Placer::Run(int& failIndex) {
  for (index_ = 0; index_ < gDecodedCount; ++index_) {
    failIndex = index_;
    if (int e = PlaceInstruction(gDecoded[index_])) return e;
    if (outOfGrid_) return teRows;
  }
  return 0;
}

int CodeTranNet(int32_t start, int32_t& end, int32_t& handled) {
  std::memset(gRows, 0, sizeof gRows);
  std::fill(&gCellAddr[0][0], &gCellAddr[0][0] + kMaxRows * kColumns, -1);
  gRows[0].rowFlags = rfFirst;
  handled = 0;
  end = start;
  if (ScanNetwork(start, end) < 0 || gDecodedCount == 0) {
    gRows[0].rowFlags = 0;
    return 0;
  }
  handled = gDecodedCount;

  const int32_t limit = OsFrom400() ? 256 : 128;
  if (end - start > limit) {
    handled = gDecodedCount - 1;
    return FailRows(teNetworkLength, handled);
  }
  int failIndex = 0;
  if (int e = ValidateNetSeq(failIndex)) {
    gCellAddr[0][0] = gPositions[failIndex];
    handled = failIndex;
    return FailRows(e, failIndex);
  }
  static Placer placer;
  placer = Placer{};
  if (int e = placer.Run(failIndex)) {
    handled = failIndex;
    return FailRows(e, failIndex);
  }
  int last = 0;
  for (int r = 0; r < kNetRows; ++r)
    if (RowUsed(gRows[r])) last = r;
  gRows[last].rowFlags |= rfLast;
  if (placer.Wide())
    for (int r = 0; r <= last; ++r) gRows[r].rowFlags |= rfWide;
  return last + 1;
}

}  // namespace quillcore
