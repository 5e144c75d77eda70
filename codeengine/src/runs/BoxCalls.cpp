// A function instruction as the controller's ExecFunction runs it: the edge of its top
// input in the pulse form (outside skipped blocks, and inside an off block only without
// the interpreter flag), its handler, the handling of its result (128: not executed,
// 192: result bits kept) and the power stack put back where edges were processed. What
// the handlers do is modelled by family from the rows of BoxRules.h; what they compute
// from registers is data, the same in both codes for a box called alike.
#include "runs/ScanModel.h"

namespace quillcore {

namespace {

// Data slots of a box call.
constexpr uint16_t kSlotRefused = 0;  // an operand was refused
constexpr uint16_t kSlotResult = 1;   // 1-4: result bits, or the choice among one-hot results
constexpr uint16_t kSlotChoice = 5;   // done, the compare's relation, a jump taken, a block matched
constexpr uint16_t kSlotFound = 6;    // the step already had a slot
constexpr uint16_t kSlotStored = 7;   // a new step could not be stored
constexpr uint16_t kSlotGroup = 8;    // the step's group lets it be activated
constexpr uint16_t kSlotValue = 16;   // + bit: the value a box writes there
constexpr uint16_t kSlotWrites = kSlotValue + kBitAreaBits;  // + bit: whether an any-write reaches it

constexpr uint8_t kFamilySlot = kSlots;
constexpr uint16_t kFromUnit = 0xFC87;
constexpr uint8_t kFirstCompareSub = 21, kLastCompareSub = 44, kTextDefinitionSub = 45, kLastFloatSub = 20;
constexpr uint8_t kFloatCompareSub = 6, kFloatZoneSub = 7;

int RunState(int context) {
  switch (context) {
    case ctxSkip1:
    case ctxOff1:
      return 1;
    case ctxSkip2:
    case ctxOff2:
      return 2;
    case ctxSkip3:
    case ctxOff3:
      return 3;
    default:
      return 0;
  }
}

// The constant of a value slot, when the head makes it one.
bool ConstantOf(const uint16_t* words, const OperandUse& s, uint32_t& value) {
  const uint16_t head = words[0];
  if (s.words == 0 || !(head & (s.words << 8))) return false;
  value =
      s.role == UseRole::Value32 ? uint32_t(words[1 + s.word]) << 16 | words[2 + s.word] : words[1 + s.word];
  return true;
}

// The relation a compare contact tests, when both its operands are constants.
bool ConstantRelation(const uint16_t* words, bool& relation) {
  const uint16_t head = words[0], word0 = words[1];
  if ((head & 0x0300) != 0x0300) return false;
  const bool wide = word0 & 0x0100;
  const int64_t a = wide ? int64_t(int32_t(uint32_t(words[2]) << 16 | words[3])) : int64_t(int16_t(words[2]));
  const int64_t b = wide ? int64_t(int32_t(uint32_t(words[4]) << 16 | words[5])) : int64_t(int16_t(words[3]));
  switch ((uint8_t(word0) - kFirstCompareSub) % 6) {
    case 0:
      relation = a == b;
      break;
    case 1:
      relation = a > b;
      break;
    case 2:
      relation = a < b;
      break;
    case 3:
      relation = a != b;
      break;
    case 4:
      relation = a >= b;
      break;
    default:
      relation = a <= b;
      break;
  }
  return true;
}

}  // namespace

struct CodeRun::Outcome {
  Bdd notExec = kFalse;  // the handler answered 128
  Bdd keep = kFalse;     // the handler answered 192
  Bdd result[4] = {kFalse, kFalse, kFalse, kFalse};
  Bdd toRs[4] = {kFalse, kFalse, kFalse, kFalse};  // the run state became 0-3
  Bdd left = kFalse;
  Bdd abort = kFalse;
  bool stackSet = false;
  Bdd stack[kStackBits];
};

void CodeRun::OperandError(Bdd g, Bdd when) { Write(locValue + kOperandErrorBit, S().And(g, when), kTrue); }

void CodeRun::FreshWrites(const BoxFacts& f, uint16_t call, Bdd g, Bdd when, bool any) {
  DecisionSpace& s = S();
  for (int k = 0; k < f.writeCount; ++k) {
    const BitSpan& span = f.writes[k];
    if (span.slot == kFamilySlot && !any) continue;
    const bool perhaps = any || span.unbounded || span.perhaps;
    if (span.unbounded || span.perhaps) shared_->havocRan = true;
    for (int n = span.first; n <= span.last; ++n) {
      // Bits neither code names are written alike in both and read by neither.
      if (perhaps && !shared_->interesting[n]) continue;
      Bdd c = when;
      if (perhaps) c = s.And(c, Data(call, uint16_t(kSlotWrites + n)));
      Write(locValue + n, g, s.Ite(c, Data(call, uint16_t(kSlotValue + n)), Bit(n)));
    }
  }
}

void CodeRun::Outputs(const BoxFacts& f, uint16_t call, Bdd g, Bdd when, Bdd value) {
  DecisionSpace& s = S();
  for (int k = 0; k < f.writeCount; ++k) {
    const BitSpan& span = f.writes[k];
    if (span.slot == kFamilySlot) continue;
    for (int n = span.first; n <= span.last; ++n) {
      if ((span.unbounded || span.perhaps) && !shared_->interesting[n]) continue;
      // Where the word names no register, what lands there is open.
      const Bdd v = span.perhaps ? Data(call, uint16_t(kSlotValue + n)) : value;
      const Bdd c = span.perhaps ? s.And(when, Data(call, uint16_t(kSlotWrites + n))) : when;
      Write(locValue + n, g, s.Ite(c, v, Bit(n)));
    }
  }
}

void CodeRun::Call(int instr, uint16_t call) {
  const RunInstr& in = layout_->instrs[instr];
  instrIndex_ = in.index;
  const uint16_t* words = layout_->words + in.word;
  const BoxFacts facts = FactsOf(words, in.words, in.foreign);
  if ((facts.havoc && !TraitsOf(facts.rule->family).changesFlow) || facts.noCell) shared_->havocRan = true;
  DecisionSpace& s = S();
  // A function ends the stepping over a box's outputs: it runs.
  guard_[ctxRun] = s.Or(guard_[ctxRun], guard_[ctxSkipOutputs]);
  guard_[ctxSkipOutputs] = kFalse;
  Bdd next[kContexts] = {};
  next[ctxEnded] = guard_[ctxEnded];
  next[ctxLeft] = guard_[ctxLeft];
  for (int c = ctxRun; c <= ctxOff3; ++c)
    if (c != ctxSkipOutputs && guard_[c] != kFalse) CallIn(c, words, facts, call, next);
  for (int c = 0; c < kContexts; ++c) guard_[c] = next[c];
  next_ = instr + 1;
}

void CodeRun::CallIn(int context, const uint16_t* words, const BoxFacts& facts, uint16_t call, Bdd* next) {
  DecisionSpace& s = S();
  const Bdd g = guard_[context];
  const int rs = RunState(context);
  const uint16_t head = words[0];
  Bdd edges = kTrue;
  if ((head & 0x0400) || rs == 1)
    edges = kFalse;
  else if (rs == 2)
    edges = s.Not(Read(locFlag));
  const unsigned top = TopInputBit(uint8_t(head));
  const int key = locHistory + KeyOfCall(call);
  const Bdd x = stack_[top], history = Read(key);
  Write(key, s.And(g, edges), x);
  Bdd in[kStackBits];
  for (int i = 0; i < kStackBits; ++i) in[i] = stack_[i];
  in[top] = s.Ite(edges, s.And(x, s.Not(history)), x);

  Outcome o;
  Handle(words, facts, rs, in, call, g, o);

  const Bdd finish = s.And(g, s.Not(o.abort));
  const Bdd noResult = Bit(kNoResultBit);
  if (!(o.notExec == kFalse && o.keep == kTrue))
    for (int i = 0; i < 4; ++i) {
      const Bdd was = Bit(kResultFirstBit + i);
      Write(locValue + kResultFirstBit + i, finish,
            s.Ite(o.notExec, s.And(s.Not(noResult), was), s.Ite(o.keep, was, o.result[i])));
    }
  if (o.stackSet) {
    Bdd kept[kStackBits];
    for (int i = 0; i < kStackBits; ++i) kept[i] = s.Ite(edges, stack_[i], o.stack[i]);
    SetStack(kept, g);
  }

  // Where the interpreter goes on.
  const Bdd changed = s.Or(s.Or(o.toRs[0], o.toRs[1]), s.Or(o.toRs[2], o.toRs[3]));
  const Bdd going = s.And(g, s.And(s.Not(o.abort), s.Not(o.left)));
  next[ctxEnded] = s.Or(next[ctxEnded], s.And(g, o.abort));
  next[ctxLeft] = s.Or(next[ctxLeft], s.And(g, s.And(s.Not(o.abort), o.left)));
  const auto go = [&](int to, Bdd when) { next[to] = s.Or(next[to], s.And(going, when)); };
  if (context == ctxRun) {
    const Bdd stays = s.Or(s.Not(changed), o.toRs[0]);
    const Bdd skipOutputs = s.And(stays, s.And(o.notExec, s.Not(noResult)));
    go(ctxRun, s.And(stays, s.Not(skipOutputs)));
    go(ctxSkipOutputs, skipOutputs);
    go(ctxSkip1, o.toRs[1]);
    go(ctxOff2, o.toRs[2]);
    go(ctxEnded, o.toRs[3]);
    // The skip and master-control loops start with an empty stack.
    Bdd empty[kStackBits] = {};
    SetStack(empty, s.And(going, s.Or(o.toRs[1], o.toRs[2])));
    return;
  }
  const bool skipLoop = context <= ctxSkip3;
  const int first = skipLoop ? ctxSkip1 : ctxOff1;
  go(ctxRun, o.toRs[0]);
  go(first + rs - 1, s.Not(changed));
  for (int r = 1; r <= 3; ++r) go(first + r - 1, o.toRs[r]);
}

void CodeRun::Handle(const uint16_t* words, const BoxFacts& f, int rs, const Bdd* in, uint16_t call, Bdd g,
                     Outcome& o) {
  DecisionSpace& s = S();
  const BoxRule& rule = *f.rule;
  const uint16_t head = words[0];
  const uint8_t code = uint8_t(head);
  const Bdd refused = f.refusable ? Data(call, kSlotRefused) : kFalse;
  const auto setPower = [&](Bdd power) {
    o.stackSet = true;
    for (int i = 0; i < kStackBits; ++i) o.stack[i] = in[i];
    o.stack[0] = power;
  };
  BoxFamily family = rule.family;
  if (f.havoc && !TraitsOf(family).changesFlow) family = BoxFamily::Unknown;

  switch (family) {
    case BoxFamily::Unknown:
      o.notExec = Data(call, kSlotChoice);
      for (int i = 0; i < 4; ++i) o.result[i] = Data(call, uint16_t(kSlotResult + i));
      FreshWrites(f, call, g, kTrue, true);
      return;
    case BoxFamily::Abort:
      o.abort = kTrue;
      return;
    case BoxFamily::NoOp:
      OperandError(g, refused);
      return;
    case BoxFamily::End:
      o.toRs[3] = in[0];
      return;
    case BoxFamily::EndOfCode:
      o.toRs[3] = kTrue;
      return;
    case BoxFamily::MasterControl: {
      if (rs == 2) return;
      const Bdd off = s.Not(in[0]);
      o.toRs[2] = off;
      Write(locFlag, s.And(g, off), Bit(kOffEdgesBit));
      return;
    }
    case BoxFamily::Skip:
      if (rs != 1) o.toRs[1] = in[0];
      return;
    case BoxFamily::BlockEnd:
      o.toRs[0] = Data(call, kSlotChoice);  // whether it names the block that is open
      return;
    case BoxFamily::Jump:
      o.left = s.And(in[0], Data(call, kSlotChoice));  // a target other than 0
      return;
    case BoxFamily::Return:
      o.left = Data(call, kSlotChoice);  // a position on its stack
      return;
    case BoxFamily::SetReset:
    case BoxFamily::Toggle:
    case BoxFamily::Difu:
    case BoxFamily::Difd: {
      // These write their bit directly: no forced-flag test, no edge images.
      const Bdd en = in[0];
      const uint16_t n = words[1];
      if (family == BoxFamily::SetReset && (head & 0x0100)) {
        OperandError(g, s.And(en, refused));
        Outputs(f, call, g, s.And(en, s.Not(refused)), (code & 0xFE) == 0x82 ? kTrue : kFalse);
        return;
      }
      if (family == BoxFamily::Difd) {
        const Bdd touched = Read(locDifdTouched);
        const Bdd previous =
            s.Ite(touched, Read(locDifdValue), shared_->unknowns->Entry(UnknownKind::DifdPrevious));
        if (n < kBitAreaBits) Write(locValue + n, g, s.And(previous, s.Not(en)));
        Write(locDifdTouched, g, kTrue);
        Write(locDifdValue, g, en);
      } else if (n < kBitAreaBits) {
        const Bdd was = Bit(n);
        Bdd value = en;
        if (family == BoxFamily::SetReset) value = s.Ite(en, (code & 0xFE) == 0x82 ? kTrue : kFalse, was);
        if (family == BoxFamily::Toggle) value = s.Xor(en, was);
        Write(locValue + n, g, value);
      }
      if (n >= kBitAreaBits)
        OperandError(g, family == BoxFamily::SetReset || family == BoxFamily::Toggle ? en : kTrue);
      return;
    }
    case BoxFamily::ContactTimer:
    case BoxFamily::RegisterTimer:
    case BoxFamily::Counter:
    case BoxFamily::UpDownCounter: {
      const bool wide = family == BoxFamily::RegisterTimer ? (head & 0x0200) != 0 : (code & 1) != 0;
      uint32_t preset = 0;
      OperandUse presetSlot = {wide ? UseRole::Value32 : UseRole::Value, 0, 1};
      const bool known = ConstantOf(words, presetSlot, preset);
      const Bdd ok = s.Not(refused);
      Bdd done = Data(call, kSlotChoice);
      if (known && preset == 0) done = kTrue;
      OperandError(g, refused);
      FreshWrites(f, call, g, ok, false);
      if (family == BoxFamily::ContactTimer) {
        done = s.And(in[0], done);  // a timer is done only with its enable on
      } else if (family == BoxFamily::Counter) {
        if (known && preset != 0) done = s.And(s.Not(in[0]), done);  // cleared: 0 below the preset
      } else if (family == BoxFamily::UpDownCounter) {
        done = s.And(s.Not(in[0]), done);
      }
      if (family == BoxFamily::RegisterTimer) {
        o.result[0] = s.And(ok, done);
        o.result[1] = s.And(ok, s.Not(done));
      } else {
        o.result[0] = s.And(ok, done);
      }
      // The contact and its edge bits show the state on every call.
      for (int k = 0; k < f.writeCount; ++k) {
        const BitSpan& span = f.writes[k];
        if (span.slot != kFamilySlot || span.first == kOperandErrorBit) continue;
        Write(locValue + span.first, s.And(g, ok), done);
        Write(locRising + span.first, s.And(g, ok), done);
        Write(locFalling + span.first, s.And(g, ok), s.Not(done));
      }
      return;
    }
    case BoxFamily::ShiftRegister: {
      const Bdd ok = s.Not(refused), clear = in[0], en = in[3];
      OperandError(g, refused);
      Outputs(f, call, g, s.And(ok, clear), kFalse);
      FreshWrites(f, call, g, s.And(ok, s.And(s.Not(clear), en)), false);
      o.notExec = s.And(ok, s.And(s.Not(clear), s.Not(en)));
      o.result[0] = s.And(ok, s.And(s.Not(clear), s.And(en, Data(call, kSlotResult))));
      return;
    }
    case BoxFamily::StepInit:
    case BoxFamily::Step: {
      // Which steps have slots, the group the last STPI chose: state the network cannot
      // see, the same in both codes for a call made alike.
      const uint16_t n = words[1] & 0x0FFF;
      const Bdd on = Bit(n), found = Data(call, kSlotFound);
      if (family == BoxFamily::StepInit) Write(locFlag, g, Bit(kOffEdgesBit));
      Bdd activate, deactivate;
      if (family == BoxFamily::StepInit) {
        const int group = int(words[1]) - kStepFirstBit;
        if (group < 0 || group >= 8) {
          setPower(kFalse);
          o.toRs[1] = kTrue;
          return;
        }
        if (rs == 1) {
          setPower(kFalse);
          return;
        }
        activate = on;
        deactivate = s.Not(on);
      } else {
        const Bdd groupLets = Data(call, kSlotGroup);
        activate = s.And(on, groupLets);
        deactivate = s.Not(activate);
        Write(locValue + n, s.And(g, s.And(on, s.Not(groupLets))), kFalse);
      }
      setPower(activate);
      const Bdd fresh = s.And(activate, s.Not(found));
      Write(locRising + n, s.And(g, activate), fresh);
      Write(locValue + kStepFullBit, s.And(g, fresh), Data(call, kSlotStored));
      Write(locRising + n, s.And(g, s.And(deactivate, s.Not(found))), kFalse);
      Write(locFalling + n, s.And(g, deactivate), s.Ite(found, kTrue, kFalse));
      o.toRs[0] = activate;
      o.toRs[1] = s.And(deactivate, s.Not(found));
      o.toRs[2] = s.And(deactivate, found);
      return;
    }
    case BoxFamily::StepFrom: {
      Bdd all = Bit(words[1] & 0x0FFF);
      for (int i = 3; i + 1 < kMaxRunWords && words[i] == kFromUnit; i += 3)
        all = s.And(all, Bit(words[i + 1] & 0x0FFF));
      o.stackSet = true;
      for (int i = kStackBits - 1; i > 0; --i) o.stack[i] = in[i - 1];
      o.stack[0] = all;
      o.toRs[0] = kTrue;
      return;
    }
    case BoxFamily::StepTo: {
      const Bdd power = in[0];
      // The source steps it clears are those the last FROM named: taken as any S bit.
      shared_->havocRan = true;
      FreshWrites(f, call, g, power, true);
      Write(locValue + (words[1] & 0x0FFF), s.And(g, power), kTrue);
      o.left = s.And(power, Data(call, kSlotChoice));
      return;
    }
    case BoxFamily::StepEnd:
      o.toRs[0] = kTrue;
      return;
    case BoxFamily::Float: {
      const uint16_t word0 = words[1];
      const uint8_t sub = uint8_t(word0);
      if (rs == 2 || sub == kTextDefinitionSub) return;  // result 0
      const Bdd ok = s.Not(refused);
      OperandError(g, s.And(sub <= kLastFloatSub ? in[0] : kTrue, refused));
      if (sub <= kLastFloatSub) {
        const Bdd run = s.And(in[0], ok);
        FreshWrites(f, call, g, run, false);
        const uint8_t mask = sub == kFloatCompareSub ? 0x7 : sub == kFloatZoneSub ? 0xF : 0x1;
        const uint8_t whenRefused = sub == kFloatCompareSub ? 0 : sub == kFloatZoneSub ? 8 : 1;
        for (int i = 0; i < 4; ++i) {
          const Bdd computed = (mask >> i) & 1 ? Data(call, uint16_t(kSlotResult + i)) : kFalse;
          o.result[i] = s.Ite(run, computed, s.And(in[0], (whenRefused >> i) & 1 ? kTrue : kFalse));
        }
        return;
      }
      o.keep = ok;
      if (sub < kFirstCompareSub || sub > kLastCompareSub) return;
      // A compare contact sets, pushes, ANDs or ORs its relation into the power: known
      // where both operands are constants, else what the registers give.
      bool known = false;
      const Bdd relation =
          ConstantRelation(words, known) ? (known ? kTrue : kFalse) : Data(call, kSlotChoice);
      o.stackSet = true;
      for (int i = 0; i < kStackBits; ++i) o.stack[i] = in[i];
      switch ((sub - kFirstCompareSub) / 6) {
        case 0:
          o.stack[0] = s.Ite(ok, relation, in[0]);
          break;
        case 1:
          for (int i = kStackBits - 1; i > 0; --i) o.stack[i] = s.Ite(ok, in[i - 1], in[i]);
          o.stack[0] = s.Ite(ok, relation, in[0]);
          break;
        case 2:
          o.stack[0] = s.Ite(ok, s.And(in[0], relation), in[0]);
          break;
        default:
          o.stack[0] = s.Ite(ok, s.Or(in[0], relation), in[0]);
          break;
      }
      return;
    }
    default:
      break;
  }

  // The boxes that look at an enable input first.
  const Bdd en = rule.enable < kStackBits ? in[rule.enable] : kTrue;
  Bdd run = s.And(en, s.Not(refused));
  Bdd whenRefused = s.And(en, refused);
  switch (family) {
    case BoxFamily::PointerClear:
    case BoxFamily::Search: {
      const bool matrix = code == 0x0E || code == 0x2A;
      const Bdd clear = family == BoxFamily::PointerClear ? in[0] : kFalse;
      o.notExec = s.Or(refused, s.And(s.Not(en), matrix ? s.Not(clear) : kTrue));
      FreshWrites(f, call, g, s.And(s.Not(refused), s.Or(en, clear)), false);
      OperandError(g, refused);
      for (int i = 0; i < 4; ++i)
        o.result[i] = (rule.results >> i) & 1 ? s.And(run, Data(call, uint16_t(kSlotResult + i))) : kFalse;
      return;
    }
    case BoxFamily::Ramp: {
      const bool ramp2 = code == 0x7E;
      FreshWrites(f, call, g, s.Not(refused), false);
      OperandError(g, refused);
      for (int i = 0; i < 4; ++i) {
        const Bdd computed =
            (rule.results >> i) & 1 ? s.And(s.Not(refused), Data(call, uint16_t(kSlotResult + i))) : kFalse;
        o.result[i] = i == 0 && !ramp2 ? s.Or(computed, refused) : computed;
      }
      return;
    }
    case BoxFamily::TenKey: {
      const bool fine = !f.bitOperandRefused;
      run = s.And(en, s.And(fine ? kTrue : kFalse, s.Not(refused)));
      OperandError(g, s.And(en, fine ? refused : kTrue));
      FreshWrites(f, call, g, run, false);
      // The latch bits are cleared unless a key was taken.
      for (int k = 0; k < f.writeCount; ++k) {
        const BitSpan& span = f.writes[k];
        if (span.slot != 2) continue;
        for (int n = span.first; n <= span.last; ++n)
          Write(locValue + n, g, s.And(run, Data(call, uint16_t(kSlotValue + n))));
      }
      o.result[0] = s.And(run, Data(call, kSlotResult));
      return;
    }
    case BoxFamily::Crc16: {
      const bool flagged = head & 0x0200;
      if (flagged) {
        o.result[1] = en;
        return;
      }
      OperandError(g, whenRefused);
      FreshWrites(f, call, g, run, false);
      const Bdd two = Data(call, uint16_t(kSlotResult + 1));
      o.result[0] = s.And(run, s.And(s.Not(two), Data(call, kSlotResult)));
      o.result[1] = s.Or(whenRefused, s.And(run, two));
      return;
    }
    case BoxFamily::ZoneWrite:
    case BoxFamily::BlockCompare:
      if (f.bitOperandRefused) {
        run = kFalse;
        whenRefused = en;
      }
      break;
    default:
      break;
  }

  o.notExec = s.Or(rule.off == OffResult::NotExecuted ? s.Not(en) : kFalse,
                   rule.refused == RefusedResult::NotExecuted ? whenRefused : kFalse);
  OperandError(g, whenRefused);
  const uint8_t refusedBits = rule.refused == RefusedResult::One   ? 1
                              : rule.refused == RefusedResult::Two ? 2
                                                                   : 0;
  Bdd computed[4] = {kFalse, kFalse, kFalse, kFalse};
  if (rule.oneHot) {
    // Exactly one of the result bits the row names, chosen by two data bits; of three, the
    // last takes the fourth choice too.
    const Bdd a = Data(call, kSlotResult), b = Data(call, kSlotResult + 1);
    int named[4], count = 0;
    for (int i = 0; i < 4; ++i)
      if ((rule.results >> i) & 1) named[count++] = i;
    for (int j = 0; j < count; ++j) computed[named[j]] = s.And(j & 2 ? a : s.Not(a), j & 1 ? b : s.Not(b));
    if (count == 3) computed[named[2]] = a;
  } else {
    for (int i = 0; i < 4; ++i)
      if ((rule.results >> i) & 1) computed[i] = Data(call, uint16_t(kSlotResult + i));
  }
  for (int i = 0; i < 4; ++i)
    o.result[i] = s.Ite(run, computed[i], s.And(whenRefused, (refusedBits >> i) & 1 ? kTrue : kFalse));

  switch (family) {
    case BoxFamily::Move: {
      // MOV and MOV/ write the value of their source: a constant, bits of the bit area,
      // or a register's value (data).
      uint32_t constant = 0;
      const OperandUse& source = rule.slots[0];
      const bool known = ConstantOf(words, source, constant);
      const bool complement = code == 0xAE || code == 0xAF;
      const uint16_t sourceWord = words[1 + source.word + (source.role == UseRole::Value32 ? 1 : 0)];
      const bool fromBits = !known && sourceWord >= 0x0800 && sourceWord <= 0x09FF;
      const int sourceBit = 8 * (sourceWord - 0x0800);
      for (int k = 0; k < f.writeCount; ++k) {
        const BitSpan& span = f.writes[k];
        if (span.slot == kFamilySlot) continue;
        if (span.perhaps) {
          Outputs(f, call, g, run, kFalse);
          continue;
        }
        Bdd values[32];
        const int width = span.last - span.first + 1;
        for (int j = 0; j < width && j < 32; ++j) {
          Bdd v;
          if (known)
            v = (constant >> j) & 1 ? kTrue : kFalse;
          else if (fromBits && sourceBit + j < kBitAreaBits)
            v = Bit(sourceBit + j);
          else
            v = Data(call, uint16_t(kSlotValue + span.first + j));
          values[j] = complement ? s.Not(v) : v;
        }
        for (int j = 0; j < width && j < 32; ++j)
          Write(locValue + span.first + j, g, s.Ite(run, values[j], Bit(span.first + j)));
      }
      return;
    }
    case BoxFamily::ZoneWrite:
      Outputs(f, call, g, run, in[0]);
      return;
    default:
      FreshWrites(f, call, g, run, false);
      return;
  }
}

}  // namespace quillcore
