// The walk of a search over the cells of a network, from a start position to the next
// match, and the position a match is reported at.
#include <algorithm>

#include "frame/Workspace.h"
#include "ladder/NodeGrid.h"
#include "search/Search.h"
#include "search/SearchMatch.h"

namespace quillcore {

namespace {

bool InGrid(int row, int column) { return row >= 0 && row < kNetRows && column >= 0 && column < kColumns; }

const NodeCell* CellOrNull(const Workspace& ws, int row, int column) {
  return row >= 0 && row < kMaxRows && column >= 0 && column < kColumns ? &ws.rows[size_t(row)].cells[column]
                                                                        : nullptr;
}

bool IsOperandCell(const NodeCell* c) { return c != nullptr && IsBox(*c) && BoxColumn(*c) == 1; }

// What matched: one of the operand slots, or the cell itself.
enum class Matched { SlotA, SlotB, Cell };

// The position reported for a match: box matches go back to the box's first row with
// the operand index; elements and whole boxes give index 0.
SearchHit HitOf(const Workspace& ws, const SearchState& s, int row, int column, Matched m) {
  const NodeCell& c = ws.rows[size_t(row)].cells[column];
  if (!IsBox(c)) return {row, column, 0};
  if (IsCompareCell(c) && m == Matched::SlotB) return {row, column, 1};
  const int boxRow = BoxRow(c);
  SearchHit hit{row - boxRow, column, 0};
  if (boxRow != 0 && !s.boxLevel && m != Matched::Cell)
    hit.index = m == Matched::SlotB ? 2 * boxRow - 1 : 2 * boxRow;
  return hit;
}

// Tests the cell at (row, column) in the walk's order; true with m set on a match.
bool TestCell(Workspace& ws, SearchState& s, int row, int column, Matched& m) {
  const NodeCell* c = CellOrNull(ws, row, column);
  if (c == nullptr) return false;
  const bool valueSearch = (s.mask >> 24) >= kValueSearchTop;
  if (s.operandSearch && !valueSearch && IsBox(*c)) {
    const Slot first = s.backward ? Slot::A : Slot::B;
    const Slot second = s.backward ? Slot::B : Slot::A;
    if (MatchOperand(ws, s, row, column, first)) {
      m = first == Slot::A ? Matched::SlotA : Matched::SlotB;
      return true;
    }
    if (MatchOperand(ws, s, row, column, second)) {
      m = second == Slot::A ? Matched::SlotA : Matched::SlotB;
      return true;
    }
  }
  m = Matched::Cell;
  return MatchCell(ws, s, row, column);
}

}  // namespace

bool SearchNetCells(Workspace& ws, int fromRow, int fromColumn, int fromIndex, std::string_view text,
                    bool backward, SearchHit& hit) {
  SearchState& s = ws.search;
  ResetSearch(s);
  s.backward = backward;
  const bool valueSearch = (s.mask >> 24) >= kValueSearchTop;
  if (!valueSearch && !ParseSearchText(s, text)) return false;

  // The start: which slot of a box cell the last match was in.
  int row = fromRow;
  int column = fromColumn;
  bool slotB = true;
  fromIndex = std::clamp(fromIndex, 0, 2 * kMaxRows);
  if (row > kMaxRows) {
    row = kMaxRows;  // beyond the rows: a backward walk starts from the last cell
    column = 0;
  }
  if (InGrid(row, column) && IsBox(ws.rows[size_t(row)].cells[column])) {
    const NodeCell& c = ws.rows[size_t(row)].cells[column];
    if (fromIndex == 0) {
      slotB = false;
    } else if (!IsCompareCell(c)) {
      row += (fromIndex + 1) / 2;
      slotB = fromIndex % 2 == 1;
    }
  }

  // First step: the other slot of the start cell.
  const NodeCell* start = CellOrNull(ws, row, column);
  if (s.operandSearch && !valueSearch && IsOperandCell(start) && slotB != backward) {
    const Slot other = backward ? Slot::B : Slot::A;
    if (MatchOperand(ws, s, row, column, other)) {
      hit = HitOf(ws, s, row, column, other == Slot::A ? Matched::SlotA : Matched::SlotB);
      return true;
    }
  }

  Matched m = Matched::Cell;
  if (!backward) {
    int first = std::clamp(row, 0, kMaxRows - 1);
    int last = first;
    GetNetRowSpan(ws.rows, first, last);
    while (true) {
      if (++column >= kColumns) {
        ++row;
        column = 0;
      }
      if (row > last) return false;
      if (TestCell(ws, s, row, column, m)) break;
    }
  } else {
    while (true) {
      if (--column < 0) {
        --row;
        column = kColumns - 1;
      }
      if (row < 0) return false;
      if (TestCell(ws, s, row, column, m)) break;
    }
  }
  hit = HitOf(ws, s, row, column, m);
  return true;
}

}  // namespace quillcore
