// Jump targets and the call-flow analysis over the prescan's list of labels, jumps,
// calls and returns.
#include "syntax/CallFlow.h"

#include <algorithm>
#include <string_view>

#include "check/Findings.h"
#include "frame/Workspace.h"
#include "instr/Predicates.h"
#include "syntax/ProgramFindings.h"
#include "syntax/Recorders.h"
#include "vocab/Vocabulary.h"

namespace quillcore {

namespace {

constexpr int kMaxEntryDepth = 8;  // labels reached only by jumps, followed back this far

bool IsReturn(uint8_t f) { return f == fnRts || f == fnRti; }

}  // namespace

JumpTarget ResolveJump(const Workspace& ws, const DecodedInstr& d, int32_t* target) {
  uint16_t value;
  if (!VectorAreaOf(ws).Holds(d.operands[6]) || !ReadImageLE(ws.image, d.operands[6], &value))
    return JumpTarget::Outside;
  if (value == 0) return JumpTarget::Zero;
  if (!SpanOf(ws).PlaceInProgram(value)) return JumpTarget::Outside;
  const std::optional<DecodedInstr> l = InstructionAt(ws.image, value / 2);
  if (!l || !IsFunction(*l, fnLbl) || !(LabelNameOf(*l) == LabelNameOf(d))) return JumpTarget::NotTheLabel;
  *target = value;
  return JumpTarget::Valid;
}

int InterruptSlotOf(const Workspace& ws, const DecodedInstr& label) {
  const LabelName name = LabelNameOf(label);
  return VectorOfName(ws.image, std::string_view(name.chars, size_t(LabelNameLength(name))), true);
}

CallFlow::CallFlow(Workspace& ws, const FlowList& flow) : ws_(ws), flow_(flow), span_(SpanOf(ws)) {
  for (int i = 0; i < flow_.count; ++i) {
    targets_[i] = -1;
    interrupt_[i] = false;
    const std::optional<DecodedInstr> d = InstructionAt(ws_.image, flow_.entries[i].place / 2);
    if (!d) continue;
    const uint8_t f = flow_.entries[i].function;
    int32_t target;
    if ((f == fnJmp || f == fnCall) && ResolveJump(ws_, *d, &target) == JumpTarget::Valid)
      targets_[i] = target;
    if (f == fnLbl) interrupt_[i] = InterruptSlotOf(ws_, *d) != 0;
  }
}

int CallFlow::IndexOf(int32_t place) const {
  const FlowEntry* begin = flow_.entries;
  const FlowEntry* end = begin + flow_.count;
  const FlowEntry* at =
      std::lower_bound(begin, end, place, [](const FlowEntry& e, int32_t p) { return e.place < p; });
  return (at != end && at->place == place) ? int(at - begin) : -1;
}

// The label entry is the target of a CALL (other than entry except): from the main
// program only, or from anywhere.
bool CallFlow::IsCallTarget(int label, int except, bool fromMainOnly) const {
  const int32_t place = flow_.entries[label].place;
  for (int i = 0; i < flow_.count; ++i) {
    if (i == except || targets_[i] != place || flow_.entries[i].function != fnCall) continue;
    if (!fromMainOnly || !span_.PlaceInSub(flow_.entries[i].place)) return true;
  }
  return false;
}

int CallFlow::FirstJumpTo(int label, int except) const {
  const int32_t place = flow_.entries[label].place;
  for (int i = 0; i < flow_.count; ++i)
    if (i != except && targets_[i] == place && flow_.entries[i].function == fnJmp) return i;
  return -1;
}

CallFlow::EntryKind CallFlow::LabelEntry(int label) const {
  if (interrupt_[label]) return kInterruptEntry;
  return IsCallTarget(label, -1, false) ? kCallEntry : kNoEntry;
}

// The entries of the block that encloses the JMP at entry `jump`: the labels above it back
// to the last return; a label that only jumps reach takes the entries above that jump.
CallFlow::Entries CallFlow::EntriesAbove(int jump, int depth) const {
  Entries e;
  for (int i = jump - 1; i >= 0; --i) {
    const FlowEntry& f = flow_.entries[i];
    if (!span_.PlaceInSub(f.place) || IsReturn(f.function)) break;
    if (f.function != fnLbl) continue;
    EntryKind k = LabelEntry(i);
    if (k == kNoEntry && depth < kMaxEntryDepth) {
      const int other = FirstJumpTo(i, jump);
      if (other >= 0) {
        const Entries up = EntriesAbove(other, depth + 1);
        e.call = e.call || up.call;
        e.interrupt = e.interrupt || up.interrupt;
        k = up.nearest;
      }
    }
    if (k == kCallEntry) e.call = true;
    if (k == kInterruptEntry) e.interrupt = true;
    if (e.nearest == kNoEntry) e.nearest = k;
  }
  return e;
}

// The CALL at entry `call` (in the subprograms) can be reached: the last label above it
// is an interrupt label or the target of a CALL from the main program or of another JMP
// or CALL in the subprograms.
bool CallFlow::ReachableCall(int call) const {
  for (int i = call - 1; i >= 0; --i) {
    const FlowEntry& f = flow_.entries[i];
    if (!span_.PlaceInSub(f.place) || IsReturn(f.function)) return false;
    if (f.function != fnLbl) continue;
    if (interrupt_[i] || IsCallTarget(i, -1, true)) return true;
    for (int k = 0; k < flow_.count; ++k)
      if (k != call && targets_[k] == f.place && span_.PlaceInSub(flow_.entries[k].place)) return true;
    return false;
  }
  return false;
}

// A CALL or JMP whose label lies in the wrong program area is an error, and so is a call
// or interrupt routine that returns wrongly while no JMP or CALL came between (80-83);
// with one on the way the flow may still come right: a warning.
void CallFlow::Record(int number, int32_t place) {
  const bool error = number == pfCallInMain || number == pfJumpAcrossAreas || number >= pfCallMeetsRti;
  const FindingKind kind = error ? FindingKind::InstructionError : FindingKind::InstructionWarning;
  RecordInstrFinding(ws_, kind, 0, number, uint16_t(place));
}

void CallFlow::CheckJumpOrCall(int32_t place, bool isCall, int32_t target) {
  const bool inSub = span_.PlaceInSub(place);
  if (!span_.PlaceInSub(target)) {
    if (isCall)
      Record(pfCallInMain, place);
    else if (inSub)
      Record(pfJumpAcrossAreas, place);
    return;
  }
  if (!isCall && !inSub) {
    Record(pfJumpAcrossAreas, place);
    return;
  }
  const int self = IndexOf(place);
  if (self < 0) return;  // beyond the listed instructions
  if (isCall && inSub && !ReachableCall(self)) Record(pfUnreachableCall, place);

  bool interruptSource = false;
  bool recorded = false;  // the source or the walk made a finding: no end test
  if (!isCall) {
    const Entries e = EntriesAbove(self, 0);
    if (e.nearest == kNoEntry) {
      Record(pfNoSource, place);
      return;
    }
    interruptSource = e.nearest == kInterruptEntry;
    if (e.call && e.interrupt) {
      Record(interruptSource ? pfSourceInterrupt : pfSourceCall, place);
      recorded = true;
    }
  }

  // From the target to the first return.
  bool met = false;
  const int first = IndexOf(target);
  for (int i = first < 0 ? flow_.count : first + 1; i < flow_.count; ++i) {
    const uint8_t f = flow_.entries[i].function;
    if (f == fnJmp || f == fnCall) {
      met = true;
    } else if (f == fnRts) {
      if (!isCall && interruptSource) {
        Record(pfInterruptJumpMeetsRts, place);
        return;
      }
      break;
    } else if (f == fnRti) {
      if (isCall) {
        Record(met ? pfCallMeetsRtiAfterJump : pfCallMeetsRti, place);
        return;
      }
      if (!interruptSource) {
        Record(pfJumpMeetsRti, place);
        return;
      }
      break;
    }
  }
  if (recorded) return;
  const bool afterLastRts = target > flow_.lastRts;
  const bool afterLastRti = target > flow_.lastRti;
  if (isCall && afterLastRts)
    Record(met ? pfCallMissesRtsAfterJump : pfCallMissesRts, place);
  else if (!isCall && interruptSource && afterLastRti)
    Record(pfInterruptJumpMissesRti, place);
  else if (!isCall && !interruptSource && afterLastRts)
    Record(pfJumpMissesRts, place);
}

void CallFlow::CheckInterruptLabel(int32_t place) {
  const int self = IndexOf(place);
  if (self < 0) return;
  bool met = false;
  for (int i = self + 1; i < flow_.count; ++i) {
    const uint8_t f = flow_.entries[i].function;
    if (f == fnJmp || f == fnCall) met = true;
    if (f == fnRti) return;
    if (f == fnRts) {
      Record(met ? pfInterruptMeetsRtsAfterJump : pfInterruptMeetsRts, place);
      return;
    }
  }
  if (place > flow_.lastRti) Record(met ? pfInterruptMissesRtiAfterJump : pfInterruptMissesRti, place);
}

}  // namespace quillcore
