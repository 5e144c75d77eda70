// The step-ladder check.
#include "steps/StepCheck.h"

namespace quillcore {

uint8_t RunStepCheck(Workspace&) { return 0; }

}  // namespace quillcore
