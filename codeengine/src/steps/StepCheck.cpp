// The step-ladder check: its passes, the loops it finds complete and what it stores.
#include "steps/StepCheck.h"

#include "frame/EngineParams.h"
#include "image/ImageHeader.h"
#include "steps/StepFindings.h"
#include "steps/StepState.h"

namespace quillcore {

namespace {

// Completes the step-ladder check and stores its outcome in the program image. RunStepCheck runs
// three passes over one StepState; the last, StepPassCrossings, judges the loops, steps and TO
// elements held there. The complete loops and the syntax result are then written through
// SetRecorded, which also records each changed byte as a correction, and the program sum follows.
void SetRecorded(Workspace& ws, int offset, uint8_t value) {
  ws.image.bytes[offset] = value;
  AddImageCorrection(ws.check, uint16_t(offset), value);
}

}  // namespace

// Third pass: entries of the loops, and TO elements that cross between branches or loops.
void StepPassCrossings(StepState& s) {
  for (int i = 0; i < kLoops; ++i) {
    const LoopInfo& loop = s.loops[i];
    // A loop without an STP place is not in the program and gets no findings.
    if (loop.stpPlace < 0) continue;
    if (loop.orgEntries == 0 && !loop.enteredFromLoop)
      s.Warning(sfLoopNotEntered, loop.stpPlace, StepElement::Stp, i);
    if (loop.orgEntries >= 2) s.Warning(sfLoopEnteredTwice, loop.stpPlace, StepElement::Stp, i);
  }
  for (int i = 0; i < s.toCount; ++i) {
    const StepTo& to = s.tos[i];
    const StepInfo& target = s.steps[to.target];
    if (!to.crossing || !target.stp || target.stpNetwork == to.network) continue;
    // A negative level means outside any branch, and a TO without a source step counts as such.
    // From 1 to -1 leaves a branch, -1 to 1 enters one, and 0 to 2 changes between levels.
    const int from = to.source >= 0 ? s.steps[to.source].branchLevel : -1;
    const int into = target.branchLevel;
    if (from >= 0 && into < 0)
      s.Error(sfLeavesBranch, to.place, StepElement::To, to.target);
    else if (from < 0 && into >= 0)
      s.Error(sfEntersBranch, to.place, StepElement::To, to.target);
    else if (from >= 0 && into >= 0 && from != into)
      s.Error(sfOtherBranchLevel, to.place, StepElement::To, to.target);
    if (target.stpLoop != to.loop) s.Warning(sfToOtherLoop, to.place, StepElement::To, to.target);
  }
}

uint8_t RunStepCheck(Workspace& ws) {
  StepState s(ws);  // about 130 KB, on the stack: the engine allocates nothing
  StepPassElements(s);
  StepPassTransfers(s);
  StepPassCrossings(s);
  // Bit i stands for loop i, so complete loops 0 and 2 give 5. After a step error the mask stays
  // 0.
  uint8_t mask = 0;
  if (s.stepError)
    ws.check.passed = false;
  else
    for (int i = 0; i < kLoops; ++i)
      if (s.loops[i].complete) mask = uint8_t(mask | (1u << i));
  const bool v4 = gEngineParams.ladVersion == 3;
  SetRecorded(ws, v4 ? kV4StepByte : kOldStepByte, mask);
  SetRecorded(ws, v4 ? kV4Syntax : kOldSyntax, ws.check.passed ? 1 : 0);
  // The sum is stored after both bytes above have changed, then read back from the image to be
  // recorded. It takes two bytes in the V4 layout and one in the old.
  StoreProgramSum(ws.image);
  const int sum = v4 ? kV4ProgramSum : kOldProgramSum;
  AddImageCorrection(ws.check, uint16_t(sum), ws.image.bytes[sum]);
  if (v4) AddImageCorrection(ws.check, uint16_t(sum + 1), ws.image.bytes[sum + 1]);
  return mask;
}

}  // namespace quillcore
