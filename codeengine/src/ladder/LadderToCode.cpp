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
#include "ladder/CodeToLadder.h"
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
  for (int r = top; r <= bottom; ++r) {
    const NodeCell& first = rows[r].cells[0];
    const bool textBox = IsFunctionBox(first) && first.kind == fnTextDef;
    if (textBox && (rows[r].textWords < 0 || rows[r].textWords > kTextWordsMax)) return teRowFields;
  }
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

// A cell as the decoder draws it: a plain cell keeps no box position, and its slot A
// only when its kind carries an operand; a box cell is compared whole.
bool SameCell(const NodeCell& a, const NodeCell& b) {
  if (IsBox(a) || IsBox(b)) {
    return a.flags == b.flags && a.links == b.links && a.attrs == b.attrs && a.boxPos == b.boxPos &&
           a.kind == b.kind && a.slotA == b.slotA && a.slotB == b.slotB;
  }
  const bool operand = IsCoilKind(a.kind) || (a.kind >= nkContact && a.kind <= nkContactDown);
  return a.kind == b.kind && a.links == b.links && a.attrs == b.attrs && (!operand || a.slotA == b.slotA);
}

// The compile's check of its own code: the words [begin, end) of the emitted code
// decode to rows top..bottom, cells, texts and layout width alike. 0, teUndecodable
// or teRedrawnOtherwise.
int CheckRedraw(Workspace& ws, int top, int bottom, int32_t begin, int32_t end) {
  DecodeScratch& s = ws.redraw;
  const int32_t words = std::min(end, int32_t(kEmittedWords));
  std::memcpy(s.image.bytes, ws.emitted.bytes, size_t(words) * 2);
  s.image.end = words;
  int32_t next = 0, handled = 0;
  const int made = CodeTranNet(DecodeTarget{s.image, s.network, s.rows, s.cells}, begin, next, handled);
  if (made == 0 || RowError(s.rows[0]) != 0 || next != end) return teUndecodable;
  if (made != bottom - top + 1) return teRedrawnOtherwise;
  for (int r = 0; r < made; ++r) {
    const NetNodeRow& drawn = ws.rows[top + r];
    const NetNodeRow& again = s.rows[r];
    if ((drawn.rowFlags ^ again.rowFlags) & rfWide) return teRedrawnOtherwise;
    for (int c = 0; c < kColumns; ++c)
      if (!SameCell(drawn.cells[c], again.cells[c])) return teRedrawnOtherwise;
    if ((drawn.textFlags & tfText) || (again.textFlags & tfText)) {
      if (drawn.textWords != again.textWords ||
          std::memcmp(drawn.text, again.text, size_t(2 * std::clamp(again.textWords, 0, kTextWordsMax))) != 0)
        return teRedrawnOtherwise;
    }
  }
  return 0;
}

}  // namespace

int NodeTranNets(Workspace& ws, int firstRow, int endRow) {
  RowBuffer& rows = ws.rows;
  std::memset(ws.emitted.bytes, 0xFF, sizeof ws.emitted.bytes);
  ws.emitted.words = 0;
  int32_t number = rows[firstRow].netNumber;
  int32_t address = rows[firstRow].startWord;
  // A network number counts networks and a start word addresses the image: neither
  // can lie outside the image's words.
  if (number < 0 || number > kImageWords || address < 0 || address > kImageWords) return teRowFields;
  int32_t words = 0;
  for (int top = firstRow; top < endRow;) {
    if (int e = NormalizeStepLine(rows, top, endRow)) return e;
    const int bottom = LastRowOf(rows, top, endRow);
    if (bottom - top > 15) return teSpan;
    // Rows the engine marked as one network (no last-row mark before the next row, no
    // first-row mark on it) are not compiled as two.
    if (bottom + 1 < endRow && (rows[top].rowFlags & rfFirst) && !(rows[bottom].rowFlags & rfLast) &&
        !(rows[bottom + 1].rowFlags & rfFirst))
      return teRedrawnOtherwise;
    const int32_t before = words;
    if (int e = CompileNetwork(ws, top, bottom, words)) return e;
    if (int e = CheckRedraw(ws, top, bottom, before, words)) return e;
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
