#pragma once
// Records the central PLC object keeps for the ladder editors, one each for the
// whole program: where an edit command started, the cell rectangle marked with
// the mouse and the cell clipboard.
#include <cstdint>

#include "quillcore/NodeRow.h"

// Where an edit command started: the editor tab, its unit and the cursor.
struct TEditStart {
  int TabIndex = -1;
  uint16_t UnitStart = 0;  // start address of the unit in the image
  uint8_t IsMain = 0;
  int CursorX = 0, CursorY = 0;
};

// The cell rectangle spanned by two clicks.
struct TCellSelection {
  uint8_t Marking = 0;
  uint8_t PrevMarking = 0;
  int CornerColumn = 0, CornerRow = 0;
  int PrevCornerColumn = 0, PrevCornerRow = 0;
  uint16_t NetAddress = 0;  // start address of the corner's network
  uint16_t PrevNetAddress = 0;
  int FirstColumn = 0, LastColumn = 0, FirstRow = 0, LastRow = 0;
};

// Cells copied out of a network: the whole network's rows with the rectangle
// that was copied, and the text words of its first row.
struct TCellClipboard {
  uint8_t Filled = 0;
  int FirstColumn = 0, FirstRow = 0, LastColumn = 0, LastRow = 0;
  uint16_t RowCount = 0;
  quillcore::NetNodeRow Rows[quillcore::kNetRows] = {};
  int TextWords = 0;
  uint8_t Text[2 * 256] = {};  // high byte first
};
