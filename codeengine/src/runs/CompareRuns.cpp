#include "runs/CompareRuns.h"

#include <algorithm>

namespace quillcore {

namespace {

constexpr uint16_t kTkeyCode = 0xEA, kTkeyCode32 = 0xEB, kFromCode = 0x87, kExtensionCode = 0x7F;
constexpr uint16_t kMcCode = 0x88, kSkpeCode = 0x8B, kJmpCode = 0x8C, kCallCode = 0x8D;
constexpr uint8_t kFirstCompareSub = 21, kLastCompareSub = 44;
constexpr uint16_t kFromUnit = 0xFC87;
constexpr uint16_t kUnreadHeadBit = 0x0800, kTkeyUnreadBit = 0x0200;

bool IsTrBit(int n) { return n >= kTrFirstBit && n <= kTrLastBit; }

// The words of two boxes the controller reads alike: head bit 3 is read by no handler,
// TKEY's head bit 1 neither, nor FROM's second word of each source.
bool IsCompareContact(const uint16_t* words) {
  const uint8_t sub = uint8_t(words[1]);
  return uint8_t(words[0]) == kExtensionCode && sub >= kFirstCompareSub && sub <= kLastCompareSub;
}

// A compare contact may take another form (load, push, AND, OR) in the other code: the
// relation it tests and its width stay.
bool SameCompare(const uint16_t* a, const uint16_t* b) {
  const uint8_t x = uint8_t(a[1]), y = uint8_t(b[1]);
  return (x - kFirstCompareSub) % 6 == (y - kFirstCompareSub) % 6 && (a[1] & 0xFF00) == (b[1] & 0xFF00);
}

// Bits of operand word i (from the head) that the controller does not read: the high
// byte of a floating-point instruction's sub-code word, of a block number (MC, MCE, SKP,
// SKPE), the three words after a jump's or call's target, and the second word of each
// source of a FROM.
uint16_t UnreadBits(const uint16_t* words, int i) {
  const uint8_t code = uint8_t(words[0]);
  if (code == kExtensionCode && i == 1 && uint8_t(words[1]) <= 20) return 0xFF00;
  if (code >= kMcCode && code <= kSkpeCode && i == 1) return 0xFF00;
  if ((code == kJmpCode || code == kCallCode) && i >= 2) return 0xFFFF;
  if (code == kFromCode && (i == 2 || (i >= 5 && (i - 2) % 3 == 0 && words[i - 2] == kFromUnit)))
    return 0xFFFF;
  return 0;
}

bool SameBox(const uint16_t* a, const uint16_t* b, int count) {
  const uint8_t code = uint8_t(a[0]);
  const uint16_t unread = kUnreadHeadBit | (code == kTkeyCode || code == kTkeyCode32 ? kTkeyUnreadBit : 0);
  if (((a[0] ^ b[0]) & ~unread) != 0) return false;
  const bool compares = IsCompareContact(a) && IsCompareContact(b);
  if (compares && !SameCompare(a, b)) return false;
  for (int i = 1; i < count; ++i) {
    if (compares && i == 1) continue;
    if (((a[i] ^ b[i]) & ~UnreadBits(a, i)) != 0) return false;
  }
  return true;
}

// Bits a one-word instruction (or an edge contact's contact word) names, and whether it
// names a TR bit otherwise than as an OUT TR or LD TR.
void NoteWord(uint16_t w, RunShared& shared, bool& trNamed, bool edgeContact) {
  const unsigned cls = w >> 12;
  if (cls == 14 || cls == 15 || cls == 2 || cls == 3) return;
  const int n = w & 0x0FFF;
  shared.interesting[n] = true;
  if (!IsTrBit(n)) return;
  if (edgeContact || (cls != 12 && cls != 6)) trNamed = true;
}

// The power bits a box is compared on at its call: those its handler reads, where what it
// then does is not followed bit by bit (registers it writes, data it computes); a box
// whose every effect is followed (contacts, flow, the bit instructions) is compared on
// those effects instead.
unsigned InputsCompared(const uint16_t* words, bool foreign) {
  const uint8_t code = uint8_t(words[0]);
  const BoxFamily family = RuleOf(code).family;
  bool followed = TraitsOf(family).followedWhole;
  if (family == BoxFamily::Float) followed = uint8_t(words[1]) > 20;   // a compare contact
  if (family == BoxFamily::SetReset) followed = !(words[0] & 0x0100);  // a bit, not a register
  return !foreign && followed ? 0 : TopInputBit(code) + 1;
}

struct Candidate {
  int index = -1;
  Bdd diff = kFalse;
  void Offer(int at, Bdd d) {
    if (d == kFalse || (index >= 0 && at >= index)) return;
    index = at;
    diff = d;
  }
};

class Comparer {
 public:
  Comparer(RunComparison& c, const DecodedNetwork& aNet)
      : c_(c), s_(c.space), a_(c.run[0]), b_(c.run[1]), net_(aNet) {}

