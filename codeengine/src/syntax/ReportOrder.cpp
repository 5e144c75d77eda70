// The order of the findings and the cells of their instructions.
#include "syntax/ReportOrder.h"

#include <utility>

#include "check/Findings.h"
#include "decode/ScanNetwork.h"
#include "frame/Workspace.h"
#include "ladder/CodeToLadder.h"
#include "syntax/CheckSupport.h"

namespace quillcore {

namespace {

// findings, cells and columns are parallel arrays under one index, so an exchange must touch all
// three or a finding would show another's text.
void SwapFindings(CheckState& c, int a, int b) {
  if (a == b) return;
  std::swap(c.findings[a], c.findings[b]);
  std::swap(c.cells[a], c.cells[b]);
  std::swap(c.columns[a], c.columns[b]);
}

uint16_t PlaceOf(const CheckState& c, int i) { return FindingPlace(c.findings[i]); }

bool IsWarning(const CheckState& c, int i) { return !IsErrorKind(FindingKindOf(c.findings[i])); }

}  // namespace

void SortFindings(Workspace& ws) {
  CheckState& c = ws.check;
  for (int i = 0; i < c.count; ++i) {
    int smallest = i;
    for (int k = i + 1; k < c.count; ++k)
      if (PlaceOf(c, k) < PlaceOf(c, smallest)) smallest = k;
    if (smallest == i) continue;
    // Before the entry at i moves to the slot of smallest, a later entry of the same place with a
    // greater number may take its turn. Places 20, 20, 10 with numbers 41, 42, 7 become 42, 41, 7
    // here, and 7, 41, 42 after the selection swap.
    for (int k = smallest - 1; k > i; --k) {
      if (PlaceOf(c, k) == PlaceOf(c, i) && FindingNumber(c.findings[k]) > FindingNumber(c.findings[i])) {
        SwapFindings(c, i, k);
        break;
      }
    }
    SwapFindings(c, i, smallest);
  }
  // Each warning changes places with the next error behind it, so errors keep their order while
  // warnings may not: W1 W2 E3 becomes E3 W2 W1.
  for (int j = 0; j < c.count; ++j) {
    if (!IsWarning(c, j)) continue;
    for (int k = j + 1; k < c.count; ++k) {
      if (!IsWarning(c, k)) {
        SwapFindings(c, j, k);
        break;
      }
    }
  }
}

void LocateFindingCells(Workspace& ws) {
  CheckState& c = ws.check;
  const ProgramSpan span = SpanOf(ws);
  // Counts the findings still to be met, so the walk can stop before the end of the program.
  int waiting = 0;
  for (int i = 0; i < c.count; ++i) {
    c.cells[i] = 0;
    if (span.PlaceInProgram(PlaceOf(c, i)) && PlaceOf(c, i) != kNoPlace) ++waiting;
  }
  int32_t pos = span.start;
  bool retried = false;
  while (waiting > 0 && pos < span.end) {
    const int32_t end = NetworkEnd(ws.image, pos, ws.network);
    if (end < 0) {
      // The end mark of the main program: one retry a word further on.
      if (retried) break;
      // Two failures in a row end the walk; a network found in between clears the flag.
      retried = true;
      ++pos;
      continue;
    }
    retried = false;
    bool holds = false;
    for (int i = 0; i < c.count && !holds; ++i) {
      const int32_t place = PlaceOf(c, i);
      // Places are byte offsets, pos and end are word positions: a network of words 100 to 109
      // holds places 200 to 219.
      holds = place != kNoPlace && place >= 2 * pos && place < 2 * end;
    }
    if (holds) {
      int32_t drawnEnd = pos, handled = 0;
      const int rows = CodeTranNet(ws, pos, drawnEnd, handled);
      const bool drawn = rows > 0 && !(ws.rows[0].rowFlags & rfError);
      for (int i = 0; i < c.count; ++i) {
        const uint16_t place = PlaceOf(c, i);
        if (place == kNoPlace || place < 2 * pos || place >= 2 * end) continue;
        if (drawn) c.cells[i] = CellOfPlace(place, 0, ws.cells, rows);
        // Counted off even when the network could not be drawn; the cell then stays zero.
        --waiting;
      }
    }
    pos = end;
  }
}

}  // namespace quillcore
