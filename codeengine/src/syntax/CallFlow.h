#pragma once
// Jump and call targets, and the call-flow analysis of the whole-program check: whether
// each JMP and CALL and each interrupt label reaches the right return.

#include <cstdint>

#include "instr/DecodedInstr.h"
#include "syntax/CheckSupport.h"
#include "syntax/Prescan.h"

namespace quillcore {

struct Workspace;

enum class JumpTarget : uint8_t {
  Valid,
  Zero,         // the vector word holds 0 (not yet assigned)
  Outside,      // the vector word, or the address it holds, lies outside the program
  NotTheLabel,  // the address holds no LBL of the same name
};

// Where a JMP or CALL goes: its vector word (operand 6, a byte offset) holds the byte
// address of its LBL, low byte first. *target receives that address when Valid.
JumpTarget ResolveJump(const Workspace& ws, const DecodedInstr& d, int32_t* target);

// An LBL whose name has an interrupt-vector slot: the slot's byte offset, else 0.
int InterruptSlotOf(const Workspace& ws, const DecodedInstr& label);

class CallFlow {
 public:
  // flow is the prescan's list; every JMP and CALL target in it is resolved once.
  CallFlow(Workspace& ws, const FlowList& flow);

  // The findings 32, 33 and 66-81 of the JMP or CALL at place whose target is valid.
  void CheckJumpOrCall(int32_t place, bool isCall, int32_t target);
  // The findings 77, 78, 82 and 83 of the interrupt label at place.
  void CheckInterruptLabel(int32_t place);

 private:
  enum EntryKind : uint8_t { kNoEntry = 0, kCallEntry = 1, kInterruptEntry = 2 };
  struct Entries {
    bool call = false;
    bool interrupt = false;
    EntryKind nearest = kNoEntry;
  };

  int IndexOf(int32_t place) const;
  bool IsCallTarget(int label, int except, bool fromMainOnly) const;
  int FirstJumpTo(int label, int except) const;
  EntryKind LabelEntry(int label) const;
  Entries EntriesAbove(int jump, int depth) const;
  bool ReachableCall(int call) const;
  void Record(int number, int32_t place);

  Workspace& ws_;
  const FlowList& flow_;
  ProgramSpan span_;
  int32_t targets_[kMaxFlowEntries];  // per entry: the JMP or CALL target, -1 otherwise
  bool interrupt_[kMaxFlowEntries];   // per entry: an LBL with an interrupt-vector slot
};

}  // namespace quillcore
