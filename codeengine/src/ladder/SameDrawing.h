#pragma once
// The compiler's check of its own code: the words it emitted for a network decode to
// the drawing it was given.

#include <cstdint>

#include "frame/Buffers.h"

namespace quillcore {

struct Workspace;

// A row without anything drawn in it: every cell a plain empty cell without links.
bool IsEmptyRow(const NetNodeRow& row);
// A row that only lets lines pass: every cell a plain empty cell whose vertical line or
// step line, if any, runs on both up and down. Taking it out of a network joins the
// lines above and below it and changes nothing else.
bool IsPassingRow(const NetNodeRow& row);

// Decodes the emitted words [begin, end) and compares the rows with the workspace's rows
// top..bottom that they were compiled from. 0, teUndecodable (the words do not decode
// as one network of exactly those words) or teRedrawnOtherwise (they decode to another
// drawing).
//
// The same drawing is what the user sees and what the code says: element kinds and
// their operands, links, the boxes with their flags, places, operands, omission marks
// and constant flags, texts, and the rows. Not compared, because the code does not
// carry them and the decoder derives them: the present marks of operand slots, the
// type marks of box operands and high words, the hex flag of a typed constant, the
// marks of box position bit 7, a "shows as a constant" mark the decoder adds, and the
// operand attributes, spare slot and flags of plain cells; nkCoilL and nkCoilNotL are
// coils of kinds 7 and 8. A wide drawing whose code carries no width decodes narrow:
// it is the same drawing when narrowing it as the editor does gives the decoded rows.
int CheckRedraw(Workspace& ws, int top, int bottom, int32_t begin, int32_t end);

}  // namespace quillcore
