#pragma once
// The checks a network's drawing must pass before it is compiled.

namespace quillcore {

// Checks rows top..bottom of the working rows; 0 or the number of the first failing
// rule (100-103, 110-112, 115, 120-123 for the drawing; 338, 340, 345 for steps).
int CheckDrawing(int top, int bottom);
int CheckSteps(int top, int bottom);

}  // namespace quillcore
