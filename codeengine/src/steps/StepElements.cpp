// Step-ladder check, first pass: the step elements one by one, the loops they open and
// close, and the entries into the loops.
#include "instr/Predicates.h"
#include "steps/StepFindings.h"
#include "steps/StepState.h"
#include "syntax/CallFlow.h"

namespace quillcore {

namespace {

// Null counts as no match, so the neighbours missing at the ends of a network can be passed in
// unchecked.
bool IsTo(const DecodedInstr* d) { return d && IsSpecialKind(*d, skTo); }
bool IsFrom(const DecodedInstr* d) { return d && IsSpecialKind(*d, skFrom); }

// Holds the open loop and the last STP across networks, so one object must see the networks in
// program order and Finish must follow the last one. What it writes to steps and jumps is complete
// before the transfer pass starts, which lets that pass ask about an STP or label further down the
// program.
class ElementPass {
 public:
  explicit ElementPass(StepState& s) : s_(s) {}

  void Network(const StepNetwork& n);
  void Finish() {
    // A loop still open at the program's end is reported at the STP that heads it, since no
    // closing element exists to carry the finding.
    if (open_ >= 0) s_.Error(sfLoopMismatch, s_.loops[open_].stpPlace, StepElement::Stp, open_);
  }

 private:
  void Stp(int step, int32_t place, const StepNetwork& n);
  void To(int step, int32_t place, bool branch, bool crossing, const StepNetwork& n);
  void From(int step, int32_t place);
  // A later step element ends the range of the last STP.
  void EndRange(int32_t place) {
    // The first element after the STP wins. With STP S20 at 100 and FROM elements at 140 and 160,
    // the range ends at 140 and the second FROM leaves it alone.
    if (lastStp_ >= 0 && s_.steps[lastStp_].rangeEnd < 0) s_.steps[lastStp_].rangeEnd = place;
  }

