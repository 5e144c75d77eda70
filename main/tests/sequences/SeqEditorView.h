#pragma once
// Where the steps meet the ladder editor: the editor window a step goes to,
// the point a click lands on and the network there, and the cell steps, which
// click a cell of a chosen network (scrolled into view as a user scrolls),
// sometimes Shift+click a second one to mark a block, and copy, cut, paste or
// clear there. A cell step's network is drawn among the unit's networks with
// code (and the first empty one after them), its rows among that network's
// rows, so that every row of a network of many rows gets its edits.
#include <QPoint>
#include <optional>
#include <string>
#include <vector>

#include "SeqRandom.h"

class TFormLadderEdit;

namespace sequences {

// The editor window steps go to: the active one, else the first; null for none.
TFormLadderEdit* StepEditor();
// The point of the click step on panel cell (column, row) of the window.
QPoint ClickPoint(const TFormLadderEdit& w, int column, int row);
// The index of the network whose rows or comment hold the point; -1 for none.
int NetIndexAt(const TFormLadderEdit& w, QPoint at);

// A cell step's words: network, row, column, the key ("C-C", "C-X", "C-V",
// "Del"), and for a marked block its second row and column.
std::vector<std::string> MakeCellWords(Rng& rng);
// The network a cell step clicks (an index into the unit's networks), -1 when
// it finds none.
int CellStepNet(const std::vector<std::string>& words);
// Runs a cell step; what it did for the log.
std::string RunCellStep(const std::vector<std::string>& words);

}  // namespace sequences
