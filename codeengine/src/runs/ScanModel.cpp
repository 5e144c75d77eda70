#include "runs/ScanModel.h"

namespace quillcore {

namespace {

constexpr int kFirstAlwaysOn = 4066, kLastAlwaysOn = 4091;
// History keys: one per box call, then one per power-edge instruction, and the word
// before the network.
constexpr int kFirstEdgeKey = 512, kKeyBeforeNetwork = kHistoryKeys - 1;

bool IsPowerEdge(uint16_t w) { return (w >> 8) >= 0xE8 && (w >> 8) <= 0xEB; }

}  // namespace

void CodeRun::Lay(RunShared* shared, const CodeLayout* layout) {
  shared_ = shared;
  layout_ = layout;
  for (int w = 0; w < kMaxRunWords; ++w) keyOfWord_[w] = -1;
  int calls = 0, edges = 0;
  for (int i = 0; i < layout->instrCount; ++i) {
    const RunInstr& in = layout->instrs[i];
    if (in.function && calls < kFirstEdgeKey) keyOfWord_[in.word] = int16_t(calls++);
  }
  for (int i = 0; i < layout->instrCount; ++i) {
    const RunInstr& in = layout->instrs[i];
    if (in.function || !IsPowerEdge(layout->words[in.word]) || in.word == 0) continue;
    // The history bit of a power edge is that of the word before it, which may be a box's.
    if (keyOfWord_[in.word - 1] < 0) keyOfWord_[in.word - 1] = int16_t(kFirstEdgeKey + edges++);
  }
}

void CodeRun::Enter(EntryCombo combo) {
  next_ = 0;
  instrIndex_ = 0;
  for (int i = 0; i < touchedCount_; ++i) set_[touched_[i]] = false;
  touchedCount_ = 0;
  for (int i = 0; i < dirtyCount_; ++i) isDirty_[dirty_[i]] = false;
  dirtyCount_ = 0;
  for (Bdd& g : guard_) g = kFalse;
  switch (combo) {
    case EntryCombo::Skip:
      guard_[ctxSkip1] = kTrue;
      break;
    case EntryCombo::SkipMcOff:
      guard_[ctxSkip2] = kTrue;
      break;
    case EntryCombo::SkipEnded:
      guard_[ctxSkip3] = kTrue;
      break;
    case EntryCombo::MasterOff:
      guard_[ctxOff2] = kTrue;
      break;
    default:
      guard_[ctxRun] = kTrue;
      break;
  }
  // The skip loops clear the stack when they start; in a master-control block that is off
  // nothing pushes, and an MC that made a skipped block's run state 2 saw power 0.
  Unknowns& u = *shared_->unknowns;
  for (int i = 0; i < kStackBits; ++i)
    stack_[i] = combo == EntryCombo::MasterOff || (combo == EntryCombo::SkipMcOff && i == 0)
                    ? kFalse
                    : u.Entry(UnknownKind::Stack, uint16_t(i));
}

int CodeRun::KeyOfCall(uint16_t call) const { return call < kFirstEdgeKey ? call : kKeyBeforeNetwork - 1; }

int CodeRun::HistoryKeyOfWord(int word) const {
  if (word < 0) return kKeyBeforeNetwork;
  const int key = keyOfWord_[word];
  return key >= 0 ? key : kKeyBeforeNetwork - 1;
}

Bdd CodeRun::Entry(int loc) {
  Unknowns& u = *shared_->unknowns;
  if (loc < locRising) {
    if (loc >= kFirstAlwaysOn && loc <= kLastAlwaysOn) return kTrue;
    return u.Entry(UnknownKind::Bit, uint16_t(loc));
  }
  if (loc < locFalling) return u.Entry(UnknownKind::Rising, uint16_t(loc - locRising));
  if (loc < locFlag) return u.Entry(UnknownKind::Falling, uint16_t(loc - locFalling));
  if (loc == locFlag) return u.Entry(UnknownKind::Flag);
  if (loc == locDifdTouched || loc == locDifdValue) return kFalse;
  return u.Entry(UnknownKind::History, uint16_t(loc - locHistory));
}

Bdd CodeRun::Read(int loc) { return set_[loc] ? loc_[loc] : Entry(loc); }

Bdd CodeRun::Forced(int n) {
  // TR bits are never forced: they are no element a user can force.
  if (n >= kTrFirstBit && n <= kTrLastBit) return kFalse;
  return shared_->unknowns->Entry(UnknownKind::Forced, uint16_t(n));
}

void CodeRun::Write(int loc, Bdd guard, Bdd value) {
  if (guard == kFalse) return;
  const Bdd now = S().Ite(guard, value, Read(loc));
  if (!set_[loc]) {
    set_[loc] = true;
    touched_[touchedCount_++] = uint16_t(loc);
  } else if (now == loc_[loc]) {
    return;
  }
  loc_[loc] = now;
  writer_[loc] = instrIndex_;
  if (!isDirty_[loc]) {
    isDirty_[loc] = true;
    dirty_[dirtyCount_++] = uint16_t(loc);
  }
}

int CodeRun::TakeDirty(const uint16_t*& list) {
  const int n = dirtyCount_;
  for (int i = 0; i < n; ++i) {
    taken_[i] = dirty_[i];
    isDirty_[dirty_[i]] = false;
  }
  dirtyCount_ = 0;
  list = taken_;
  return n;
}

void CodeRun::SetStack(const Bdd* stack, Bdd g) {
  if (g == kFalse) return;
  for (int i = 0; i < kStackBits; ++i)
    if (stack[i] != stack_[i]) stack_[i] = S().Ite(g, stack[i], stack_[i]);
}

void CodeRun::RunContact(unsigned cls, Bdd value, Bdd g) {
  DecisionSpace& s = S();
  Bdd next[kStackBits];
  for (int i = 0; i < kStackBits; ++i) next[i] = stack_[i];
  switch ((cls - 4) >> 1) {
    case 0:  // load
      next[0] = value;
      break;
    case 1:  // push: the sixteenth bit falls off
      for (int i = kStackBits - 1; i > 0; --i) next[i] = stack_[i - 1];
      next[0] = value;
      break;
    case 2:  // AND
      next[0] = s.And(stack_[0], value);
      break;
    default:  // OR
      next[0] = s.Or(stack_[0], value);
      break;
  }
  SetStack(next, g);
}

void CodeRun::OutCoil(int n, Bdd on, Bdd g) {
  DecisionSpace& s = S();
  const Bdd forced = Forced(n), was = Bit(n);
  const Bdd rising = Read(locRising + n), falling = Read(locFalling + n);
  Write(locRising + n, g, s.Ite(forced, kFalse, s.And(s.Not(was), s.Or(on, rising))));
  Write(locFalling + n, g, s.Ite(forced, kFalse, s.And(was, s.Or(s.Not(on), falling))));
  Write(locValue + n, g, s.Ite(forced, was, on));
}

void CodeRun::LatchCoil(int n, bool value, Bdd power, Bdd g) {
  DecisionSpace& s = S();
  const Bdd was = Bit(n);
  const Bdd change = s.And(s.And(power, s.Not(Forced(n))), value ? s.Not(was) : was);
  if (value) {
    Write(locFalling + n, g, s.And(s.Not(change), Read(locFalling + n)));
    Write(locRising + n, g, change);
  } else {
    Write(locRising + n, g, s.And(s.Not(change), Read(locRising + n)));
    Write(locFalling + n, g, change);
  }
  Write(locValue + n, g, s.Ite(change, value ? kTrue : kFalse, was));
}

void CodeRun::SwitchOffCoil(int n, Bdd g) {
  DecisionSpace& s = S();
  const Bdd forced = Forced(n), was = Bit(n);
  Write(locRising + n, g, kFalse);
  Write(locFalling + n, g, s.Ite(forced, kFalse, was));
  Write(locValue + n, g, s.Ite(forced, was, kFalse));
}

void CodeRun::RunTo(int until) {
  while (next_ < until && next_ < layout_->instrCount) {
    const RunInstr& in = layout_->instrs[next_];
    if (in.function) return;  // the caller calls it
    Step(in);
    ++next_;
  }
}

void CodeRun::Step(const RunInstr& in) {
  DecisionSpace& s = S();
  instrIndex_ = in.index;
  const uint16_t* words = layout_->words + in.word;
  const uint16_t w = words[0];
  const uint8_t first = uint8_t(w >> 8);
  const unsigned cls = w >> 12;
  const int n = w & 0x0FFF;
  const bool coil = cls == 0 || cls == 1 || cls == 12 || cls == 13;

  // After a box that did not run its outputs are stepped over (their edge bits cleared),
  // and so are the loads of its result bits; anything else runs again.
  if (const Bdd g = guard_[ctxSkipOutputs]; g != kFalse) {
    if (coil) {
      Write(locRising + n, g, kFalse);
      Write(locFalling + n, g, kFalse);
    } else if (!(cls == 6 && (w & 0x0FFC) == 0x0FFC)) {
      guard_[ctxRun] = s.Or(guard_[ctxRun], g);
      guard_[ctxSkipOutputs] = kFalse;
    }
  }

  if (const Bdd g = guard_[ctxRun]; g != kFalse) {
    switch (cls) {
      case 0:
      case 1:
        LatchCoil(n, cls == 1, stack_[0], g);
        break;
      case 12:
        OutCoil(n, stack_[0], g);
        break;
      case 13:
        OutCoil(n, s.Not(stack_[0]), g);
        break;
      case 14:
        switch ((first >> 1) & 7) {
          case 0: {  // an edge contact reads an edge image instead of the bit
            const uint16_t c = words[1];
            const unsigned ccls = c >> 12;
            if (ccls >= 4 && ccls <= 11)
              RunContact(ccls, Read((ccls & 1 ? locFalling : locRising) + (c & 0x0FFF)), g);
            break;
          }
          case 1:  // AND block
          case 2:
          case 3: {  // OR block: pop, and combine with the power before
            Bdd next[kStackBits];
            for (int i = 0; i + 1 < kStackBits; ++i) next[i] = stack_[i + 1];
            next[kStackBits - 1] = kFalse;
            next[0] = ((first >> 1) & 7) == 1 ? s.And(stack_[0], stack_[1]) : s.Or(stack_[0], stack_[1]);
            SetStack(next, g);
            break;
          }
          case 4:
          case 5: {  // falling or rising edge of the power, against the word before
            const int key = locHistory + HistoryKeyOfWord(in.word - 1);
            const Bdd history = Read(key), before = stack_[0];
            Write(key, g, before);
            Bdd next[kStackBits];
            for (int i = 0; i < kStackBits; ++i) next[i] = stack_[i];
            next[0] = ((first >> 1) & 7) == 5 ? s.And(s.Not(history), before) : s.And(history, s.Not(before));
            SetStack(next, g);
            break;
          }
          case 6:
            if (first < 0xEE) {
              Bdd next[kStackBits];
              for (int i = 0; i < kStackBits; ++i) next[i] = stack_[i];
              next[0] = s.Not(stack_[0]);
              SetStack(next, g);
            }
            break;
          default:
            break;
        }
        break;
      default:  // contacts 4-11
        RunContact(cls, cls & 1 ? s.Not(Bit(n)) : Bit(n), g);
        break;
    }
  }

  // A master-control block that is off switches its OUT coils off, wherever its loop
  // steps a word at a time (the contact word of an edge contact, a label's words).
  const Bdd off = s.Or(guard_[ctxOff1], s.Or(guard_[ctxOff2], guard_[ctxOff3]));
  if (off != kFalse)
    for (int k = 0; k < in.words; ++k) {
      const unsigned c = words[k] >> 12;
      if (c == 12 || c == 13) SwitchOffCoil(words[k] & 0x0FFF, off);
    }
}

}  // namespace quillcore