  StepState& s_;
  int open_ = -1;     // the open loop
  int lastStp_ = -1;  // the step of the last STP met
  int tos_ = 0;       // TO and FROM elements of the network so far
  int froms_ = 0;
};

// The network is scanned twice, because a TO's crossing flag depends on whether two adjacent FROMs
// stand anywhere in the network, even after the TO.
void ElementPass::Network(const StepNetwork& n) {
  const DecodedNetwork& net = s_.ws.network;
  tos_ = 0;
  froms_ = 0;
  bool merge = false;
  for (int i = 1; i < net.count; ++i)
    merge = merge || (IsFrom(&net.records[i - 1]) && IsFrom(&net.records[i]));
  for (int i = 0; i < net.count; ++i) {
    const DecodedInstr& d = net.records[i];
    const int32_t place = net.positions[i];
    const DecodedInstr* previous = i > 0 ? &net.records[i - 1] : nullptr;
    const DecodedInstr* next = i + 1 < net.count ? &net.records[i + 1] : nullptr;
    const int step = StepOf(d.operands[0]);
    // Taken before this record can open or close a loop, so it describes the state in front of the
    // element.
    const bool entry = open_ < 0 && n.org && IsLoopHead(step);
    if (d.cls == icOut && d.kind == ekOut && entry) ++s_.loops[step].orgEntries;
    if (IsFunction(d, fnJmp) && s_.jumpCount < kMaxStepJumps) {
      // An unresolved jump is stored with -1. That address lies in no step's range, so the
      // transfer pass reports such a jump when it stands in a loop.
      int32_t target = -1;
      if (ResolveJump(s_.ws, d, &target) != JumpTarget::Valid) target = -1;
      s_.jumps[s_.jumpCount++] = {place, target};
    }
    if (d.cls != icFunction || !IsSpecial(d)) continue;
    switch (d.kind) {
      case skSet:
        if (!(d.constFlags & 1) && entry) ++s_.loops[step].orgEntries;
        break;
      case skStp:
      case skStpOther:
        // Must run before Stp moves lastStp_ on; otherwise the new step's range would end at its
        // own STP. It also runs when the operand names no step.
        EndRange(place);
        if (step >= 0) Stp(step, place, n);
        break;
      case skStpEnd:
        EndRange(place);
        if (open_ < 0) {
          // Without an open loop the text names the step of the last STP, or S0 when none was met.
          s_.Error(sfLoopMismatch, place, StepElement::Stpe, lastStp_ < 0 ? 0 : lastStp_);
        } else {
          open_ = -1;
        }
        break;
      case skTo: {
        EndRange(place);
        // Adjacent TOs form a parallel branch; TOs separated by another instruction do not.
        const bool branch = IsTo(previous) || IsTo(next);
        if (step >= 0) To(step, place, branch, !n.org && !branch && !merge, n);
        break;
      }
      case skFrom:
        EndRange(place);
        if (step >= 0) From(step, place);
        break;
      default:
        break;
    }
  }
}

// Updates the open loop and the last STP even for a repeated STP, while the facts stored for the
// step stay those of its first STP.
void ElementPass::Stp(int step, int32_t place, const StepNetwork& n) {
  StepInfo& info = s_.steps[step];
  if (IsLoopHead(step)) {
    // A new head while a loop is open means the STPEND is missing. The finding goes to the old
    // head, and the new loop replaces it so the walk can continue.
    if (open_ >= 0) s_.Error(sfLoopMismatch, s_.loops[open_].stpPlace, StepElement::Stp, open_);
    open_ = step;
  } else if (open_ < 0) {
    // The step is still stored, with stpLoop -1, so that a TO to it is not also reported as having
    // no STP.
    s_.Error(sfOutsideLoop, place, StepElement::Stp, step);
  }
  lastStp_ = step;
  if (info.stp) {
    s_.Error(sfStpTwice, place, StepElement::Stp, step);
    return;
  }
  info.stp = true;
  info.stpPlace = place;
  info.stpNetwork = n.start;
  info.stpLoop = int8_t(open_);
  if (IsLoopHead(step)) s_.loops[step].stpPlace = place;
}

// Collects who leads to the step: loops as bits, outside TOs as a flag. A TO standing in loop S3
// sets bit 3, so toLoops gains 0x08.
void ElementPass::To(int step, int32_t place, bool branch, bool crossing, const StepNetwork& n) {
  StepInfo& info = s_.steps[step];
  info.reachedByTo = true;
  if (open_ >= 0)
    info.toLoops |= uint8_t(1u << open_);
  else
    info.toOutsideLoops = true;
  // A TO from within the loop back to its own head is the normal cycle and does not count as an
  // entry.
  if (IsLoopHead(step) && open_ >= 0 && open_ != step) s_.loops[step].enteredFromLoop = true;
  if (branch) {
    if (IsLoopHead(step)) s_.Error(sfBranchToHead, place, StepElement::To, step);
    if (info.branchMember) s_.Error(sfBranchStepTwice, place, StepElement::To, step);
    info.branchMember = true;
  }
  if (open_ >= 0 && n.org) s_.Error(sfLoopCut, place, StepElement::To, step);
  // Outside the loops a TO may lead to a loop head alone, and it counts as an entry if its network
  // starts with ORG. A head reached without ORG is left to the transfer pass to report.
  if (open_ < 0) {
    if (!IsLoopHead(step))
      s_.Error(sfOutsideLoop, place, StepElement::To, step);
    else if (n.org)
      ++s_.loops[step].orgEntries;
  }
  // The counter starts at 0 for each network, so the 17th TO is the first one reported.
  if (++tos_ > kNetworkElements) s_.Error(sfTooManyTos, place, StepElement::To, step);
  // TOs past the table's capacity are not stored, which keeps the write in bounds. The source is
  // -1 outside the loops, because lastStp_ keeps its value after STPEND.
  if (s_.toCount < kMaxStepTos)
    s_.tos[s_.toCount++] = {place,         int16_t(step), int16_t(open_ >= 0 ? lastStp_ : -1),
                            int8_t(open_), crossing,      n.start};
}

// The first FROM fixes the step's place and loop; a later one is reported and changes neither. A
// FROM outside the loops is stored too, with fromLoop -1.
void ElementPass::From(int step, int32_t place) {
  StepInfo& info = s_.steps[step];
  if (open_ < 0) s_.Error(sfOutsideLoop, place, StepElement::From, step);
  if (info.from) {
    s_.Error(sfFromTwice, place, StepElement::From, step);
  } else {
    info.from = true;
    info.fromPlace = place;
    info.fromLoop = int8_t(open_);
  }
  if (++froms_ > kNetworkElements) s_.Error(sfTooManyFroms, place, StepElement::From, step);
}

}  // namespace

// One pass object serves both program areas, so a loop opened in one network can be closed in a
// later one.
void StepPassElements(StepState& s) {
  ElementPass pass(s);
  ForEachStepNetwork(s, [&](const StepNetwork& n) { pass.Network(n); });
  pass.Finish();
}

}  // namespace quillcore
