/*
 * A running line counter passes the unit comment and then the networks, turning a range of display
 * lines into the blocks to draw. For a cell or comment, the state functions run their tests in
 * order and the first match decides, with selection ahead of the others.
 */
#include "editor/core/LadderLines.h"

#include "editor/core/LadderRows.h"
#include "editor/core/TTvSectionEdit.h"

int ShownCommentLines(uint16_t commentRows, const TTvEditConfig& config) {
  return (config.ViewDeviceQ || config.ViewRegData) ? (commentRows + 1) / 2 : commentRows;
}

std::vector<TLineBlock> VisibleBlocks(const TTvSection& unit, const TTvEditConfig& config, int first,
                                      int last) {
  std::vector<TLineBlock> blocks;
  int line = 0;
  if (config.ViewSectionQ) {
    const int h = ShownCommentLines(unit.CommentRows, config);
    if (h > first) blocks.push_back({TLineBlock::UnitComment, -1, 0, h});
    line = h;
  }
  for (size_t i = 0; i < unit.Nets.size(); ++i) {
    const TTvNet& net = *unit.Nets[i];
    // Skipped before the counter moves, so the next shown network follows without a gap, while
    // NetIndex still counts the hidden ones.
    if (IsNetDisplayLocked(net)) continue;
    if (config.ViewNetQ) {
      const int n = ShownCommentLines(net.CommentRows, config);
      if (n > 0 && line + n > first) blocks.push_back({TLineBlock::NetComment, int(i), line, n});
      line += n;
    }
    if (line + net.RowCount > first) blocks.push_back({TLineBlock::NetRows, int(i), line, net.RowCount});
    line += net.RowCount;
    if (line >= last + 1) break;
  }
  return blocks;
}

namespace {

TCellState CursorState(const TTvSectionEdit& edit) {
  return edit.InsertMode ? csCursorInsert : csCursorOverwrite;
}

}  // namespace

TCellState CellStateOf(const TTvNet& net, const TTvSectionEdit& edit, int column, int line,
                       bool runEditOpen) {
  if (net.EditFlags[efSelected]) return csSelected;
  if (!edit.NetSelectMode && edit.CursorX == column && edit.CursorY == line) return CursorState(edit);
  if (runEditOpen && net.EditFlags[efChanged]) return csRunEdit;
  return csNormal;
}

bool InCellMarking(const TCellSelection& sel, const TTvNet& net, int column, int row) {
  // Both ends of the column and row ranges are inclusive; net.Start tells whether the marking
  // belongs to this network.
  return sel.Marking != 0 && sel.NetAddress == net.Start && column >= sel.FirstColumn &&
         column <= sel.LastColumn && row >= sel.FirstRow && row <= sel.LastRow;
}

TCellState CommentStateOf(const TTvNet* net, const TTvSectionEdit& edit, int line, bool runEditOpen) {
  if (net != nullptr && net->EditFlags[efSelected]) return csSelected;
  if (net != nullptr && runEditOpen && net->EditFlags[efInBlock]) return csRunEdit;
  if (edit.CursorY == line) return CursorState(edit);
  return csNormal;
}
