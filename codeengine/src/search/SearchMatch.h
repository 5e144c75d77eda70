#pragma once
// The match rules of the search: one operand slot of a box cell, and the cell itself.

#include "search/SearchState.h"

namespace quillcore {

struct Workspace;

enum class Slot : uint8_t { A, B };

// The operand in one slot of the box cell at (row, column) against the pattern.
bool MatchOperand(Workspace& ws, SearchState& s, int row, int column, Slot slot);

// The cell at (row, column): an element, an instruction or label name, or a box
// category. Sets the box-level and name flags of the state on the way.
bool MatchCell(Workspace& ws, SearchState& s, int row, int column);

}  // namespace quillcore
