#pragma once
// The step-ladder check: steps, loops, parallel branches and their merges.

#include <cstdint>

namespace quillcore {

struct Workspace;

// Checks the step ladders of the loaded program (the header check has run), recording
// step errors (kind 4) and warnings (kind 5). Stores the mask of complete loops (bit i
// for S i; 0 after a step error) and the program-passed flag into the image with the
// program sum, each recorded as an image correction. Returns the mask.
uint8_t RunStepCheck(Workspace& ws);

}  // namespace quillcore
