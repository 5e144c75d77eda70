#pragma once
// The simulator library bound at run time: libSimvane.so from a folder (the
// executable's), its six exports and the record of shared memory. The binding
// is process-wide and, once complete, stays until the process ends (the
// library keeps one simulated controller per process).
#include <cstdint>
#include <string>

#include "simvane/Simvane.h"

namespace simvane_binding {

struct Exports {
  GetPlcInterfaceFn GetPlcInterface = nullptr;
  SolveLadderFn SolveLadder = nullptr;
  SimulatorVersionFn SimulatorVersion = nullptr;
  PlcTimerPauseFn PlcTimerPause = nullptr;
  PlcMovePowerHistoryFn PlcMovePowerHistory = nullptr;
  PlcClearPowerHistoryFn PlcClearPowerHistory = nullptr;
};

// Opens folder/libSimvane.so and binds every export. Null when the file is
// missing or lacks an export (such a library is closed again; a binding made
// earlier stays as it was).
const Exports* Load(const std::string& folder);
// The last complete binding; null before the first.
const Exports* Current();

}  // namespace simvane_binding
