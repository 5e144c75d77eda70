#pragma once
// The inner records of LadderCellPainter, shared by its element and box files.
#include "print/core/LadderCells.h"
#include "quillcore/NodeRow.h"

// The text and symbol band of a cell spanning x0..Xg, y0..Ye.
struct LadderCellPainter::Symbol {
  int x0, y0, Xg, Ye, F, Xc, K, L, M, N, pin;
};

// A function box: its cell, its parameter cell (right of it), its record and
// its first pin line.
struct LadderCellPainter::Box {
  Symbol g;
  const quillcore::NodeCell& cell;
  const quillcore::NodeCell& param;
  const TFunData& data;
  int y1;
};

namespace laddercell {
inline constexpr uint8_t kBoxCell = 0x01, kBasicCell = 0x02, kDoubleCell = 0x04, kPulseCell = 0x08;
inline constexpr uint8_t kLinkDown = 0x02, kStepUp = 0x04, kStepDown = 0x08, kLinkDownAlt = 0x20;
inline constexpr uint8_t kNoBitOperand = 0x20, kConstOperand = 0x80;
}  // namespace laddercell
