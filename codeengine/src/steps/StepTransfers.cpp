// Step-ladder check, second pass: the current loop and step, the transfers each network
// makes (settled when the next network starts), parallel branches and their merges, the
// blocks and jumps inside steps, and what a loop must hold when it closes.
#include <algorithm>

#include "instr/Predicates.h"
#include "steps/StepFindings.h"
#include "steps/StepState.h"

namespace quillcore {

namespace {

// Blocks numbered 128 or higher are left out of the MC and SKP tracking, which keeps the table
// indexes in range.
constexpr int kBlockNumbers = 128;
constexpr int kMaxFors = 32;
// Both markers are negative, so a partner >= 0 is a real step number. They differ because a block
// opened outside the steps is acceptable where one never opened is not.
constexpr int16_t kNotSeen = -1;
constexpr int16_t kNoStep = -2;  // met, but not inside a step

// A TO or FROM of the network being walked.
struct Element {
  int32_t place;
  int16_t step;
  bool run;       // it stands beside another element of its kind
  bool runStart;  // it starts such a run
};

// One arm of a parallel branch. The original step is the target of the branch TO; current moves
// along as the arm continues into further steps, and the merge is matched against current.
struct Slot {
  int16_t original;
  int16_t current;
  int group;
  bool closed;
  bool lone;         // closed by a FROM that stood alone
  int32_t closedBy;  // the FROM that closed it
};

// The slots one branching network creates. The id stays with the level, while its index in levels_
// can shift when a lower level is dropped.
struct Level {
  Slot slots[kBranchSlots];
  int count;
  int id;
};

// Walks the networks in order, holding the TOs and FROMs of one network until the next starts or
// the loop closes. Settling them links target steps to the step they continue from and pushes
// branches onto levels_, innermost last; STP moves the slots on and FROM closes them. It reads the
// STP places, ranges and jumps gathered by the element pass, so that pass must have finished.
class TransferPass {
 public:
  explicit TransferPass(StepState& s) : s_(s) {
    std::fill(std::begin(mc_), std::end(mc_), kNotSeen);
    std::fill(std::begin(skp_), std::end(skp_), kNotSeen);
  }

  void Network(const StepNetwork& n);
  void Finish() {
    // A loop that reaches the program's end without STPEND still gets its closing checks, but is
    // not marked complete.
    if (loop_ >= 0) CloseLoop(false);
  }

 private:
  void Instruction(const DecodedInstr& d, int32_t place, int index, const StepNetwork& n);
  void Stp(int step, int32_t place);
  void To(int step, int32_t place, bool run, bool runStart, const StepNetwork& n);
  void From(int step, int32_t place, bool run, bool runStart, bool runEnd);
  void BlockEnd(int16_t partner, int32_t place);
  void Jump(int32_t place);
  void Label(int32_t place);
  void Settle();
  void PushBranch(int tos);
  Slot* FindSlot(int step, int* level);
  void DropClosedLevels();
  void CloseLoop(bool atStpEnd);
  bool InCurrentStep(int32_t place) const;
  int16_t Here() const { return loop_ >= 0 && current_ >= 0 ? int16_t(current_) : kNoStep; }
  // Block and jump findings are attributed to the current step, or to S0 when there is none.
  void Error(int number, int32_t place) {
    s_.Error(number, place, StepElement::Stp, current_ < 0 ? 0 : current_);
  }

