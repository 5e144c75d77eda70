#include "ladder/SameDrawing.h"

#include <algorithm>
#include <cstring>

#include "edit/Edits.h"
#include "frame/TranslationErrors.h"
#include "frame/Workspace.h"
#include "ladder/CodeToLadder.h"
#include "ladder/NodeGrid.h"
#include "tables/OperandOrder.h"
#include "tables/Tables.h"

namespace quillcore {

namespace {

constexpr uint8_t kOmitted = saAOmitted | saBOmitted;
constexpr uint8_t kConstant = saAConst | saBConst;
constexpr uint8_t kBoxPlace = 0x3F;  // box row and column of byte 3; bit 7 is a derived mark

uint8_t CoilForm(uint8_t kind) {
  if (kind == nkCoilL) return nkCoil;
  if (kind == nkCoilNotL) return nkCoilNot;
  return kind;
}

bool HasOperand(uint8_t kind) { return InRange(kind, nkContact, nkContactDown) || IsCoilKind(kind); }

// Operand-attribute bits of a box cell that the code carries. `exact` must agree; a
// `kept` bit set in the drawing must come back (the decoder may add it as a display
// mark: a constant by its operand type or small value).
struct AttrRule {
  uint8_t exact = 0;
  uint8_t kept = 0;
};

// Whether the constant flag of operand k of function `number` means anything: the
// operand exists and its kind is not one shown by name or text whatever the flag says
// (symbolic names 141-144, texts and labels 148-150).
bool ConstantMatters(int number, int k) {
  if (k < 0 || k >= GetOperandCount(false, number)) return false;
  const int kind = GetOperandKind(false, number, CodePosition(false, number, k));
  return kind > 0 && !InRange(kind, 141, 144) && !InRange(kind, 148, 150);
}

AttrRule CarriedAttrs(const NodeCell& cell) {
  AttrRule rule;
  if (BoxColumn(cell) != 1) return rule;  // high words carry only marks the tables give
  rule.exact = kOmitted;
  if (cell.flags & cfSpecial) {
    if (cell.kind <= skCounter32) rule.kept = kConstant;
    if (cell.kind == skSet || cell.kind == skRst) rule.exact |= saAWide;  // their constant flag
    return rule;
  }
  // Operands of the slots: row 0 holds operand 0 in slot A (and a compare box operand 1
  // in slot B); row r operands 2r - 1 (B) and 2r (A).
  const int r = BoxRow(cell);
  const int inA = 2 * r, inB = r == 0 ? (IsCompareNumber(cell.kind) ? 1 : -1) : 2 * r - 1;
  if (ConstantMatters(cell.kind, inA)) rule.kept |= saAConst;
  if (ConstantMatters(cell.kind, inB)) rule.kept |= saBConst;
  // Z-WR keeps the constant flag of its first operand in the type mark.
  if (cell.kind == fnZWrite && r == 0) rule.exact |= saAWide;
  return rule;
}

bool SameCell(const NodeCell& drawn, const NodeCell& again) {
  if (IsBox(drawn) != IsBox(again)) return false;
  if (!IsBox(drawn)) {
    const uint8_t kind = CoilForm(drawn.kind);
    return kind == CoilForm(again.kind) && drawn.links == again.links &&
           (!HasOperand(kind) || drawn.slotA == again.slotA);
  }
  const AttrRule rule = CarriedAttrs(drawn);
  return drawn.flags == again.flags && drawn.links == again.links && drawn.kind == again.kind &&
         ((drawn.boxPos ^ again.boxPos) & kBoxPlace) == 0 && drawn.slotA == again.slotA &&
         drawn.slotB == again.slotB && ((drawn.attrs ^ again.attrs) & rule.exact) == 0 &&
         (drawn.attrs & rule.kept & ~again.attrs) == 0;
}

bool SameRow(const NetNodeRow& drawn, const NetNodeRow& again) {
  if ((drawn.rowFlags ^ again.rowFlags) & rfWide) return false;
  for (int c = 0; c < kColumns; ++c)
    if (!SameCell(drawn.cells[c], again.cells[c])) return false;
  if ((drawn.textFlags | again.textFlags) & tfText) {
    if (drawn.textWords != again.textWords) return false;
    const size_t bytes = size_t(2 * std::clamp(again.textWords, 0, kTextWordsMax));
    if (std::memcmp(drawn.text, again.text, bytes) != 0) return false;
  }
  return true;
}

}  // namespace

bool IsEmptyRow(const NetNodeRow& row) {
  for (const NodeCell& c : row.cells)
    if (IsBox(c) || c.kind != nkEmpty || c.links != 0) return false;
  return true;
}

bool IsPassingRow(const NetNodeRow& row) {
  constexpr uint8_t kLine = lkUp | lkDown, kRail = lkStepUp | lkStepDown;
  for (const NodeCell& c : row.cells) {
    if (IsBox(c) || c.kind != nkEmpty) return false;
    if ((c.links & ~(kLine | kRail)) != 0) return false;
    const uint8_t line = c.links & kLine, rail = c.links & kRail;
    if ((line != 0 && line != kLine) || (rail != 0 && rail != kRail)) return false;
  }
  return true;
}

int CheckRedraw(Workspace& ws, int top, int bottom, int32_t begin, int32_t end) {
  DecodeScratch& s = ws.redraw;
  const int32_t words = std::min(end, int32_t(kEmittedWords));
  std::memcpy(s.image.bytes, ws.emitted.bytes, size_t(words) * 2);
  s.image.end = words;
  int32_t next = 0, handled = 0;
  const int made = CodeTranNet(DecodeTarget{s.image, s.network, s.rows, s.cells}, begin, next, handled);
  if (made == 0 || RowError(s.rows[0]) != 0 || next != end) return teUndecodable;
  const int count = bottom - top + 1;
  const NetNodeRow* drawn = &ws.rows[size_t(top)];
  RowBuffer narrowed;
  if ((drawn[0].rowFlags & rfWide) && !(s.rows[0].rowFlags & rfWide)) {
    // The code keeps no width: the decoder draws the network narrow.
    narrowed = RowBuffer{};
    std::copy(drawn, drawn + count, narrowed.begin());
    if (NarrowNetwork(narrowed, count) != 0) return teRedrawnOtherwise;
    drawn = narrowed.data();
  }
  if (made != count) return teRedrawnOtherwise;
  for (int r = 0; r < count; ++r)
    if (!SameRow(drawn[r], s.rows[size_t(r)])) return teRedrawnOtherwise;
  return 0;
}

}  // namespace quillcore
