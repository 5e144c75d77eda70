#pragma once
// What a box leaves of the power for the coils that follow it.

#include "instr/DecodedInstr.h"

namespace quillcore {

// Whether the controller goes on after box d with the power it had before the box,
// whatever the box does: timers, SET, RST and END, and the function boxes of one input
// and no output (MOV and the like). None of them answers "not executed", after which the
// controller leaves the coils that follow alone, and none changes the power (END with
// power ends the scan, which skips what follows in every form). A coil right after one of
// them runs as a coil on a branch from the line before the box, which is where the
// decoder draws it. Boxes that change the flow (MC, SKP, BREAK, JMP, CALL) and boxes
// that end their network are none of them.
bool PassesPowerOn(const DecodedInstr& d);

}  // namespace quillcore
