#pragma once
// Where a network of a unit starts among the display lines, for the jumps of
// the cursor to a network.
#include "editor/core/EditConfig.h"
#include "model/TTvSection.h"

// The display line of the first row of network index: the unit comment's
// lines (when shown), then for every shown network up to index its comment
// lines (when shown) and, for those before it, its rows.
int LineOfNet(const TTvSection& unit, int index, const TTvEditConfig& config);
