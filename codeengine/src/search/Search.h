#pragma once
// Search in the node rows of one network: the search text, the walk from a start
// position to the next match, and the roles of operands in a few instructions.

#include <string_view>

#include "search/SearchState.h"

namespace quillcore {

struct Workspace;

// Reads a search text by the state's mask into the pattern; false when it names nothing.
// Clears the pattern, the stored text and the operand-search flags first.
bool ParseSearchText(SearchState& s, std::string_view text);

// Resets the pattern and the walk flags; the mask and the operand-search flags stay.
void ResetSearch(SearchState& s);

struct SearchHit {
  int row = 0;
  int column = 0;
  int index = 0;  // operand index of a box match, 0 for elements and whole boxes
};

// The search over the workspace's rows and cell addresses (the network at word 0 of the
// image) after the mask was stored: resets the state, reads the text unless the mask asks
// for a value search, and walks from the start position to the next match.
bool SearchNetCells(Workspace& ws, int fromRow, int fromColumn, int fromIndex, std::string_view text,
                    bool backward, SearchHit& hit);

// The roles of operand k of an instruction beyond its operand kind: a and c mark the
// settings some communication and motion instructions read, b the operand they write.
struct OperandRoles {
  bool a = false;
  bool b = false;  // the operand is written
  bool c = false;
  int index = 0;  // k, or k - 1 for function 141
};
OperandRoles GetOperandRoleFlags(bool special, int number, int k);

}  // namespace quillcore