  bool Prepare(RunVerdict& v);
  int Functions() const { return functions_; }
  void Run(RunVerdict& v, EntryCombo combo);

 private:
  void Differ(RunVerdict& v, const Candidate& at, EntryCombo combo);
  Candidate Checkpoint(bool atCall, int boxIndex, unsigned inputs, uint16_t call);
  Bdd ActiveA() { return s_.Not(s_.Or(a_.Guard(ctxEnded), a_.Guard(ctxLeft))); }

  RunComparison& c_;
  DecisionSpace& s_;
  CodeRun& a_;
  CodeRun& b_;
  const DecodedNetwork& net_;
  int functionsA_[kMaxRunInstrs];
  int functionsB_[kMaxRunInstrs];
  int functions_ = 0;
};

bool Comparer::Prepare(RunVerdict& v) {
  const CodeLayout& la = c_.layout[0];
  const CodeLayout& lb = c_.layout[1];
  if (la.endsEarly || lb.endsEarly) {
    v.kind = RunVerdictKind::Undecidable;
    v.why = Undecided::NotImplemented;
    v.index = la.endsEarly ? la.instrs[la.instrCount - 1].index : net_.count - 1;
    return false;
  }
  int na = 0, nb = 0;
  for (int i = 0; i < la.instrCount; ++i)
    if (la.instrs[i].function) functionsA_[na++] = i;
  for (int i = 0; i < lb.instrCount; ++i)
    if (lb.instrs[i].function) functionsB_[nb++] = i;
  functions_ = std::min(na, nb);
  for (int k = 0; k < std::max(na, nb); ++k) {
    const bool same = k < na && k < nb &&
                      la.instrs[functionsA_[k]].words == lb.instrs[functionsB_[k]].words &&
                      SameBox(la.words + la.instrs[functionsA_[k]].word,
                              lb.words + lb.instrs[functionsB_[k]].word, la.instrs[functionsA_[k]].words);
    if (same) continue;
    v.kind = RunVerdictKind::Undecidable;
    v.why = Undecided::BoxOtherwise;
    v.index = k < na ? la.instrs[functionsA_[k]].index : net_.count - 1;
    return false;
  }

  RunShared& sh = c_.shared;
  std::fill(std::begin(sh.interesting), std::end(sh.interesting), false);
  for (int bit : {int(kResultFirstBit), kResultFirstBit + 1, kResultFirstBit + 2, kResultFirstBit + 3,
                  int(kOperandErrorBit), int(kStepFullBit), int(kNoResultBit), int(kOffEdgesBit)})
    sh.interesting[bit] = true;
  bool trNamed = false;
  for (const CodeLayout* l : {&la, &lb}) {
    // Where each TR bit carries power: from its first OUT TR to its last LD TR.
    int outAt[kTrLastBit - kTrFirstBit + 1], loadAt[kTrLastBit - kTrFirstBit + 1];
    std::fill(std::begin(outAt), std::end(outAt), -1);
    std::fill(std::begin(loadAt), std::end(loadAt), -1);
    for (int i = 0; i < l->instrCount; ++i) {
      const RunInstr& in = l->instrs[i];
      const uint16_t w = l->words[in.word];
      if (in.function) continue;
      if ((w >> 8) == 0xE0 || (w >> 8) == 0xE1) {
        NoteWord(l->words[in.word + 1], sh, trNamed, true);
        continue;
      }
      NoteWord(w, sh, trNamed, false);
      const int n = w & 0x0FFF;
      if (!IsTrBit(n)) continue;
      if ((w >> 12) == 12 && outAt[n - kTrFirstBit] < 0) outAt[n - kTrFirstBit] = i;
      if ((w >> 12) == 6) loadAt[n - kTrFirstBit] = i;
    }
    for (int i = 0; i < l->instrCount; ++i) {
      const RunInstr& in = l->instrs[i];
      if (!in.function) continue;
      const BoxFacts f = FactsOf(l->words + in.word, in.words, in.foreign);
      bool unboundedOverTr = false;
      for (int k = 0; k < f.writeCount + f.readCount; ++k) {
        const BitSpan& span = k < f.writeCount ? f.writes[k] : f.reads[k - f.writeCount];
        if (Covers(span, kTrFirstBit, kTrLastBit)) {
          trNamed = true;
          unboundedOverTr = unboundedOverTr || span.unbounded;
        }
        if (!span.unbounded)
          for (int n = span.first; n <= span.last; ++n) sh.interesting[n] = true;
      }
      if (!unboundedOverTr) continue;
      for (int t = 0; t <= kTrLastBit - kTrFirstBit; ++t)
        if (outAt[t] >= 0 && outAt[t] < i && loadAt[t] > i) {
          v.kind = RunVerdictKind::Undecidable;
          v.why = Undecided::PowerAcrossRange;
          v.index = l == &la ? in.index : net_.count - 1;
          return false;
        }
    }
  }
  sh.trCompared = trNamed;
  if (trNamed)
    for (int n = kTrFirstBit; n <= kTrLastBit; ++n) sh.interesting[n] = true;
  return true;
}

Candidate Comparer::Checkpoint(bool atCall, int boxIndex, unsigned inputs, uint16_t call) {
  Candidate best;
  const int fallback = atCall ? boxIndex : net_.count - 1;
  // Where each run is: running (a box's skipped outputs end with the next instruction
  // that is no output, as a network's start is), in a skipped or off block, ended, left.
  const Bdd runA = s_.Or(a_.Guard(ctxRun), a_.Guard(ctxSkipOutputs));
  const Bdd runB = s_.Or(b_.Guard(ctxRun), b_.Guard(ctxSkipOutputs));
  best.Offer(fallback, s_.Xor(runA, runB));
  for (int ctx = ctxSkip1; ctx < kContexts; ++ctx) best.Offer(fallback, s_.Xor(a_.Guard(ctx), b_.Guard(ctx)));
  const Bdd active = ActiveA();
  for (unsigned i = 0; i < inputs; ++i)
    best.Offer(fallback, s_.And(active, s_.Xor(a_.StackBit(int(i)), b_.StackBit(int(i)))));

  const uint16_t* lists[2];
  const int counts[2] = {a_.TakeDirty(lists[0]), b_.TakeDirty(lists[1])};
  for (int side = 0; side < 2; ++side)
    for (int k = 0; k < counts[side]; ++k) {
      const int loc = lists[side][k];
      if (loc < locFlag && IsTrBit(loc % kBitAreaBits) && !c_.shared.trCompared) continue;
      // History bits are compared at the end; at a call only the box's own counts.
      if (atCall && loc >= locHistory && loc != locHistory + a_.KeyOfCall(call)) continue;
      const Bdd va = a_.Read(loc), vb = b_.Read(loc);
      if (va == vb) continue;
      const int writer = a_.Writer(loc);
      best.Offer(writer >= 0 ? writer : fallback, s_.Xor(va, vb));
    }
  return best;
}

void Comparer::Differ(RunVerdict& v, const Candidate& at, EntryCombo combo) {
  v.kind = RunVerdictKind::Differs;
  v.index = at.index;
  Bdd w = s_.ForAll(at.diff, c_.unknowns.DataFlags());
  if (w == kFalse) w = at.diff;
  const uint32_t n = c_.unknowns.Count();
  std::fill(c_.values, c_.values + n, uint8_t(2));
  s_.OneTrue(w, c_.values);
  v.witnessCount = 0;
  // The loop and run state the network was entered in, as the three entry bits.
  for (uint16_t bit = 0; bit < 3; ++bit)
    v.witness[v.witnessCount++] = {
        {UnknownKind::EntryState, bit, 0}, ((unsigned(combo) >> bit) & 1) != 0, -2, -2};
  for (uint32_t u = 0; u < n && v.witnessCount < kMaxWitness; ++u) {
    if (c_.values[u] > 1) continue;
    WitnessFact& f = v.witness[v.witnessCount++];
    f.meaning = c_.unknowns.Meaning(u);
    f.value = c_.values[u] != 0;
    f.wordA = f.wordB = -2;
    if (f.meaning.kind != UnknownKind::History) continue;
    // The word whose history bit the key is: a box's head, or the word before a power edge.
    const int key = f.meaning.index;
    for (int side = 0; side < 2; ++side) {
      const CodeLayout& l = c_.layout[side];
      int16_t word = -1;
      if (key < functions_) word = l.instrs[side == 0 ? functionsA_[key] : functionsB_[key]].word;
      for (int i = 0; key >= functions_ && i < l.instrCount; ++i)
        if (c_.run[side].KeyOfWord(l.instrs[i].word - 1) == key && l.instrs[i].word > 0)
          word = int16_t(l.instrs[i].word - 1);
      (side == 0 ? f.wordA : f.wordB) = word;
    }
  }
}

void Comparer::Run(RunVerdict& v, EntryCombo combo) {
  const CodeLayout& la = c_.layout[0];
  for (int k = 0; k <= functions_; ++k) {
    const bool atCall = k < functions_;
    a_.RunTo(atCall ? functionsA_[k] : la.instrCount);
    b_.RunTo(atCall ? functionsB_[k] : c_.layout[1].instrCount);
    const RunInstr* box = atCall ? &la.instrs[functionsA_[k]] : nullptr;
    const unsigned inputs = atCall ? InputsCompared(la.words + box->word, box->foreign) : 1;
    const Candidate d = Checkpoint(atCall, atCall ? box->index : 0, inputs, uint16_t(k));
    if (d.index >= 0) {
      Differ(v, d, combo);
      return;
    }
    if (!atCall) break;
    a_.Call(functionsA_[k], uint16_t(k));
    b_.Call(functionsB_[k], uint16_t(k));
  }
  v.kind = RunVerdictKind::Same;
}

}  // namespace

void CompareRuns(RunComparison& c, const CodeImage& a, int32_t aStart, int32_t aEnd,
                 const DecodedNetwork& aNet, const CodeImage& b, int32_t bStart, int32_t bEnd,
                 const DecodedNetwork& bNet, RunVerdict& v) {
  v.kind = RunVerdictKind::Same;
  v.why = Undecided::None;
  v.index = 0;
  v.witnessCount = 0;
  c.shared.space = &c.space;
  c.shared.unknowns = &c.unknowns;
  c.shared.havocRan = false;
  if (LayOut(a, aStart, aEnd - aStart, aNet, c.layout[0]) != LayoutResult::Laid ||
      LayOut(b, bStart, bEnd - bStart, bNet, c.layout[1]) != LayoutResult::Laid) {
    v.kind = RunVerdictKind::Undecidable;
    v.why = Undecided::Layout;
    return;
  }
  Comparer comparer(c, aNet);
  if (!comparer.Prepare(v)) return;
  c.run[0].Lay(&c.shared, &c.layout[0]);
  c.run[1].Lay(&c.shared, &c.layout[1]);
  // Each loop and run state the network may be entered in, one after the other: within
  // one the guards stay plain until a box's answer splits them.
  c.space.Reset();
  c.unknowns.Reset();
  const bool functions = comparer.Functions() > 0;
  for (int combo = 0; combo < kEntryCombos && v.kind == RunVerdictKind::Same; ++combo) {
    // A skipped block runs nothing but functions: without any, both leave all as it was.
    const EntryCombo entry = EntryCombo(combo);
    if (!functions && entry != EntryCombo::Run && entry != EntryCombo::MasterOff) continue;
    c.run[0].Enter(EntryCombo(combo));
    c.run[1].Enter(EntryCombo(combo));
    comparer.Run(v, EntryCombo(combo));
    if (c.space.Full() || c.unknowns.Full()) {
      v.kind = RunVerdictKind::Undecidable;
      v.why = Undecided::TooLarge;
      return;
    }
  }
  if (v.kind == RunVerdictKind::Differs && c.shared.havocRan) {
    v.kind = RunVerdictKind::Undecidable;
    v.why = Undecided::AnyEffect;
  }
}

}  // namespace quillcore
