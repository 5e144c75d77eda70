#pragma once
// What the editor reads of a network's node rows: its shape, its kind and the
// function boxes in its cells.
#include "model/TTvNet.h"
#include "quillcore/NodeRow.h"

// The network has 22 columns (first-row flag 0x20), else 11.
bool IsWideNet(const TTvNet& net);
// The last cursor column: 21 in a 22-column network, else 10.
int LastColumnOf(const TTvNet& net);
// A comment network: its first row holds a text instruction.
bool IsCommentNet(const TTvNet& net);
// A network that opens a block (BLOCKS:).
bool IsBlockDirectiveNet(const TTvNet& net);
// The network lies inside a locked block and is not its opener: it is not
// displayed, takes no display lines and refuses edits.
bool IsNetDisplayLocked(const TTvNet& net);
// The translation error number of the network's code, 0 when it decoded.
int TranslationErrorOf(const TTvNet& net);

// A cell of a function box (an instruction cell).
inline bool IsInstructionCell(const quillcore::NodeCell& cell) { return cell.flags & quillcore::cfBox; }
// The origin (top-left cell) of its box.
inline bool IsBoxOrigin(const quillcore::NodeCell& cell) { return (cell.boxPos & 0x3F) == 0; }
// Row and column of a box cell inside its box (0, 0 at the box's origin).
inline int BoxRowOf(const quillcore::NodeCell& cell) { return cell.boxPos & 0x0F; }
inline int BoxColumnOf(const quillcore::NodeCell& cell) { return (cell.boxPos >> 4) & 0x03; }
// The box is two columns wide.
inline bool IsTwoColumnBox(const quillcore::NodeCell& cell) { return cell.boxPos & 0x40; }
// Rows of the box an instruction cell belongs to, from the instruction database;
// 1 when the database knows no such instruction.
int BoxHeightOf(const quillcore::NodeCell& cell);
