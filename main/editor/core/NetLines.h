#pragma once
// Where a network of a unit starts among the display lines, for the jumps of
// the cursor to a network.
#include "editor/core/EditConfig.h"
#include "model/TTvSection.h"

// The display line of the first row of network index: the unit comment's
// lines (when shown), then for every shown network up to index its comment
// lines (when shown) and, for those before it, its rows.
int LineOfNet(const TTvSection& unit, int index, const TTvEditConfig& config);
// The row of net for a place at row of its code: one of the rows the network
// shows, so that the cursor never lands past it (a network kept as read shows
// its code as one error row, however many rows its code would draw).
int ShownRow(const TTvNet& net, int row);
