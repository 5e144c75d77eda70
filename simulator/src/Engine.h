#pragma once
// The pieces of SolveLadder: the interpreter, breakpoints, the per-scan preparation,
// the time base and clock, and the clear operations.

#include <cstdint>

#include "Core.h"

namespace simvane {

// Interpreter (ScanEngine.cpp).
void RunScan(int mode);
void ExecFunction();
// The run state from the pre-decoded program (DecodedRun.cpp): false when the code at
// the program counter is left to the reference interpreter.
bool RunDecoded();

// Breakpoints (Breakpoints.cpp).
bool CheckBreakHere();
// False when no breakpoint, no break condition and no skip-once can stop the scan.
bool BreakChecksArmed();
// A breakpoint or a break condition is set in the image (a handler may write there).
inline bool BreakBlockArmed() { return Get16(kBreakCount) != 0 || gMemory.image[kConditionKind] != 0; }
int CheckBreak(uint32_t address);
void SkipNextBreakCheck();
// A skip-once left unused by a continuation that had nothing to run does not carry over.
void DropSkipOnce();
void ResetBreakCondition();

// Time base and clock (TimeBase.cpp, Clock.cpp).
void PauseTimeBase();
void StartTimeBase();
void UpdateTimeBase();
// Milliseconds of the latest time-base update (the PC's elapsed time and what the host
// added to the 10 ms accumulator), each millisecond counted in one update only.
uint16_t ScanMilliseconds();
void UpdateClock();
void ResetClockBase();

// Preparation and clears (Preparation.cpp).
void UpdateInputEdges();
void TakeInputCopy();
void MarkHostChanges();
void ClearHostChangeEdges();
void TakeHostSnapshots();
void ClearNonRetentiveRelays();
void ClearRetentiveRelays();
void ClearNonRetentiveRegisters();
void ClearRetentiveRegisters();

}  // namespace simvane
