// The label a network defines (LBL) or names (JMP, CALL), from its code or its rows.

#include <algorithm>
#include <optional>

#include "decode/Decoder.h"
#include "instr/Predicates.h"
#include "ladder/NodeGrid.h"
#include "query/Query.h"

namespace quillcore {

namespace {

bool WantedNumber(LabelKind kind, int number) {
  return kind == LabelKind::Defined ? number == fnLbl : IsJumpOrCall(number);
}

}  // namespace

LabelFound FindCodeLabel(const CodeImage& image, LabelKind kind, int32_t start, int32_t words) {
  LabelFound out;
  for (int32_t pos = start; pos >= 0 && pos < words;) {
    const std::optional<DecodedInstr> d = DecodeInstr(image, pos);
    if (!d) break;
    if (d->cls == icFunction && !IsSpecial(*d) && WantedNumber(kind, d->kind)) {
      for (int i = 0; i < 6; ++i) out.label[i] = char(d->operands[i] & 0xFF);
      out.label[6] = '\0';
      if (kind == LabelKind::Target) out.target = int16_t(d->operands[6]);
      out.found = true;
      return out;
    }
    pos += d->wordCount;
  }
  return out;
}

LabelFound FindNodeLabel(const RowBuffer& rows, LabelKind kind, int first, int count) {
  LabelFound out;
  const int last = std::min(first + count, kMaxRows);
  for (int r = std::max(first, 0); r < last; ++r) {
    // A middle cell has a cell on either side; one in the first or last column
    // belongs to no box the engine draws.
    for (int c = 1; c < kColumns - 1; ++c) {
      const NodeCell& cell = rows[r].cells[c];
      if (!IsFunctionBox(cell) || BoxColumn(cell) != 1 || !WantedNumber(kind, cell.kind)) continue;
      GetLabelNodeText(rows, r, c, out.label, false);
      out.label[6] = '\0';
      if (kind == LabelKind::Target) out.target = rows[r].cells[c - 1].slotB;
      out.found = true;
      return out;
    }
  }
  return out;
}

}  // namespace quillcore
