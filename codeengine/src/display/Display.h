#pragma once
// What the input dialogs and the editor show for an operand: its text from the
// node rows, and the hint of its edit field.

#include <cstdint>

#include "frame/Buffers.h"

namespace quillcore {

struct Workspace;

// ---- Operand display texts ----

inline constexpr int kDisplayField = 256;

struct OperandDisplay {
  bool shown = false;
  char text[kDisplayField + 1] = {};
  int32_t attribute = 0;  // a box operand's 32-bit value, a contact's or coil's reference low byte
};

// The last row the display of operand paramIndex of the cell at (row, column) reads
// (the cell's own row is read first).
int DisplayLastRow(const NodeCell& cell, int row, int paramIndex);
// The text of operand paramIndex of the element or box at (row, column) of the working rows.
OperandDisplay DisplayOperand(Workspace& ws, int row, int column, int paramIndex);

// ---- Hint texts ----

inline constexpr int kHintBytes = 301;  // no hint is longer than 300 bytes

struct HintText {
  char text[kHintBytes] = {};
};

// Appends the hint pieces of an operand of this OperandKind (1-154; others add nothing).
void BuildOperandHint(int kind, bool isD32, bool indexable, bool dbl, HintText& out);
// The hint of a box operand (isFunction) or of an element of NodeKind `code`.
void OperandHint(bool isFunction, bool isSpecial, bool isD32, int code, int paramIndex, HintText& out);

}  // namespace quillcore
