/*
 * Judges block selections and cursor positions from the start and end marks alone.
 */
#include "frame/core/ProgramBlocks.h"

#include <algorithm>

bool SelectionIsOneBlock(const std::vector<TBlockNetMarks>& nets) {
  bool first = true, ended = false;
  for (const TBlockNetMarks& net : nets) {
    if (!net.Selected) continue;
    if (ended || (net.Start && !first)) return false;
    ended = net.End;
    first = false;
  }
  // False for an empty selection too, as no end mark was seen.
  return ended;
}

bool CursorInsideBlock(const std::vector<TBlockNetMarks>& nets, size_t cursor) {
  bool startBefore = false;
  // With the marks start, none, end at 0 to 2, cursors 1 and 2 are inside and cursor 0 is not. The
  // clamp keeps a cursor past the end within the list.
  for (size_t i = std::min(cursor, nets.size()); i-- > 0;) {
    if (nets[i].End) break;
    if (nets[i].Start) {
      startBefore = true;
      break;
    }
  }
  if (!startBefore) return false;
  for (size_t i = cursor; i < nets.size(); ++i) {
    if (nets[i].Start) return false;
    if (nets[i].End) return true;
  }
  return false;
}
