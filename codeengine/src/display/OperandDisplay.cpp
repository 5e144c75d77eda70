// The text the editor shows for an operand of an element or a box in the node rows.

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "display/Display.h"
#include "frame/Workspace.h"
#include "instr/Predicates.h"
#include "ladder/NodeGrid.h"
#include "operand/OperandText.h"
#include "tables/OperandOrder.h"
#include "tables/Tables.h"
#include "vocab/Vocabulary.h"

namespace quillcore {

namespace {

// How the built field is returned.
enum class Shown { None, Squeezed, Trimmed, EmptyText };

// Constants of this kind are formatted from both words, whatever the wide bit says.
constexpr int kFloatKind = 32;

struct Slot {
  int row;
  bool slotA;
};

// Where a box keeps operand paramIndex: compare boxes both in their row, the others
// operand k in box row (k + 1) / 2, slot A for even and B for odd k.
Slot OperandSlot(const NodeCell& cell, int row, int paramIndex) {
  const bool compare = IsCompareCell(cell);
  if (compare) return {row, paramIndex == 0};
  // Operand 0 sits in the box's own row in slot A, operands 1 and 2 one row down in B and A,
  // operands 3 and 4 two rows down in B and A.
  return {row + (paramIndex + 1) / 2, paramIndex % 2 == 0};
}

uint16_t SlotValue(const NodeCell& c, bool slotA) { return uint16_t(slotA ? c.slotA : c.slotB); }

// Operand attribute bits of one slot, shifted to slot B's places.
uint8_t SlotBits(const NodeCell& c, bool slotA) { return slotA ? uint8_t(c.attrs >> 1) : c.attrs; }

// Copies no terminator: the field is already filled with blanks and ended by DisplayOperand.
// Longer text is cut at kDisplayField.
void PutText(char* field, const char* text) {
  const size_t n = std::min(std::strlen(text), size_t(kDisplayField));
  std::memcpy(field, text, n);
}

// The characters kept two per slot in the three cells of a box, high byte first.
void PutSlotCharacters(char* field, const NodeCell* cells, bool slotA) {
  // Each word gives two characters, so 0x4142 becomes "AB" and the three cells fill six places.
  for (int c = 0; c < 3; ++c) {
    const uint16_t v = SlotValue(cells[c], slotA);
    field[2 * c] = char(v >> 8);
    field[2 * c + 1] = char(v & 0xFF);
  }
}

Shown Constant(char* field, int kind, uint16_t value, uint16_t extra, bool hex, bool extraPresent) {
  char text[32];
  if (kind == kFloatKind) {
    FloatValueText(value, extra, text, sizeof text);
  } else if (extraPresent) {
    // extra is the high word: 0x0001 with 0x86A0 gives 100000, or 000186A0H in hex.
    const uint32_t v32 = (uint32_t(extra) << 16) | value;
    if (hex)
      std::snprintf(text, sizeof text, "%08" PRIX32 "H", v32);
    else
      std::snprintf(text, sizeof text, "%" PRId32, int32_t(v32));
  } else {
    // These kinds keep a count less one.
    if (kind == 8 || InRange(kind, 16, 18)) value = uint16_t(value + 1);
    // The added one shows in hex as well: a stored 9 of kind 8 reads 10 or 000AH. Kinds 29 and 30
    // print 0xFFFF as 65535, the other decimal kinds as -1.
    if (hex)
      std::snprintf(text, sizeof text, "%04XH", value);
    else if (kind == 29 || kind == 30)
      std::snprintf(text, sizeof text, "%u", unsigned(value));
    else
      std::snprintf(text, sizeof text, "%d", int(int16_t(value)));
  }
  PutText(field, text);
  return Shown::Squeezed;
}

// Fills field and *attribute for a box operand and returns how the field is to be finished. Only
// the box's first row answers; its other rows give None. *attribute may already be set when None
// is returned, which does no harm because DisplayOperand then drops it.
Shown BoxOperand(Workspace& ws, int row, int column, int paramIndex, char* field, int32_t* attribute) {
  const RowBuffer& rows = ws.rows;
  const NodeCell& cell = rows[row].cells[column];
  if (BoxRow(cell) != 0) return Shown::None;
  const bool special = (cell.flags & cfSpecial) != 0;
  if (paramIndex >= GetOperandCount(special, cell.kind)) return Shown::None;
  // The kind is looked up by the operand's place in the code, while the slot below is found by its
  // display index, so the two must not be swapped.
  const int kind = GetOperandKind(special, cell.kind, CodePosition(special, cell.kind, paramIndex));
  if (kind <= 0) return Shown::None;
  const int first = column - BoxColumn(cell);
  const Slot s = OperandSlot(cell, row, paramIndex);
  // Three cells from the box's first column and the operand's row must lie inside the grid before
  // cells is formed.
  if (first < 0 || first + 2 >= kColumns || s.row >= kMaxRows) return Shown::None;
  const NodeCell* cells = &rows[s.row].cells[first];
  // The middle cell holds the value or its low word; the first cell holds the high word in the
  // same slot.
  const NodeCell& operand = cells[1];
  const uint8_t bits = SlotBits(operand, s.slotA);
  const uint8_t firstBits = SlotBits(cells[0], s.slotA);
  const uint16_t value = SlotValue(operand, s.slotA);
  const uint16_t extra = SlotValue(cells[0], s.slotA);
  *attribute = int32_t((uint32_t(extra) << 16) | value);
  const bool prefix = (bits & saBOmitted) != 0;

  switch (kind) {
    case 141:
    case 142:
    case 144:
      if (prefix) return Shown::None;
      PutText(field, SymbolicOperandName(ws, kind, value).c_str());
      return Shown::Squeezed;
    case 143:
      if (!s.slotA || prefix) return Shown::None;
      PutText(field, SymbolicOperandName(ws, kind, value).c_str());
      return Shown::Squeezed;
    case 148: {
      const NetNodeRow& textRow = rows[s.row];
      // Two characters per word, limited to the field size so that the copy cannot overrun it.
      const int chars = std::clamp(2 * textRow.textWords, 0, kDisplayField);
      std::memcpy(field, textRow.text, size_t(chars));
      return Shown::Trimmed;
    }
    case 149:
    case 150: {
      if (!s.slotA) return Shown::None;
      PutSlotCharacters(field, cells, true);
      // Kind 150 continues in slot B, which makes twelve characters instead of six.
      if (kind == 150) PutSlotCharacters(field + 6, cells, false);
      // A length of five means the sixth character is zero. Only such a label goes through
      // HscNameToTimer, and at most five characters are written back.
      if (kind == 149 && !special && cell.kind == fnLbl && strnlen(field, 6) == 5) {
        const std::string name = HscNameToTimer(ws, std::string(field, 5));
        std::memcpy(field, name.data(), std::min(name.size(), size_t(5)));
      }
      return Shown::Trimmed;
    }
    default:
      break;
  }
  // The first cell's bits have their own meaning here: const selects hex and wide says that a high
  // word is present. This test comes before the fnPlso one, so a constant 0 still prints.
  if (bits & saBConst) return Constant(field, kind, value, extra, firstBits & saBConst, firstBits & saBWide);
  if (!special && cell.kind == fnPlso && (paramIndex == 3 || paramIndex == 4) && value == 0)
    return Shown::EmptyText;
  const OperandEnv env = CurrentOperandEnv();
  // For a reference, the wide bit of the middle cell chooses between word and bit notation.
  const RefText t = (bits & saBWide) ? WordRefToText(value, kind, env) : BitRefToText(value, kind, env);
  PutText(field, t.text);
  return Shown::Squeezed;
}

}  // namespace

// Follows the same slot layout as the display itself: operand 4 of a box at row 3 that is not a
// compare box gives row 5. Elements, lower box rows and rows beyond the grid give the cell's own
// row.
int DisplayLastRow(const NodeCell& cell, int row, int paramIndex) {
  if (!IsBox(cell) || BoxRow(cell) != 0) return row;
  // An operand the box does not have is not looked for below it.
  if (paramIndex >= GetOperandCount((cell.flags & cfSpecial) != 0, cell.kind)) return row;
  const int last = OperandSlot(cell, row, paramIndex).row;
  return last < kMaxRows ? last : row;
}

OperandDisplay DisplayOperand(Workspace& ws, int row, int column, int paramIndex) {
  OperandDisplay out;
  if (row < 0 || row >= kMaxRows || column < 0 || column >= kColumns || paramIndex < 0) return out;
  // An error flag on row 0 suppresses the operands of all rows, not just its own.
  if (ws.rows[0].rowFlags & rfError) return out;
  char field[kDisplayField + 1];
  std::memset(field, ' ', kDisplayField);
  field[kDisplayField] = '\0';
  const NodeCell& cell = ws.rows[row].cells[column];
  int32_t attribute = 0;
  Shown shown = Shown::None;
  // An element has a single operand, so paramIndex plays no part here; a negative kind means it
  // has none to show.
  if (!IsBox(cell)) {
    const int kind = GetElementOperandKind(cell.kind);
    if (kind >= 0) {
      PutText(field, BitRefToText(uint16_t(cell.slotA), kind, CurrentOperandEnv()).text);
      attribute = uint8_t(cell.slotA & 0xFF);
      shown = Shown::Squeezed;
    }
  } else {
    shown = BoxOperand(ws, row, column, paramIndex, field, &attribute);
  }
  switch (shown) {
    case Shown::None:
      return out;
    // The operand counts as shown with an empty string, unlike None, which leaves shown false.
    case Shown::EmptyText:
      break;
    case Shown::Squeezed: {
      const int n = SqueezeText(field, kDisplayField);
      field[n] = '\0';
      std::memcpy(out.text, field, size_t(n) + 1);
      break;
    }
    case Shown::Trimmed: {
      // Measured up to the first zero byte, since slot characters may contain zeros. Only the
      // right end is trimmed, so blanks inside the text survive.
      const int n = TrimRight(field, int(strnlen(field, kDisplayField)));
      std::memcpy(out.text, field, size_t(n));
      out.text[n] = '\0';
      break;
    }
  }
  out.shown = true;
  out.attribute = attribute;
  return out;
}

}  // namespace quillcore
