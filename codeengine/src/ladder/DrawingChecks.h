#pragma once
// The checks a network's drawing must pass before it is compiled.

#include "frame/Buffers.h"

namespace quillcore {

// Checks rows top..bottom; 0 or the number of the first failing
// rule (100-103, 110-112, 115, 120-123 for the drawing; 338, 340, 345 for steps).
int CheckDrawing(const RowBuffer& rows, int top, int bottom);
int CheckSteps(const RowBuffer& rows, int top, int bottom);

// Completes or removes the step line in column 1 below an STP box in the first row of
// the network that starts at row top (rows before endRow); 0, 331 or 339/343.
int NormalizeStepLine(RowBuffer& rows, int top, int endRow);

}  // namespace quillcore
