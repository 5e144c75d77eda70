#pragma once
// Whether a decoded network may be offered for editing: its drawing, compiled back with
// the engine's parameters, must give its words again, or words that run the same by the
// controller's rules (runs/CompareRuns.h). A user who opens, edits elsewhere and saves
// must not change what the controller runs without seeing it.

#include <cstdint>

namespace quillcore {

struct Workspace;

enum class WriteBack {
  Same,       // the same words, or words that run the same
  Refused,    // the compile refuses the drawing; each instruction alone writes back the same
  Otherwise,  // other words
};

struct WriteBackResult {
  WriteBack result;
  int index;  // for Otherwise: the instruction of the network where they first differ
};

// Compiles the workspace's rows [0, rows), decoded from the network at words [start, end)
// of its image (its instructions in the workspace's network list), and compares what the
// two codes run; Otherwise names the instruction whose effect first differs. Where the
// compile refuses the drawing, code the compiler never writes where it stands and that
// the drawing shows otherwise than the controller runs it (a coil after a box that may
// not run, an ORG the drawing joins to the rows above, a TR bit named otherwise than by
// an OUT TR/LD TR pair) writes back otherwise; the rest must write back instruction by
// instruction. The rows, image and network list are left as they were; ws.guard keeps
// how it decided and the comparison's verdict.
WriteBackResult CheckWriteBack(Workspace& ws, int rows, int32_t start, int32_t end);

// The decode for editing: `made` rows decoded from [start, end) as CodeTranNet gave them.
// A network that writes back otherwise becomes one row with rfError and teWrittenOtherwise;
// a drawing the compile refuses stays drawn (only an edit must compile) while each of its
// instructions writes back alone. Returns the rows.
int GuardDrawing(Workspace& ws, int made, int32_t start, int32_t end);

}  // namespace quillcore
