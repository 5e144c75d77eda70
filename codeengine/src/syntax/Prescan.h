#pragma once
// The prescan ahead of the instruction rules: the version the program needs, operand and
// element findings, whether only an MC model takes the program, and the list of labels,
// jumps, calls and returns for the call-flow analysis.

#include <cstdint>

namespace quillcore {

struct Workspace;

inline constexpr int kMaxFlowEntries = 4000;

// One LBL, JMP, CALL, RTS or RTI of the program.
struct FlowEntry {
  int32_t place;     // image byte address
  uint8_t function;  // 65-69
};

struct FlowList {
  FlowEntry entries[kMaxFlowEntries];
  int count = 0;
  int32_t lastRts = -1;  // byte address of the program's last RTS, -1 for none
  int32_t lastRti = -1;
};

// Walks every instruction of the loaded program (the header check has run). Records
// the findings 100, 102, 15, 103, 40, 46, 50 and 4, normalises the old layout's
// configuration bytes, sets needsMC, fills flow and returns the OS version word the
// program needs (also kept as the workspace's required OS).
uint16_t Prescan(Workspace& ws, FlowList& flow);

}  // namespace quillcore
