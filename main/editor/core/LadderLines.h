#pragma once
// What a repaint of a unit draws, line by line: the blocks of display lines
// (the unit comment, each shown network's comment and rows) that reach into the
// visible lines, and the state each cell and comment block is drawn in.
#include <cstdint>
#include <vector>

#include "editor/core/EditConfig.h"
#include "model/EditorRecords.h"
#include "model/TTvSection.h"

class TTvSectionEdit;

// The drawing state of a cell or a comment block; it picks the colours.
enum TCellState : uint16_t {
  csNormal = 0,
  csCursorOverwrite = 1,
  csCursorInsert = 2,
  csSelected = 3,  // the network is selected
  csRunEdit = 4,   // the network belongs to the open RUN-mode edit block
  csSpare = 5,     // passed by no caller
  csSimuStop = 6,  // the cell where the simulator stopped
};

// Display lines a comment of commentRows takes: halved, rounded up, while
// element comments or register values are shown.
int ShownCommentLines(uint16_t commentRows, const TTvEditConfig& config);

struct TLineBlock {
  enum TKind : uint8_t { UnitComment, NetComment, NetRows };
  TKind Kind = NetRows;
  int NetIndex = -1;  // index in the unit; -1 for the unit comment
  int Line = 0;       // first display line
  int Lines = 0;
};

// The blocks a repaint of display lines first..last draws, top to bottom:
// each that ends below first, until the rows of a network reach past last.
// Networks inside a display-locked block take no lines; a comment without
// lines draws nothing.
std::vector<TLineBlock> VisibleBlocks(const TTvSection& unit, const TTvEditConfig& config, int first,
                                      int last);

// The state of the cell at column on display line: selected network, the
// cursor (unless whole networks are selected), a network changed in the open
// RUN-mode edit block, else normal.
TCellState CellStateOf(const TTvNet& net, const TTvSectionEdit& edit, int column, int line, bool runEditOpen);
// True when the cell at column and row of net lies inside the marked cell
// rectangle (the marking is on and its corner is in this network).
bool InCellMarking(const TCellSelection& sel, const TTvNet& net, int column, int row);
// The state of a comment block starting at line: the unit's (net null) or a network's.
TCellState CommentStateOf(const TTvNet* net, const TTvSectionEdit& edit, int line, bool runEditOpen);
