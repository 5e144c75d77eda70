#pragma once
// The rules by which the program-block commands look at a unit's networks:
// whether a selection is one whole block, and whether a cursor stands
// inside one. Pure: the commands give each network's marks.
#include <cstddef>
#include <vector>

struct TBlockNetMarks {
  bool Selected = false;
  bool Start = false;  // "BLOCKS:"
  bool End = false;    // "BLOCKE:"
};

// The selected networks, in order, form one block: a start mark only on the
// first of them, nothing selected after the one with the end mark, and an
// end mark among them. A selection without a start mark that ends with the
// end network passes.
bool SelectionIsOneBlock(const std::vector<TBlockNetMarks>& nets);

// A block encloses the cursor network: looking back from the network before
// it, a start mark comes before any end mark; looking on from it, an end
// mark comes before any start mark.
bool CursorInsideBlock(const std::vector<TBlockNetMarks>& nets, size_t cursor);
