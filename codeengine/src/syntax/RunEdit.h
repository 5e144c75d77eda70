#pragma once
// The checks of an edit made while the controller runs: the whole program with a fixed
// set of rules left out, and one edited MC, MCE, SKP, SKPE or LBL box.

#include <cstdint>

#include "quillcore/NodeRow.h"

namespace quillcore {

struct Workspace;

// Checks the loaded program (both images loaded, check state reset) as an online edit:
// without the duplicate-use, unnumbered, open-contact and incomplete-instruction findings
// and the call-flow entries; without the header, label and vector findings unless strict.
// True when nothing was found; otherwise message (128 bytes) receives the first finding's
// text, its blanks thinned.
bool RunEditProgramCheck(Workspace& ws, bool strict, char* message);

// Removes every blank from the second character on in one pass over the text's length:
// a removed blank pulls the next character into its place, which is not looked at again
// (a run of k blanks keeps k / 2).
void ThinBlanks(char* text);

// The edited network's box at row, column (rows loaded into the workspace, both images
// loaded): 1 when its edit is acceptable, 0 with the reason number in *reason (-1 for an
// invalid header, which has no text).
struct BoxEdit {
  bool deleting;
  const uint8_t* code;  // the new code, high byte first
  int32_t codeWords;
  int32_t networkStart;  // byte offsets of the old network in the image
  int32_t networkEnd;
  int row;
  int column;
};
int RunEditBoxCheck(Workspace& ws, const BoxEdit& edit, int* reason);

}  // namespace quillcore
