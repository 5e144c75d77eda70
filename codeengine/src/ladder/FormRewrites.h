#pragma once
// The rewrites of the equal forms (EqualForms.h): each takes a network's instructions
// to the one form of what it makes equal. Each is applied to the code as read and to the
// code a compile wrote, so that only what the rewrite makes equal disappears; none may
// make two lists equal that run otherwise.

#include "ladder/FormList.h"

namespace quillcore {

// Head bit 3 of every box is cleared.
void ClearHeadBit3(FormList& list);
// Head bit 1 of every TKEY is cleared.
void ClearTkeyHeadBit1(FormList& list);
// FROM's second word becomes 0.
void ClearFromSecondWord(FormList& list);
// A 7SGDL loses the closing 0 word the compile would not write.
void DropClosingZero(FormList& list);
// Every ORLD loses its row and column.
void ClearOrLdPlace(FormList& list);
// Runs count 0; AND lines go, unless a box's outputs end there; AND open runs in a row
// become one.
void JoinLines(FormList& list);
// An LD TR that follows the outputs its OUT TR leads to directly goes, and then the
// OUT TR that no instruction reads.
void UseOutputAnchor(FormList& list);
// An OUT TR right before a box that passes the power on (PowerAfterBox.h), and its LD TRs
// (the first right after the box, the others each after a run of coils), go when the
// outputs that follow change only the power.
void PassPowerPastBox(FormList& list);
// A TR pair whose lower branch rejoins by an ORLD becomes two blocks joined by ANDLD.
void TrPairAsBlocks(FormList& list);
// An LD directly closed by an ORLD becomes an OR.
void OrForLdOrLd(FormList& list);
// The TR bits are numbered from 0 in the order the instructions name them.
void RenumberTrBits(FormList& list);

}  // namespace quillcore