  StepState& s_;
  int loop_ = -1;
  int current_ = -1;
  Element tos_[kNetworkElements];
  Element froms_[kNetworkElements];
  int toCount_ = 0, fromCount_ = 0;
  Level levels_[kBranchLevels];
  int levelCount_ = 0;
  int currentLevel_ = -1;
  int nextLevelId_ = 0;
  // The merge being matched.
  int mergeGroup_ = -1, mergeLevel_ = -1, mergeFirst_ = -1, mergeCount_ = 0;
  int32_t mergeFirstPlace_ = -1;
  int16_t mc_[kBlockNumbers], skp_[kBlockNumbers];
  int16_t fors_[kMaxFors];
  int forDepth_ = 0;
};

void TransferPass::Network(const StepNetwork& n) {
  // The previous network must be settled before this one's STP is seen: the settling still needs
  // the old current_, and Stp needs the new continuesFrom and levels.
  Settle();
  const DecodedNetwork& net = s_.ws.network;
  for (int i = 0; i < net.count; ++i) Instruction(net.records[i], net.positions[i], i, n);
}

void TransferPass::Instruction(const DecodedInstr& d, int32_t place, int index, const StepNetwork& n) {
  const DecodedNetwork& net = s_.ws.network;
  // A special and an ordinary function are told apart by IsSpecial as well as by kind, so both
  // must agree. In TO S20, TO S21 the first is the run's start and the second its end; a single TO
  // is no run.
  auto same = [&](int k) {
    return k >= 0 && k < net.count && net.records[k].cls == d.cls && net.records[k].kind == d.kind &&
           IsSpecial(net.records[k]) == IsSpecial(d);
  };
  const bool run = same(index - 1) || same(index + 1);
  const bool runStart = run && !same(index - 1);
  const bool runEnd = run && !same(index + 1);
  if (d.cls != icFunction) return;
  if (IsSpecial(d)) {
    const int step = StepOf(d.operands[0]);
    switch (d.kind) {
      case skStp:
      case skStpOther:
        if (step >= 0) Stp(step, place);
        break;
      case skStpEnd:
        if (loop_ >= 0) CloseLoop(true);
        break;
      case skTo:
        if (step >= 0) To(step, place, run, runStart, n);
        break;
      case skFrom:
        if (step >= 0) From(step, place, run, runStart, runEnd);
        break;
      default:
        break;
    }
    return;
  }
  const uint16_t number = d.operands[0];
  switch (d.kind) {
    case fnMc:
      // The opening instruction notes the step it stands in, and the matching end compares against
      // that note.
      if (number < kBlockNumbers) mc_[number] = Here();
      break;
    case fnSkp:
      if (number < kBlockNumbers) skp_[number] = Here();
      break;
    case fnFor:
      if (forDepth_ < kMaxFors) fors_[forDepth_++] = Here();
      break;
    case fnMce:
      // The comma keeps both actions under the range test. The note is cleared after use, so a
      // second MCE without a new MC counts as having no partner.
      if (number < kBlockNumbers) BlockEnd(mc_[number], place), mc_[number] = kNotSeen;
      break;
    case fnSkpe:
      if (number < kBlockNumbers) BlockEnd(skp_[number], place), skp_[number] = kNotSeen;
      break;
    case fnNext:
      BlockEnd(forDepth_ > 0 ? fors_[forDepth_ - 1] : kNotSeen, place);
      if (forDepth_ > 0) --forDepth_;
      break;
    case fnBreak:
      // BREAK checks against the innermost FOR but leaves it on the stack, because that FOR's NEXT
      // is still to come.
      BlockEnd(forDepth_ > 0 ? fors_[forDepth_ - 1] : kNotSeen, place);
      if (!n.org) Error(sfBreakInStep, place);
      break;
    case fnJmp:
      if (loop_ >= 0) Jump(place);
      break;
    case fnLbl:
      if (loop_ >= 0) Label(place);
      break;
    default:
      break;
  }
}

// MCE, SKPE, NEXT and BREAK stay in the step of their MC, SKP or FOR.
void TransferPass::BlockEnd(int16_t partner, int32_t place) {
  bool wrong;
  if (loop_ >= 0)
    wrong = partner >= 0 ? partner != current_ : (partner == kNotSeen && current_ >= 0);
  else
    wrong = partner >= 0;
  if (wrong) Error(sfBlockAcrossSteps, place);
}

bool TransferPass::InCurrentStep(int32_t place) const {
  if (current_ < 0) return false;
  const StepInfo& step = s_.steps[current_];
  // rangeEnd is a byte address while the span counts words, hence the doubling. A step with no
  // later step element extends to the program's end.
  const int32_t end = step.rangeEnd >= 0 ? step.rangeEnd : 2 * s_.span.end;
  // Both bounds are exclusive: with the STP at 100 and the next element at 140, address 120 is
  // inside and 140 is not.
  return place > step.stpPlace && place < end;
}

void TransferPass::Jump(int32_t place) {
  for (int i = 0; i < s_.jumpCount; ++i)
    if (s_.jumps[i].place == place && !InCurrentStep(s_.jumps[i].target)) Error(sfBlockAcrossSteps, place);
}

// The counterpart of Jump, seen from the label: it looks for jumps that enter from outside the
// current step. One finding is enough, so the search stops at the first.
void TransferPass::Label(int32_t place) {
  for (int i = 0; i < s_.jumpCount; ++i)
    if (s_.jumps[i].target == place && !InCurrentStep(s_.jumps[i].place)) {
      Error(sfBlockAcrossSteps, place);
      return;
    }
}

void TransferPass::Stp(int step, int32_t place) {
  if (IsLoopHead(step)) {
    // Closing comes before loop_ is replaced, since CloseLoop works on the old loop and then
    // resets loop_ and current_.
    if (loop_ >= 0) CloseLoop(false);
    loop_ = step;
    current_ = step;
    return;
  }
  if (loop_ < 0) {
    s_.Error(sfOutsideLoop, place, StepElement::Stp, step);
    return;
  }
  current_ = step;
  StepInfo& info = s_.steps[step];
  // Looks for the open arm this step belongs to, innermost level first. If step S20 of a branch
  // holds TO S21 and no FROM, S21 continues from S20, and its STP moves the slot from 20 to 21.
  for (int l = levelCount_ - 1; l >= 0; --l) {
    for (int k = 0; k < levels_[l].count; ++k) {
      Slot& slot = levels_[l].slots[k];
      if (slot.closed || (slot.current != step && info.continuesFrom != slot.current)) continue;
      // Passes the branch mark along the arm; without it, a merge FROM of the later step would be
      // reported as having no branch. It must precede the update of slot.current, which the test
      // reads.
      if (slot.current != step && info.continuesFrom >= 0 && s_.steps[info.continuesFrom].throughBranch)
        info.throughBranch = true;
      slot.current = int16_t(step);
      info.branchLevel = int16_t(levels_[l].id);
      currentLevel_ = l;
      return;
    }
  }
}

void TransferPass::To(int step, int32_t place, bool run, bool runStart, const StepNetwork& n) {
  const bool org = n.org;
  // The stp flag covers the whole program, so a step whose STP comes later is accepted.
  if (!s_.steps[step].stp) s_.Error(sfNoSuchStp, place, StepElement::To, step);
  if (loop_ < 0) {
    if (IsLoopHead(step) && !org) s_.Error(sfToHeadWithoutOrg, place, StepElement::To, step);
    if (!IsLoopHead(step)) s_.Error(org ? sfToStepFromOrg : sfOutsideLoop, place, StepElement::To, step);
    // A TO outside the loops enters a loop and transfers nothing between steps, so it is not held
    // for Settle.
    return;
  }
  if (toCount_ < kNetworkElements) tos_[toCount_++] = {place, int16_t(step), run, runStart};
}

// Closes the arm the step is in. A FROM on its own closes it as lone; adjacent FROMs form a merge,
// checked one by one against the first and then as a whole at the run's end.
void TransferPass::From(int step, int32_t place, bool run, bool runStart, bool runEnd) {
  if (loop_ < 0) {
    s_.Error(sfOutsideLoop, place, StepElement::From, step);
    return;
  }
  if (fromCount_ < kNetworkElements) froms_[fromCount_++] = {place, int16_t(step), run, runStart};
  const StepInfo& info = s_.steps[step];
  int level = -1;
  Slot* slot = FindSlot(step, &level);
  if (!run) {
    // The slot keeps the place of this FROM, because the error for a lone exit from a branch is
    // raised later, in CloseLoop.
    if (slot) *slot = Slot{slot->original, slot->current, slot->group, true, true, place};
    DropClosedLevels();
    return;
  }
  // The first FROM sets the level and group the rest are compared with; both are -1 if it has no
  // open slot.
  if (runStart) {
    mergeGroup_ = slot ? slot->group : -1;
    mergeLevel_ = level;
    mergeFirst_ = step;
    mergeFirstPlace_ = place;
    mergeCount_ = 0;
  }
  ++mergeCount_;
  // The tests exclude one another, so a FROM gets the first finding that fits. A step whose slot
  // was closed earlier in the same run finds none and ends up here.
  if (!info.throughBranch || !slot) {
    s_.Error(sfMergeWithoutBranch, place, StepElement::From, step);
  } else if (!runStart && level != currentLevel_ && level != mergeLevel_) {
    s_.Error(sfMergeLevel, place, StepElement::From, step);
  } else if (!runStart && slot->group != mergeGroup_) {
    s_.Error(sfMergeGroup, place, StepElement::From, step);
  }
  if (slot) *slot = Slot{slot->original, slot->current, slot->group, true, false, place};
  // The merge must take in the whole group. If TO S20, S21 and S22 stood side by side, the group
  // has three slots, and a merge of S20 and S21 counts two and is an error at its last FROM.
  if (runEnd && mergeLevel_ >= 0 && mergeGroup_ >= 0) {
    const Level& l = levels_[mergeLevel_];
    int size = 0, first = -1;
    int32_t firstStp = -1;
    for (int k = 0; k < l.count; ++k) {
      if (l.slots[k].group != mergeGroup_) continue;
      ++size;
      const int32_t stp = s_.steps[l.slots[k].current].stpPlace;
      // The arm whose current step has the lowest STP address is expected to lead the merge;
      // another order gives a warning at the first FROM.
      if (stp >= 0 && (firstStp < 0 || stp < firstStp)) {
        firstStp = stp;
        first = l.slots[k].current;
      }
    }
    if (mergeCount_ != size)
      s_.Error(sfMergeCount, place, StepElement::From, step);
    else if (first >= 0 && first != mergeFirst_)
      s_.Warning(sfMergeNotFromFirst, mergeFirstPlace_, StepElement::From, mergeFirst_);
  }
  // Levels are dropped after the whole run, because mergeLevel_ is an index and removing a level
  // in between would shift what it points to.
  if (runEnd) DropClosedLevels();
}

// Returns the innermost open slot whose arm is now at this step. Without a match the level is left
// untouched, so the caller sets it to -1 beforehand.
Slot* TransferPass::FindSlot(int step, int* level) {
  for (int l = levelCount_ - 1; l >= 0; --l)
    for (int k = 0; k < levels_[l].count; ++k) {
      Slot& slot = levels_[l].slots[k];
      if (!slot.closed && slot.current == step) {
        *level = l;
        return &slot;
      }
    }
  return nullptr;
}

// A level whose slots are all closed is gone; slots closed by a lone FROM are kept for the
// loop's end, where they are reported.
void TransferPass::DropClosedLevels() {
  // Going from the top down, a removal shifts just the levels already examined, so none is
  // skipped.
  for (int l = levelCount_ - 1; l >= 0; --l) {
    bool open = false, lone = false;
    for (int k = 0; k < levels_[l].count; ++k) {
      open = open || !levels_[l].slots[k].closed;
      lone = lone || levels_[l].slots[k].lone;
    }
    if (open || lone) continue;
    std::copy(levels_ + l + 1, levels_ + levelCount_, levels_ + l);
    --levelCount_;
    // Keeps the index within the remaining levels; it becomes -1 when the last one goes.
    if (currentLevel_ >= levelCount_) currentLevel_ = levelCount_ - 1;
  }
}

// The transfers of the network just walked.
void TransferPass::Settle() {
  const int tos = toCount_, froms = fromCount_;
  // The counts are cleared first, so settling again without new elements does nothing. CloseLoop
  // relies on this, as the next network settles once more.
  toCount_ = fromCount_ = 0;
  if (tos == 0 && froms == 0) return;
  if (tos == 0) {
    s_.Warning(sfFromWithoutTo, froms_[0].place, StepElement::From, froms_[0].step);
    return;
  }
  // A step that is both left and entered by the same network is an error if either side is part of
  // a run. For a single FROM and a single TO it is a transfer to itself, which gives a warning.
  for (int f = 0; f < froms; ++f)
    for (int t = 0; t < tos; ++t) {
      if (tos_[t].step != froms_[f].step) continue;
      if (froms_[f].run)
        s_.Error(sfMergeToTransfer, froms_[f].place, StepElement::From, froms_[f].step);
      else if (tos_[t].run)
        s_.Error(sfTransferToBranch, tos_[t].place, StepElement::To, tos_[t].step);
      else if (froms == 1 && tos == 1)
        s_.Warning(sfTransferToItself, froms_[f].place, StepElement::From, froms_[f].step);
    }
  // Each step a TO leads to continues from the step this network leaves (its first FROM).
  const int leaveFrom = froms > 0 ? froms_[0].step : current_;
  bool branch = false;
  for (int t = 0; t < tos; ++t) {
    s_.steps[tos_[t].step].continuesFrom = int16_t(leaveFrom);
    branch = branch || tos_[t].run;
  }
  if (branch) PushBranch(tos);
}

// A parallel branch: its target steps become the slots of a new level.
void TransferPass::PushBranch(int tos) {
  Level level{};
  int group = -1;
  int32_t firstPlace = -1;
  for (int t = 0; t < tos; ++t) {
    const Element& e = tos_[t];
    if (!e.run) continue;
    if (firstPlace < 0) firstPlace = e.place;
    if (e.runStart) ++group;
    bool counted = false;
    // A step named twice takes a single slot, so the group size a merge must reach counts distinct
    // steps.
    for (int k = 0; k < level.count; ++k) counted = counted || level.slots[k].original == e.step;
    if (counted) continue;
    level.slots[level.count++] = Slot{e.step, e.step, group, false, false, -1};
  }
  int running = 0;
  for (int l = 0; l < levelCount_; ++l) {
    // The first level counts one less than its slots, later ones in full. With four slots in the
    // first level the sum is 3, so a new branch of 13 makes 16 and fits, while 14 makes 17 and is
    // refused without adding a level.
    running += levels_[l].count - (l == 0 ? 1 : 0);
    if (running + level.count > kBranchSlots) {
      s_.Error(sfBranchTooWide, firstPlace, StepElement::To, level.slots[0].original);
      return;
    }
  }
  level.id = nextLevelId_++;
  for (int k = 0; k < level.count; ++k) {
    StepInfo& member = s_.steps[level.slots[k].original];
    member.throughBranch = true;
    member.branchLevel = int16_t(level.id);
  }
  if (levelCount_ < kBranchLevels) levels_[levelCount_++] = level;
}

// Settles what is pending, reports arms not merged properly, then judges the steps of this loop.
// Everything here needs loop_, so it is reset last.
void TransferPass::CloseLoop(bool atStpEnd) {
  Settle();
  for (int l = 0; l < levelCount_; ++l)
    for (int k = 0; k < levels_[l].count; ++k) {
      const Slot& slot = levels_[l].slots[k];
      const StepInfo& step = s_.steps[slot.current];
      if (!slot.closed) {
        // An arm still open has either a FROM that did not close it, reported at that FROM, or no
        // FROM at all, reported at the STP.
        const bool fromMet = step.from;
        s_.Error(fromMet ? sfSlotWrongFrom : sfSlotWithoutFrom, fromMet ? step.fromPlace : step.stpPlace,
                 fromMet ? StepElement::From : StepElement::Stp, slot.current);
      } else if (slot.lone) {
        s_.Error(sfLoneFromInBranch, slot.closedBy, StepElement::From, slot.current);
      }
    }
  // Branches do not carry over into the next loop.
  levelCount_ = 0;
  currentLevel_ = -1;
  const uint8_t self = uint8_t(1u << loop_);
  // Starts past S0 to S7, since loop heads are entered from outside and are not judged by these
  // rules.
  for (int n = kLoops; n < kSteps; ++n) {
    const StepInfo& step = s_.steps[n];
    if (step.stp && step.stpLoop == loop_) {
      // No TO in this loop leads to the step. For an STP in loop S2, self is 0x04; if toLoops is
      // 0x02, it is reached from loop S1 alone, which is an error for a step reached through a
      // branch and otherwise a warning.
      if (!(step.toLoops & self)) {
        if (!step.reachedByTo)
          s_.Warning(sfNoToAtAll, step.stpPlace, StepElement::Stp, n);
        else if (step.toLoops == 0)
          s_.Warning(sfOnlyOutsideTos, step.stpPlace, StepElement::Stp, n);
        else if (step.throughBranch)
          s_.Error(sfStpFromOtherLoopBranch, step.stpPlace, StepElement::Stp, n);
        else
          s_.Warning(sfStpFromOtherLoop, step.stpPlace, StepElement::Stp, n);
      }
      // Steps reached through a branch are exempt, because an arm may move on by a TO without a
      // FROM and its exit is judged through the slots.
      if (!step.from && !step.throughBranch) s_.Warning(sfStpWithoutFrom, step.stpPlace, StepElement::Stp, n);
    }
    // The FROM stands in this loop, but the step's STP is in another loop, outside the loops or
    // absent.
    if (step.from && step.fromLoop == loop_ && step.stpLoop != loop_)
      s_.Error(sfFromWithoutStp, step.fromPlace, StepElement::From, n);
  }
  // Comes after the checks above because they may set stepError. The flag covers the whole
  // program, so an error from the element pass keeps the loops from being marked complete.
  if (atStpEnd && !s_.stepError) s_.loops[loop_].complete = true;
  loop_ = -1;
  current_ = -1;
}

}  // namespace

// Needs the state StepPassElements has filled. One object spans all networks, and Finish settles
// and closes a loop still open after the last.
void StepPassTransfers(StepState& s) {
  TransferPass pass(s);
  ForEachStepNetwork(s, [&](const StepNetwork& n) { pass.Network(n); });
  pass.Finish();
}

}  // namespace quillcore
