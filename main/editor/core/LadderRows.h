#pragma once
// What the editor reads of a network's node rows: its shape, its kind and the
// function boxes in its cells.
#include "model/TTvNet.h"
#include "quillcore/NodeRow.h"

struct TFunData;

// Basic-table node codes and application instructions with rules of their own.
inline constexpr uint8_t kBasicTimer = 1;
inline constexpr uint8_t kBasicCounter = 2;
inline constexpr uint8_t kBasicSTPI = 8;
inline constexpr uint8_t kBasicSTP = 9;
inline constexpr uint8_t kBasicTO = 11;
inline constexpr uint8_t kBasicFROM = 12;
inline constexpr uint8_t kFunBREAK = 22;
inline constexpr uint8_t kFunLBL = 65;
inline constexpr uint8_t kFunJMP = 66;
inline constexpr uint8_t kFunCALL = 67;
inline constexpr uint8_t kFunMPARA = 141;
inline constexpr uint8_t kFunTXTDF = 199;

// Vertical links: the down bit lies in the upper cell, the up bit in the cell below.
inline constexpr uint8_t kDownLinks = quillcore::lkDown | quillcore::lkBoxDown | quillcore::lkStepDown;
inline constexpr uint8_t kUpLinks = quillcore::lkUp | quillcore::lkBoxUp | quillcore::lkStepUp;
inline constexpr uint8_t kAllLinks = kDownLinks | kUpLinks;
// The up bits matching a cell's down bits, and the other way round.
inline uint8_t UpLinksOf(uint8_t downs) { return uint8_t((downs & kDownLinks) >> 1); }
inline uint8_t DownLinksOf(uint8_t ups) { return uint8_t((ups & kUpLinks) << 1); }

// Coils: the kinds that always stand in a network's last column.
inline bool IsOutputKind(uint8_t kind) {
  return kind == quillcore::nkCoil || kind == quillcore::nkCoilNot || kind == quillcore::nkCoilL ||
         kind == quillcore::nkCoilSet || kind == quillcore::nkCoilReset;
}

// The network has 22 columns (first-row flag 0x20), else 11.
bool IsWideNet(const TTvNet& net);
// The same of rows in an edit buffer.
inline bool IsWideRows(const quillcore::NetNodeRow* rows) { return rows[0].rowFlags & quillcore::rfWide; }
// The last column (21 or 10) and the function column (18 or 7) of a width.
inline int LastColumnFor(bool wide) { return wide ? quillcore::kColumns - 1 : quillcore::kNarrowColumns - 1; }
inline int FunctionColumnFor(bool wide) { return wide ? 18 : 7; }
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
// An instruction cell of the basic table (timers, counters, step boxes...).
inline bool IsBasicCell(const quillcore::NodeCell& cell) {
  return IsInstructionCell(cell) && (cell.flags & quillcore::cfSpecial);
}
// An instruction cell of that table and code.
inline bool IsBoxCell(const quillcore::NodeCell& cell, bool basic, uint8_t code) {
  return IsInstructionCell(cell) && bool(cell.flags & quillcore::cfSpecial) == basic && cell.kind == code;
}
// An element cell: a contact, coil or link kind, not a line and not empty.
inline bool HoldsElement(const quillcore::NodeCell& cell) {
  return !IsInstructionCell(cell) && cell.kind != quillcore::nkEmpty && cell.kind != quillcore::nkLine;
}
// A row that draws nothing: every cell empty, no box, no link.
inline bool IsEmptyRow(const quillcore::NetNodeRow& row) {
  for (const quillcore::NodeCell& cell : row.cells)
    if (IsInstructionCell(cell) || cell.kind != quillcore::nkEmpty || cell.links != 0) return false;
  return true;
}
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
// The instruction record of a box cell; null when the database has none.
const TFunData* BoxDataOf(const quillcore::NodeCell& cell);
// Height and width of a record's box.
int BoxHeight(const TFunData& data);
int BoxWidth(const TFunData& data);
// A compare contact: application instructions 170 to 175.
bool IsCompareBox(bool basic, uint8_t code);
inline bool IsCompareCell(const quillcore::NodeCell& cell) {
  return IsInstructionCell(cell) && IsCompareBox(cell.flags & quillcore::cfSpecial, cell.kind);
}

// The origin cell of a jump or call box.
inline bool IsJumpBoxOrigin(const quillcore::NodeCell& cell) {
  return (IsBoxCell(cell, false, kFunJMP) || IsBoxCell(cell, false, kFunCALL)) && IsBoxOrigin(cell);
}
// The display text of the first operand of the box at a cell (a jump's label);
// empty when the engine gives none.
AnsiString BoxOperandText(const quillcore::NetNodeRow* rows, int row, int column);
// The label the first jump or call of a network's code goes to; empty when none.
AnsiString CodeJumpLabel(const TTvNet& net);

// Cells written as the engine's decoder draws them, so that what is encoded
// draws back the same; the cell's vertical links stay. Contacts and coils
// mark their operand present; a link's operand word is 4095, a line's 0.
void WriteElementCell(quillcore::NodeCell& cell, uint8_t kind, uint16_t operand);
inline void WriteLineCell(quillcore::NodeCell& cell) { WriteElementCell(cell, quillcore::nkLine, 0); }
inline void ClearCell(quillcore::NodeCell& cell) { WriteElementCell(cell, quillcore::nkEmpty, 0); }

// The cell that carries a vertical link drawn at a cursor cell: a step box in
// column 1 carries the links of columns 0 and 1 (a step link), a FROM box the
// link at the cell right of it; otherwise the cursor cell itself.
struct TLinkCarrier {
  int row, column;
  bool step;
};
TLinkCarrier LinkCarrierAt(const quillcore::NetNodeRow* rows, int row, int column);
