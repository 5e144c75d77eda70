// The address map of an online edit: the drawings before and after, cell by cell.
#include "convert/NodePosMap.h"

#include <cstring>

#include "frame/CopyIn.h"
#include "frame/Workspace.h"
#include "instr/Numbers.h"
#include "ladder/CodeToLadder.h"
#include "tables/Patching.h"

namespace quillcore {

namespace {

// Decodes the networks of the code before and after an edit into two grids of cells, then pairs
// the elements of the edited grid with the cells they came from. Both codes pass through the same
// workspace one after the other, so Draw copies its results out. For one edited cell, OldPosition
// undoes the shift of the edit, Matches confirms that the old cell shows the same element, and the
// old byte address is stored under the new word index.
enum EditKind : int {
  ekScreenWidened = 2,
  ekScreenNarrowed = 3,
  ekRowInserted = 4,
  ekRowDeleted = 5,
  ekCellInserted = 6,
  ekCellDeleted = 7,
};
constexpr int kBoxMoveColumns = 11;  // a widened screen moves the boxes from column 7 to 18
constexpr int kWideBoxColumn = 18;
constexpr int kNarrowBoxColumn = 7;

// The drawings of all networks of one code, row after row.
struct Drawing {
  NodeCell cells[kMapRows][kColumns];
  int32_t addresses[kMapRows][kColumns];
  int rows = 0;
};

// Decodes every network of code from word 0; false when they need more than kMapRows rows.
bool Draw(Workspace& ws, const uint16_t* code, int32_t words, Drawing& out) {
  LoadImage(ws.image, code, words);
  std::memset(out.cells, 0, sizeof out.cells);
  // Bytes of 0xFF make each address -1, which the mapping reads as no address.
  std::memset(out.addresses, 0xFF, sizeof out.addresses);
  out.rows = 0;
  for (int32_t pos = 0; pos < words;) {
    int32_t end = pos, handled = 0;
    const int rows = CodeTranNet(ws, pos, end, handled);
    // A network without rows, or one that does not move forward, ends the drawing with the rows
    // gathered so far; without the second test the loop could stay at one position.
    if (rows == 0 || end <= pos) break;
    if (out.rows + rows > kMapRows) return false;
    for (int r = 0; r < rows; ++r) {
      // The workspace holds each network's rows from 0 up, so they are appended here before the
      // next network is decoded.
      std::memcpy(out.cells[out.rows + r], ws.rows[size_t(r)].cells, sizeof out.cells[0]);
      std::memcpy(out.addresses[out.rows + r], ws.cells[r], sizeof out.addresses[0]);
    }
    out.rows += rows;
    pos = end;
  }
  return true;
}

bool TopLeftOfBox(const NodeCell& c) { return (c.flags & cfBox) && c.boxPos == 0; }

// The code byte address of the element a cell shows: a box's is in its column 1.
int32_t AddressOf(const Drawing& d, int r, int c) {
  if (d.cells[r][c].flags & cfBox) return c + 1 < kColumns ? d.addresses[r][c + 1] : -1;
  return d.addresses[r][c];
}

bool Marked(const NodeCell& c) {
  // The pulse flag decides first; after it, kind has to be read in the numbering that cfSpecial
  // selects.
  if (TopLeftOfBox(c)) {
    if (c.flags & cfPulse) return true;
    if (c.flags & cfSpecial) return c.kind == skCounter16 || c.kind == skCounter32;
    return c.kind == fnLink2 || c.kind == fnLink || c.kind == fnMbus || c.kind == fnClink;
  }
  if (c.flags & cfBox) return false;
  return c.kind == nkContactUp || c.kind == nkContactDown || c.kind == nkFlowUp || c.kind == nkFlowDown;
}

// Where a cell of the edited drawing stood before the edit.
void OldPosition(const EditedCode& e, const NodeCell& cell, int r, int c, int* oldRow, int* oldColumn) {
  *oldRow = r;
  *oldColumn = c;
  // With a row inserted at 3, row 5 of the edited drawing is looked up at 4; with one deleted
  // there, at 6. The result can lie outside the old drawing, so the caller checks it.
  switch (e.editKind) {
    case ekScreenWidened:
      if (c >= kWideBoxColumn) *oldColumn = c - kBoxMoveColumns;
      break;
    case ekScreenNarrowed:
      if (c >= kNarrowBoxColumn) *oldColumn = c + kBoxMoveColumns;
      break;
    case ekRowInserted:
      if (r >= e.row) *oldRow = r - 1;
      break;
    case ekRowDeleted:
      if (r >= e.row) *oldRow = r + 1;
      break;
    case ekCellInserted:
      // Boxes are looked up at their unchanged column; only the other cells shift.
      if (!(cell.flags & cfBox) && c >= e.column) *oldColumn = c - 1;
      break;
    case ekCellDeleted:
      if (!(cell.flags & cfBox) && c >= e.column) *oldColumn = c + 1;
      break;
    default:
      break;
  }
}

bool Matches(const NodeCell& now, const NodeCell& before) {
  // Operands of a box are not compared, so a box still matches after they were edited, while a
  // contact must also keep its slotA.
  if (TopLeftOfBox(now))
    return TopLeftOfBox(before) && (now.flags & cfSpecial) == (before.flags & cfSpecial) &&
           now.kind == before.kind;
  if (now.flags & cfBox) return false;
  return !(before.flags & cfBox) && now.kind == before.kind && now.kind != nkEmpty && now.kind != nkLine &&
         now.slotA == before.slotA;
}

}  // namespace

uint8_t MapEditedNodes(Workspace& ws, const EditedCode& e, uint8_t* marks, uint16_t* map) {
  SelectCodeVariant();
  static_assert(sizeof(Drawing) < 64 * 1024, "two drawings live on the stack");
  Drawing before, after;
  const int32_t oldWords = ClampWords(e.oldWords), newWords = ClampWords(e.newWords);
  // Both drawings are made before marks and map are cleared, which leaves the two untouched on
  // refusal.
  if (!Draw(ws, e.oldCode, oldWords, before) || !Draw(ws, e.newCode, newWords, after)) return 0;
  if (marks) std::memset(marks, 0, size_t(newWords));
  if (map) std::memset(map, 0xFF, 2 * size_t(newWords));
  uint8_t mapped = 0;
  for (int r = 0; r < after.rows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      const NodeCell& cell = after.cells[r][c];
      if (!TopLeftOfBox(cell) && (cell.flags & cfBox)) continue;
      const int32_t address = AddressOf(after, r, c);
      if (address < 0 || address / 2 >= newWords) continue;
      // Marks do not depend on a match, so newly added elements get theirs too.
      if (marks && Marked(cell)) marks[address / 2] = 1;
      int oldRow, oldColumn;
      OldPosition(e, cell, r, c, &oldRow, &oldColumn);
      if (oldRow < 0 || oldColumn < 0 || oldRow >= before.rows || oldColumn >= kColumns) continue;
      if (!Matches(cell, before.cells[oldRow][oldColumn])) continue;
      const int32_t old = AddressOf(before, oldRow, oldColumn);
      if (old < 0) continue;
      if (map) map[address / 2] = uint16_t(old);
      mapped = 1;
    }
  return mapped;
}

}  // namespace quillcore
