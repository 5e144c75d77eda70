// Storing an operand text into the cells of a box: names of labels, jumps and calls,
// the text of ->ASC and of a text definition, and checked operands.
#include <algorithm>
#include <cstring>

#include "check/OperandCheck.h"
#include "edit/EditGrid.h"
#include "edit/Edits.h"
#include "frame/Workspace.h"
#include "instr/Predicates.h"
#include "operand/OperandErrors.h"
#include "tables/OperandOrder.h"
#include "tables/Tables.h"

namespace quillcore {

namespace {

constexpr size_t kLabelChars = 6;
constexpr size_t kAsciiChars = 12;
constexpr size_t kTextDefChars = 200;
constexpr uint8_t kSetRstRegister = 0x80;  // box position bit of a SET/RST operand that is a bit

// Two characters of text from position i as one word, high byte first; 0 past the end.
int16_t CharPair(std::string_view text, size_t i) {
  const auto at = [&text](size_t n) { return n < text.size() ? uint8_t(text[n]) : uint8_t(0); };
  return int16_t(PackBytes(at(i), at(i + 1)));
}

// The characters of a label, jump or call box: two per cell in slot A of its three cells.
// The name slot is then no longer marked as not entered, as the decoder draws it.
void StoreName(NetNodeRow& row, int left, std::string_view text) {
  text = text.substr(0, kLabelChars);
  for (int i = 0; i < 3; ++i) row.cells[left + i].slotA = CharPair(text, size_t(2 * i));
  row.cells[left + 1].attrs &= uint8_t(~saAOmitted);
}

// ->ASC keeps twelve characters in slot A, then slot B, of its first row's three cells.
void StoreAsciiText(NetNodeRow& row, int left, std::string_view text) {
  text = text.substr(0, kAsciiChars);
  for (int i = 0; i < 6; ++i) {
    NodeCell& cell = row.cells[left + i % 3];
    (i < 3 ? cell.slotA : cell.slotB) = CharPair(text, size_t(2 * i));
  }
  SetFlags(row.cells[left + 1].attrs, saAOmitted, text.empty());
}

// A text definition's text lies in its row's head. The area is cleared up to the virtual
// cell, which it must not reach.
void StoreDefinedText(NetNodeRow& row, std::string_view text) {
  text = text.substr(0, kTextDefChars);
  std::memset(row.text, 0, sizeof row.text);
  std::memcpy(row.text, text.data(), text.size());
  row.textWords = int32_t((text.size() + 1) / 2);
}

// The marks of an operand slot in the operand cell, as the cell layout defines them and
// the decoder draws them: omitted, the type mark (0x20/0x10) and "shows as a constant"
// (0x80/0x40).
struct SlotMarks {
  bool omitted;
  bool typeMark;
  bool shownConstant;
};

SlotMarks MarksOf(bool special, int number, int index, int kind, const OperandParse& p, uint16_t word) {
  const bool omitted = p.empty;
  const bool constant = p.constant && !omitted;
  if (special) {
    if (number <= skCounter32) return {omitted, true, constant};  // timer and counter presets
    return {omitted, false, false};                               // the step number of a step box
  }
  // Z-WR's first box operand (D, a bit or a register) keeps the flag that marks a register
  // in the type mark, as SET and RST do; the compiler reads it from there.
  if (number == fnZWrite && index == 0) return {omitted, !omitted && p.isWord, false};
  const bool typeMark = InRange(kind, 0, 80);
  if (IsCompareNumber(number)) return {omitted, typeMark, constant};
  const bool small = !omitted && InRange(kind, 0, 40) && IsSmallConstant(kind, word);
  return {omitted, typeMark, constant || InRange(kind, 81, 120) || small};
}

// Writes a checked operand into its slot of the operand cell and its extra word into the
// same slot of the box's first cell, with the hex flag of the text there. An empty text
// leaves the operand omitted.
void StoreChecked(NodeCell& op, NodeCell& first, bool slotA, const OperandCheckResult& check, uint16_t word,
                  bool extraWord, const SlotMarks& m) {
  const uint8_t present = slotA ? saAPresent : saBPresent, omit = slotA ? saAOmitted : saBOmitted;
  const uint8_t mark = slotA ? saAWide : saBWide, shown = slotA ? saAConst : saBConst;
  op.attrs = uint8_t(op.attrs & ~(present | omit | mark | shown));
  op.attrs |= present;
  if (m.omitted) op.attrs |= omit;
  if (m.typeMark) op.attrs |= mark;
  if (m.shownConstant) op.attrs |= shown;
  (slotA ? op.slotA : op.slotB) = int16_t(m.omitted ? 0 : word);
  first.attrs = uint8_t(first.attrs & ~(mark | shown));
  if (extraWord) first.attrs |= mark;
  if (check.parse.hex && !m.omitted) first.attrs |= shown;
  (slotA ? first.slotA : first.slotB) = int16_t(extraWord && !m.omitted ? check.second : 0);
}

}  // namespace

int StoreBoxOperand(Workspace& ws, int rowCount, int row, int column, int k, std::string_view text) {
  RowBuffer& rows = ws.rows;
  if (row < 0 || row >= rowCount || column < 1 || column >= kColumns - 1) return kErrParamColumn;
  const NodeCell cell = rows[row].cells[column];
  if (!IsBox(cell) || BoxColumn(cell) != 1) return kErrParamColumn;
  const bool special = (cell.flags & cfSpecial) != 0;
  const bool d = (cell.flags & cfDouble) != 0;
  const int number = cell.kind;
  int index = k;
  if (special && number <= skCounter32) {
    if (k == 0) return 0;  // the timer or counter number is not an operand of the box
    index = k - 1;
  }
  const int count = GetOperandCount(special, number);
  if (count == 0) return kErrNoOperand;
  if (index >= count) return kErrTooManyParams;
  const int top = row - BoxRow(cell);
  if (top < 0) return kErrParamRow;
  NetNodeRow& topRow = rows[top];
  if (!special) {
    if (number == fnLbl || IsJumpOrCall(number)) {
      StoreName(topRow, column - 1, text);
      return 0;
    }
    if (number == fnToAsc && index == 0) {
      StoreAsciiText(topRow, column - 1, text);
      return 0;
    }
    if (number == fnTextDef) {
      StoreDefinedText(topRow, text);
      return 0;
    }
  }
  // The box shows the operands in display order; the tables list them by code position.
  // The check takes the display position and converts it itself.
  const int code = CodePosition(special, number, index);
  const OperandCheckResult check = CheckOperandTextInCell(ws, text, special, d, number, k, cell);
  if (check.code != 0) return check.code;
  const BoxSlot slot = BoxOperandSlot(special, number, index);
  const int opRow = top + slot.row;
  if (opRow >= rowCount) return kErrParamRow;
  NodeCell& op = rows[opRow].cells[column];
  if (!IsBox(op) || BoxColumn(op) != 1 || BoxRow(op) != slot.row || op.kind != number) return kErrParamRow;
  const int kind = GetOperandKind(special, number, code);
  uint16_t word = check.word;
  if ((kind == 8 || InRange(kind, 16, 18)) && check.parse.constant) --word;
  if (special) {
    if (number <= skCounter32 && check.parse.constant && check.parse.negative) return kErrNegative;
    if (number == skSet || number == skRst) {
      if (d && !check.parse.isWord) return kErrLeading;
      op.slotA = int16_t(word);
      op.attrs = uint8_t((op.attrs & ~(saAPresent | saAOmitted | saAWide | saAConst)) | saAPresent);
      SetFlags(op.attrs, saAWide, check.parse.isWord);
      SetFlags(op.boxPos, kSetRstRegister, !check.parse.isWord);
      return 0;
    }
    if (IsStpKind(number) && !check.parse.empty) {
      const uint8_t stp = word > kStepS19 ? skStpOther : skStp;
      topRow.cells[column - 1].kind = stp;
      topRow.cells[column].kind = stp;
    }
  }
  StoreChecked(op, rows[opRow].cells[column - 1], slot.slotA, check, word,
               IsTwoWordOperand(special, d, number, code),
               MarksOf(special, number, index, kind, check.parse, word));
  return 0;
}

}  // namespace quillcore
