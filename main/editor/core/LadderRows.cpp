/*
 * A network's width and kind are read from flags in its first row, so a network without rows
 * counts as narrow and as neither comment nor directive. Box facts come from the instruction
 * database, looked up by the cell's table flag and code.
 */
#include "editor/core/LadderRows.h"

#include <cstring>

#include "model/ImageBytes.h"
#include "model/TTvPLC.h"
#include "quillcore/Quillcore18.h"
#include "tvplcdb/FunDB.h"

using quillcore::NetNodeRow;

namespace {

const NetNodeRow* FirstRow(const TTvNet& net) { return net.Rows.empty() ? nullptr : &net.Rows.front(); }

}  // namespace

bool IsWideNet(const TTvNet& net) {
  const NetNodeRow* row = FirstRow(net);
  return row != nullptr && (row->rowFlags & quillcore::rfWide);
}

int LastColumnOf(const TTvNet& net) {
  return IsWideNet(net) ? quillcore::kColumns - 1 : quillcore::kNarrowColumns - 1;
}

bool IsCommentNet(const TTvNet& net) {
  const NetNodeRow* row = FirstRow(net);
  return row != nullptr && (row->textFlags & quillcore::tfText);
}

bool IsBlockDirectiveNet(const TTvNet& net) {
  const NetNodeRow* row = FirstRow(net);
  return row != nullptr && (row->textFlags & quillcore::tfBlockStart);
}

bool IsNetDisplayLocked(const TTvNet& net) { return net.Locked && !IsBlockDirectiveNet(net); }

const TFunData* BoxDataOf(const quillcore::NodeCell& cell) {
  return FunDB.GetFunDataByNodeCode(cell.flags & quillcore::cfSpecial, cell.kind);
}

int BoxHeight(const TFunData& data) { return data.boxSize & 0x0F; }

// boxSize packs both measures: 0x23 gives height 3 from the low four bits and width 2 from the two
// bits above.
int BoxWidth(const TFunData& data) { return (data.boxSize >> 4) & 0x03; }

int TranslationErrorOf(const TTvNet& net) {
  if (!net.DecodeError || net.Rows.empty()) return 0;
  int32_t error = 0;
  // The number lies among the row's raw bytes; memcpy reads it without relying on alignment or
  // breaking aliasing rules.
  std::memcpy(&error, reinterpret_cast<const uint8_t*>(&net.Rows.front()) + quillcore::kRowErrorOffset,
              sizeof error);
  return error;
}

int BoxHeightOf(const quillcore::NodeCell& cell) {
  const TFunData* data = BoxDataOf(cell);
  const int height = data != nullptr ? BoxHeight(*data) : 0;
  return height > 0 ? height : 1;
}

bool IsCompareBox(bool basic, uint8_t code) { return TTvPLC::IsCompareFunc(basic ? 1 : 0, code); }

TLinkCarrier LinkCarrierAt(const NetNodeRow* rows, int row, int column) {
  const quillcore::NodeCell& stepCell = rows[0].cells[1];
  // The step box is looked for in the first row whatever row is asked, yet the result keeps the
  // caller's row: row 2, column 0 gives {2, 1, true}.
  if (column <= 1 && (IsBoxCell(stepCell, true, kBasicSTPI) || IsBoxCell(stepCell, true, kBasicSTP)))
    return {row, 1, true};
  // With a FROM box in column 4, a link drawn at column 5 is carried by column 4.
  if (column >= 2 && IsBoxCell(rows[row].cells[column - 1], true, kBasicFROM))
    return {row, column - 1, false};
  return {row, column, false};
}

AnsiString BoxOperandText(const NetNodeRow* rows, int row, int column) {
  char text[64] = {};
  return GetParaStrToDisp(rows, row, column, 0, text) ? AnsiString(text) : AnsiString();
}

AnsiString CodeJumpLabel(const TTvNet& net) {
  char text[64] = {};
  int16_t kind = 0;
  if (net.Length == 0 || !GetNetMcCJLabStr(CodeWords(net.Code), net.Length / 2, text, &kind)) return {};
  return text;
}

void WriteElementCell(quillcore::NodeCell& cell, uint8_t kind, uint16_t operand) {
  // Saved before the memset, which also clears the box flags and position, so a former box cell
  // becomes a plain element.
  const uint8_t links = cell.links & kAllLinks;
  std::memset(&cell, 0, sizeof cell);
  cell.links = links;
  cell.kind = kind;
  // Operands above 32767 are stored as negative numbers; casting back to uint16_t restores them,
  // as with 40000 and -25536.
  cell.slotA = int16_t(operand);
  const bool hasOperand = (kind >= quillcore::nkContact && kind <= quillcore::nkCoilNotL) ||
                          kind == quillcore::nkCoilSet || kind == quillcore::nkCoilReset;
  if (hasOperand) cell.attrs = quillcore::saAPresent;
}
