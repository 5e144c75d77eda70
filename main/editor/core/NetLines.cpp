/*
 * Turns a network's index and row into display positions, counting comment lines only where the
 * settings show them; both functions work from their arguments and keep no state.
 */
#include "editor/core/NetLines.h"

#include <algorithm>

#include "editor/core/LadderLines.h"
#include "editor/core/LadderRows.h"

int LineOfNet(const TTvSection& unit, int index, const TTvEditConfig& config) {
  int line = config.ViewSectionQ ? ShownCommentLines(unit.CommentRows, config) : 0;
  for (int i = 0; i <= index && i < int(unit.Nets.size()); ++i) {
    const TTvNet& net = *unit.Nets[size_t(i)];
    if (IsNetDisplayLocked(net)) continue;
    if (config.ViewNetQ) line += ShownCommentLines(net.CommentRows, config);
    if (i < index) line += net.RowCount;
  }
  return line;
}

// The inner max keeps the upper bound from falling to -1 for a network without rows, which clamp
// does not allow.
int ShownRow(const TTvNet& net, int row) { return std::clamp(row, 0, std::max(int(net.RowCount) - 1, 0)); }
