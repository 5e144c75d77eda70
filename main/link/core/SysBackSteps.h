#pragma once
// The system-backup window's view of a transfer: which of its eight areas a
// transfer step belongs to, the program phase's hint, and each area's mark.
#include <cstdint>

namespace sys_back_steps {

// Areas in step order, numbered from 1: system data, program, general bits,
// special bits, general registers, special registers, T/C registers, file
// registers; 9 is the finished transfer and 0 no area.
inline constexpr int kAreas = 8;
inline constexpr int kDone = 9;

// The area number of a transfer step (the link's job byte).
int StepIndex(uint8_t step);
// The string id of the program phase's hint for steps 5-9; 0 for others.
int LadderHintId(uint8_t step);

enum class Mark : uint8_t { None, Current, Done };
// An area's mark: current while the step index is its number, done once past it;
// none for an area whose label is disabled.
Mark MarkOf(int area, int stepIndex, bool enabled);

}  // namespace sys_back_steps
