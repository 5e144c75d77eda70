#pragma once
// The instruction scan of the whole-program check: the rules every instruction is held
// to, the repairs of BREAK targets, and what the scan leaves for the checks after it.

#include <cstdint>

#include "syntax/Prescan.h"

namespace quillcore {

struct Workspace;

inline constexpr int kBlockNumbers = 128;  // MC/MCE and SKP/SKPE numbers 0-127
inline constexpr int kPulseOutputs = 4;
inline constexpr int kSpdInputs = 8;

// How often an instruction was met and where first.
struct Seen {
  int count = 0;
  int32_t first = -1;  // byte address
};

struct ScanResult {
  Seen mc[kBlockNumbers], mce[kBlockNumbers], skp[kBlockNumbers], skpe[kBlockNumbers];
  Seen spd[kSpdInputs];                     // SPD of input X0-X7
  Seen mpara[kPulseOutputs];                // MPARA of pulse output PSO0-PSO3
  uint16_t mparaValue[kPulseOutputs] = {};  // the SR operand of the first MPARA
  bool stepMet = false;                     // a step-ladder instruction was met
};

// Scans every instruction from the main-program start to the program end (the header
// check and the prescan have run; flow is the prescan's list).
void RunInstructionScan(Workspace& ws, const FlowList& flow, ScanResult& result);

// The checks after the scan: MC/SKP pairing, SPD against the input configuration, the
// label-vector repair and the MPARA parameter words.
void FinishInstructionScan(Workspace& ws, const ScanResult& result);

}  // namespace quillcore
