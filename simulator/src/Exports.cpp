// The six exports of the library and the actions of SolveLadder's modes.

#include <stdio.h>

#include <algorithm>
#include <cstring>

#include "Core.h"
#include "DispatchTable.h"
#include "Engine.h"
#include "Handlers.h"
#include "platform/AtomicFile.h"

#define SIMVANE_EXPORT extern "C" __attribute__((visibility("default")))

namespace simvane {

TSimInterface gInterface = {gMemory.image, gMemory.program, kFunctionFlags.data(), 0};

namespace {

enum class FirstScan { NotStarted, Started, Done };
FirstScan gFirstScan = FirstScan::NotStarted;

void SetStartBits() {
  for (unsigned n = 4066; n <= 4091; ++n) SetBit(n, true);
}

void LoadRegStatus() {
  FILE* f = fopen(kRegStatusFileName, "rb");
  if (!f) return;
  const size_t got = fread(gMemory.image, 1, kRegImageSize, f);
  (void)got;  // a shorter file leaves the rest cleared
  fclose(f);
}

// The image is written beside the file and renamed over it, so a failed save leaves the
// previous file whole; a failure is not reported (the host expects none).
void SaveRegStatus() { (void)WriteFileAtomic(kRegStatusFileName, gMemory.image, kRegImageSize); }

void RunStart() {
  StartTimeBase();
  ResetStepGroups();
  SetBit(kM1924, true);
  if (!(GetBit(kM2001) && IsDisabled(kM2001))) {
    std::memset(gMemory.image + kDisableFlags, 0, 512);
    SetBit(kM2001, false);
  }
  ClearNonRetentiveRegisters();
  ClearNonRetentiveRelays();
  for (unsigned n : {kM1912, kM1914, kM1915, kM1916, kM1917, kM1919, kM1957, kM1969, kM1973, kM1975})
    SetBit(n, false);
  std::memset(gMemory.image + kRisingEdges, 0, 512);
  std::memset(gMemory.image + kFallingEdges, 0, 512);
  TakeInputCopy();
  std::memset(gMemory.image + kPowerHistory, 0, kRisingEdges - kPowerHistory);
  gFirstScan = FirstScan::Started;
  // Initial values of R5000 onward from the program image.
  const uint32_t words = std::min<uint32_t>(ProgramLE16(0x1DE), 3072);
  const uint32_t from = ProgramLE16(0x116);
  const uint32_t bytes = std::min<uint32_t>(2 * words, kProgramAreaSize - from);
  std::memcpy(gMemory.image + kRegR5000, gMemory.program + from, bytes);
}

void ColdStart() {
  uint8_t keep[kBreakpointBlockSize];
  std::memcpy(keep, gMemory.image + kBreakpointBlock, sizeof keep);
  std::memset(gMemory.image, 0, kRegImageSize);
  std::memcpy(gMemory.image + kBreakpointBlock, keep, sizeof keep);
  ResetClockBase();
  TakeHostSnapshots();
  SetStartBits();
}

// The per-scan preparation of a one-scan request; false when M1912 holds the program.
bool PrepareScan() {
  if (gFirstScan == FirstScan::Started) {
    SetBit(kM1924, false);
    gFirstScan = FirstScan::Done;
  }
  UpdateInputEdges();
  MarkHostChanges();
  SetBit(kM1925, !GetBit(kM1925));
  UpdateTimeBase();
  if (GetBit(kM1912)) return false;
  if (GetBit(kM1914)) ClearNonRetentiveRelays();
  if (GetBit(kM1915)) ClearRetentiveRelays();
  if (GetBit(kM1916)) ClearNonRetentiveRegisters();
  if (GetBit(kM1917)) ClearRetentiveRegisters();
  return true;
}

}  // namespace
}  // namespace simvane

using namespace simvane;

SIMVANE_EXPORT TSimInterface* GetPlcInterface() {
  std::memset(gMemory.image, 0, kRegImageSize);
  LoadRegStatus();
  SetStartBits();
  gFirstScan = FirstScan::NotStarted;
  return &gInterface;
}

SIMVANE_EXPORT void SolveLadder(int32_t modeArg) {
  int mode = modeArg & 0xFF;
  switch (mode) {
    case kModeSave:
      SaveRegStatus();
      return;
    case kModeColdStart:
      ColdStart();
      mode = kModeRunStart;  // then exactly as a RUN start
      [[fallthrough]];
    case kModeRunStart:
      RunStart();
      break;
    case kModeOneScan:
      if (!PrepareScan()) return;
      break;
    default:
      break;
  }
  UpdateClock();
  if (mode != kModeContinue) ResetFlowStacks();
  RunScan(mode);
  if (Get16(kBreakState) != 0)
    PauseTimeBase();
  else
    ClearHostChangeEdges();
}

SIMVANE_EXPORT int32_t SimulatorVersion() { return kSimulatorVersion; }

SIMVANE_EXPORT void PlcTimerPause() { PauseTimeBase(); }

SIMVANE_EXPORT void PlcMovePowerHistory(uint16_t from, uint16_t to, uint16_t count) {
  if (to < from) {
    for (unsigned i = 0; i < count; ++i) SetHistoryBit(int(to + i), HistoryBit(int(from + i)));
  } else {
    for (unsigned i = count; i-- > 0;) SetHistoryBit(int(to + i), HistoryBit(int(from + i)));
  }
}

SIMVANE_EXPORT void PlcClearPowerHistory(uint16_t start, uint16_t count) {
  for (unsigned i = 0; i < count; ++i) SetHistoryBit(int(start + i), false);
}
