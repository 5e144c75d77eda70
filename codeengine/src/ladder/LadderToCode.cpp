// Ladder to code: the driver over the networks of a row buffer and the compile of
// one network (drawing checks, walk, improvement passes, nesting check, encoding).
#include "ladder/LadderToCode.h"

#include <algorithm>
#include <cstring>

#include "compile/Compiler.h"
#include "frame/Buffers.h"
#include "frame/EngineParams.h"
#include "frame/TranslationErrors.h"
#include "ladder/DrawingChecks.h"
#include "frame/Workspace.h"
#include "ladder/NodeGrid.h"
#include "ladder/Walker.h"
#include "tables/Tables.h"

namespace quillcore {

namespace {

constexpr int kMaxNesting = 15;

// The rows of the network that starts at `first`: down to the first row that nothing
// continues from.
int LastRowOf(const RowBuffer& rows, int first, int endRow) {
  int r = first;
  while (r + 1 < endRow) {
    bool continues = false;
    for (int c = 0; c < kColumns && !continues; ++c) {
      const NodeCell& cell = rows[r].cells[c];
      if (c >= 1 && (cell.links & (lkDown | lkStepDown | lkBoxDown))) continues = true;
      if (IsBox(cell) && (cell.flags & cfMore)) continues = true;
    }
    if (!continues) break;
    ++r;
  }
  return r;
}

int CheckNesting(const WalkList& l) {
  int depth = 0;
  for (int i = 0; i < l.count; ++i) {
    const WalkRecord& w = l.records[i];
    if (w.dropped) continue;
    const DecodedInstr& d = w.instr;
    if (d.cls == icLd && d.kind != ekFo && !(d.flags & dfLdBeforeOut)) {
      if (++depth > kMaxNesting) return teNesting;
    } else if (d.cls == icOrLd) {
      --depth;
    } else if (d.cls == icFunction || (d.cls == icOut && d.kind != ekTr)) {
      depth = 0;
    }
  }
  return 0;
}

// Compiles rows top..bottom into ws.emitted from word `words` on; words receives the
// word count after them. 0 or an error code.
int CompileNetwork(Workspace& ws, int top, int bottom, int32_t& words) {
  RowBuffer& rows = ws.rows;
  if (int e = CheckDrawing(rows, top, bottom)) return e;
  if (int e = CheckSteps(rows, top, bottom)) return e;
  WalkList walk;
  if (int e = WalkNetwork(rows, top, bottom, walk)) return e;
  ImproveRecords(walk, (rows[top].rowFlags & rfWide) != 0);
  if (int e = CheckNesting(walk)) return e;
  // Records go to the compiler in runs that end at a text definition, each of which
  // writes the text of its own row.
  DecodedInstr records[kMaxWalkRecords];
  int n = 0;
  const auto flush = [&](int row) {
    const NetNodeRow& r = rows[top + std::clamp(row, 0, bottom - top)];
    const TextWords text{r.text, std::clamp(r.textWords, 0, kTextWordsMax)};
    int32_t end = words;
    const int e = EmitInstructions(records, n, words, &end, ws.emitted, text);
    words = end;
    n = 0;
    return e;
  };
  for (int i = 0; i < walk.count; ++i) {
    const WalkRecord& w = walk.records[i];
    if (w.dropped) continue;
    records[n++] = w.instr;
    if (IsFunction(w.instr, fnTextDef))
      if (int e = flush(w.row)) return e;
  }
  if (n > 0)
    if (int e = flush(0)) return e;
  return 0;
}

}  // namespace

int NodeTranNets(Workspace& ws, int firstRow, int endRow) {
  RowBuffer& rows = ws.rows;
  std::memset(ws.emitted.bytes, 0xFF, sizeof ws.emitted.bytes);
  ws.emitted.words = 0;
  int32_t number = rows[firstRow].netNumber;
  int32_t address = rows[firstRow].startWord;
  int32_t words = 0;
  for (int top = firstRow; top < endRow;) {
    if (int e = NormalizeStepLine(rows, top, endRow)) return e;
    const int bottom = LastRowOf(rows, top, endRow);
    if (bottom - top > 15) return teSpan;
    const int32_t before = words;
    if (int e = CompileNetwork(ws, top, bottom, words)) return e;
    for (int r = top; r <= bottom; ++r) {
      NetNodeRow& row = rows[r];
      row.netNumber = number;
      row.startWord = address;
      row.rowFlags = uint8_t((row.rowFlags & ~(rfError | rfFirst | rfLast)) | rfCompiled);
    }
    rows[top].rowFlags |= rfFirst;
    rows[bottom].rowFlags |= rfLast;
    ++number;
    address += words - before;
    top = bottom + 1;
  }
  ws.emitted.words = words;
  if (words > (OsFrom400() ? 128 : 64)) return OverlongNetworkError();
  return 0;
}

}  // namespace quillcore
