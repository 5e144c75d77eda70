/*
 * Turns a transfer's step byte into an area index, from which MarkOf derives each area's mark, and
 * into the program phase's hint.
 */
#include "link/core/SysBackSteps.h"

namespace sys_back_steps {

namespace {

constexpr uint8_t kSysInfoStep = 1, kFirstProgramStep = 5, kLastProgramStep = 9, kFinishedStep = 10;
constexpr uint8_t kFirstAreaStep = 20, kLastAreaStep = 31;
// "系统架构", "只读缓存器", "程序区段", "批注", "向量地址" for steps 5-9.
constexpr int kLadderHints[] = {4430, 4431, 4432, 4433, 4434};

}  // namespace

int StepIndex(uint8_t step) {
  if (step == kSysInfoStep) return 1;
  if (step >= kFirstProgramStep && step <= kLastProgramStep) return 2;
  if (step == kFinishedStep) return kDone;
  // Two steps share each area: 23 gives 3 + 3 / 2 = 4, and 31 gives 8.
  if (step >= kFirstAreaStep && step <= kLastAreaStep) return 3 + (step - kFirstAreaStep) / 2;
  return 0;
}

int LadderHintId(uint8_t step) {
  if (step < kFirstProgramStep || step > kLastProgramStep) return 0;
  return kLadderHints[step - kFirstProgramStep];
}

Mark MarkOf(int area, int stepIndex, bool enabled) {
  if (!enabled) return Mark::None;
  if (stepIndex == area) return Mark::Current;
  // Index 9 is past all eight areas, index 0 past none.
  return stepIndex > area ? Mark::Done : Mark::None;
}

}  // namespace sys_back_steps
