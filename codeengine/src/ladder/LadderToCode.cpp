// Ladder to code: the driver over the networks of a row buffer and the compile of
// one network (drawing checks, walk, improvement passes, nesting check, encoding).
#include "ladder/LadderToCode.h"

#include <algorithm>
#include <cstring>

#include "compile/Compiler.h"
#include "frame/Buffers.h"
#include "frame/EngineParams.h"
#include "frame/TranslationErrors.h"
#include "frame/Workspace.h"
#include "ladder/DrawingChecks.h"
#include "ladder/NodeGrid.h"
#include "ladder/SameDrawing.h"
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

// Compiles rows top..bottom after the emitted words [0, words) and checks that the code
// decodes to them; words receives the word count after them. 0 or an error code.
int CompileChecked(Workspace& ws, int top, int bottom, int32_t& words) {
  const int32_t before = words;
  if (int e = CompileNetwork(ws, top, bottom, words)) return e;
  return CheckRedraw(ws, top, bottom, before, words);
}

// A row that only lets lines pass and that the editor made (inserted, or emptied by the
// user): the code has no place for it. A row the decoder drew so is not one: the code's
// layout holds it, and leaving it out would say something else.
bool Droppable(const NetNodeRow& row) { return IsPassingRow(row) && !(row.layoutMarks & rmDrawnPassing); }

// Rows that only let lines pass (a row inserted into a network and not used yet) have
// no place in the code where the decoder would draw them again. When the network does
// not come back with them, it is compiled without them: the code is that of the same
// network with the lines joined, and the rows keep them. `original` holds the rows
// top..bottom as they were before the first compile. 0, an error code, or -1 when the
// network has no such row or nothing else (then there is nothing to compile).
int CompileWithoutPassingRows(Workspace& ws, int top, int bottom, const NetNodeRow* original,
                              int32_t& words) {
  RowBuffer& rows = ws.rows;
  const int n = bottom - top + 1;
  int kept = 0;
  for (int i = 0; i < n; ++i)
    if (!Droppable(original[i])) rows[size_t(top + kept++)] = original[i];
  if (kept == n || kept == 0) return -1;
  std::memset(ws.emitted.bytes + 2 * words, 0xFF, sizeof ws.emitted.bytes - size_t(2 * words));
  const int error = CompileChecked(ws, top, top + kept - 1, words);
  // The passing rows go back between the compiled ones, which keep what compiling set.
  for (int i = n - 1, k = kept - 1; i >= 0; --i)
    rows[size_t(top + i)] = Droppable(original[i]) ? original[i] : rows[size_t(top + k--)];
  return error;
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
    // A network the caller marked as longer (rfFirst on its first row, rfLast further
    // down) may begin and end with empty rows, as an inserted or appended row leaves
    // them: they belong to it and carry no code.
    const bool marked = (rows[top].rowFlags & rfFirst) != 0;
    const auto goesOn = [&rows, endRow](int r) {
      return r + 1 < endRow && !(rows[r].rowFlags & rfLast) && !(rows[r + 1].rowFlags & rfFirst);
    };
    // Empty rows the decoder drew (a layout record placed the branches below them) are
    // the code's, not such rows.
    int codeTop = top;
    while (marked && goesOn(codeTop) && IsEmptyRow(rows[codeTop]) && Droppable(rows[codeTop])) ++codeTop;
    if (int e = NormalizeStepLine(rows, codeTop, endRow)) return e;
    const int codeBottom = LastRowOf(rows, codeTop, endRow);
    int bottom = codeBottom;
    while (marked && goesOn(bottom) && IsEmptyRow(rows[bottom + 1])) ++bottom;
    if (bottom - top > 15) return teSpan;
    const int32_t before = words;
    NetNodeRow original[kNetRows];
    std::copy(&rows[size_t(codeTop)], &rows[size_t(codeBottom)] + 1, original);
    // What the ladder shows is what is compiled: a network of empty cells has no instruction.
    const bool empty = std::all_of(&rows[size_t(codeTop)], &rows[size_t(codeBottom)] + 1, IsEmptyRow);
    int error = empty ? 0 : CompileChecked(ws, codeTop, codeBottom, words);
    if (error == teUndecodable || error == teRedrawnOtherwise) {
      int32_t end = before;
      if (CompileWithoutPassingRows(ws, codeTop, codeBottom, original, end) == 0) {
        error = 0;
        words = end;
      }
    }
    if (error != 0) return error;
    // Rows the engine marked as one network (no last-row mark before the next row, no
    // first-row mark on it) are not compiled as two. What the compile refuses in the
    // first of them says more, and comes first.
    if (marked && goesOn(bottom)) return teRedrawnOtherwise;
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
