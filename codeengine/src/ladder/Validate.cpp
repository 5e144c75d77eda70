/*
 * Checks, in one pass over the decoded records, that instructions follow each other in an order a
 * network allows. The state object carries what earlier records left behind, and each handler
 * tests it for an error before updating it for the next record. Records that open a block also
 * append an unpaired entry to the pairing list. A later ORLD, ANDLD or multi-input box rewrites
 * the newest unpaired entry with the way it was closed. The first error ends the pass.
 */
#include "ladder/Validate.h"

#include "frame/EngineParams.h"
#include "frame/TranslationErrors.h"
#include "instr/Predicates.h"
#include "tables/Tables.h"

namespace quillcore {

namespace {

constexpr int kMaxOpenBlocks = 16;
constexpr int kTrCount = kTrTableSize;
constexpr int kFoCount = 5;

// openBlocks counts every open block, openLds only those that must be joined before an output. LD
// TR raises openBlocks alone, so a coil may end a TR branch without a join.
struct State {
  const DecodedNetwork& network;
  PairingList& pairing;
  bool started = false, stepMode = false;
  bool afterStp = false, afterFrom = false, afterTo = false;
  bool afterFun = false, afterOutTmr = false, afterLdFo = false, afterOut = false;
  bool afterOutTr = false, afterLdTr = false, afterMc = false;
  int openBlocks = 0, openLds = 0;
  int lastOutputs = 0;
  bool tr[kTrCount] = {};
  bool fo[kFoCount] = {};

  // Step mode stands in for ORG: after an STP or FROM, contacts are accepted although started is
  // false.
  bool NotStarted() const { return !started && !stepMode; }
  bool StepWithoutStp() const { return !started && stepMode && !afterStp; }
  void ClearFo() {
    for (bool& f : fo) f = false;
  }
};

void Append(PairingList& pairing, uint8_t code, uint8_t column) {
  pairing.entries[pairing.count++] = {code, column};
}

// Index of the latest unpaired entry before position `before`, -1 when none.
int LatestUnpaired(const PairingList& pairing, int before) {
  // Closed entries keep their place and only change code, so searching backwards finds the
  // innermost open block.
  for (int i = before - 1; i >= 0; --i)
    if (pairing.entries[i].code == pcUnpaired) return i;
  return -1;
}

// The checks shared by OR, ORLD, ANDLD and OUT TR.
int CheckJoin(const State& s) {
  if (s.NotStarted()) return teNoOrg;
  if (s.afterFun) return teAfterFunction;
  if (s.afterOutTmr || s.afterOut) return teAfterOutput;
  if (s.afterOutTr) return teAfterOutTr;
  if (s.afterLdTr) return teAfterLdTr;
  return 0;
}

int ValidateLd(State& s) {
  if (s.NotStarted()) return teNoOrg;
  if (s.afterFun) return teAfterFunction;
  if (s.openBlocks + 1 > kMaxOpenBlocks) return teTooManyBlocks;
  ++s.openBlocks;
  ++s.openLds;
  Append(s.pairing, pcUnpaired, 0);
  s.afterOutTmr = s.afterOut = s.afterOutTr = s.afterLdTr = false;
  return 0;
}

// Unlike OR, AND may follow an output, OUT TR or LD TR. It clears those marks, so an OR or a join
// is accepted again after it.
int ValidateAnd(State& s) {
  if (s.NotStarted()) return teNoOrg;
  if (s.afterFun) return teAfterFunction;
  s.afterOutTmr = s.afterOut = s.afterOutTr = s.afterLdTr = false;
  return 0;
}

int ValidateOr(const State& s) {
  if (s.NotStarted()) return teNoOrg;
  if (s.afterFun) return teAfterFunction;
  if (s.afterOut || s.afterOutTmr) return teAfterOutput;
  if (s.afterOutTr) return teAfterOutTr;
  if (s.afterLdTr) return teAfterLdTr;
  return 0;
}

// ORG, LD, AND and OR, and the compare boxes acting as them.
int ValidateContactClass(State& s, uint8_t cls) {
  switch (cls) {
    case icOrg:
      s.started = true;
      return 0;
    case icLd:
      return ValidateLd(s);
    case icAnd:
      return ValidateAnd(s);
    default:
      return ValidateOr(s);
  }
}

// afterMc is not cleared within a network, so once a branch box has passed, this check refuses
// every later coil, timer, counter and function box.
int ValidateOutput(State& s) {
  if (s.afterMc) return teAfterBranchBox;
  if (s.NotStarted()) return teNoOrg;
  if (s.StepWithoutStp()) return teStepOutput;
  return 0;
}

int ValidateCoil(State& s) {
  if (int e = ValidateOutput(s)) return e;
  if (s.openLds != 0) return teBlockOpen;
  // After a box that set afterFun, each coil needs its own LD FO. LD FO clears afterOut and the
  // coil sets it, so LD FO, OUT, OUT fails at the second OUT.
  if (s.afterFun && !s.afterLdFo) return teOutWithoutFo;
  if (s.afterFun && s.afterLdFo && s.afterOut) return teFoTwoOutputs;
  // A plain coil ends the timer's claim to LD FO; a coil reached through LD FO keeps it, so
  // another output can still be loaded.
  if (s.afterOutTmr && !s.afterLdFo) s.afterOutTmr = false;
  s.afterOut = true;
  s.afterOutTr = s.afterLdTr = false;
  s.openBlocks = 0;
  return 0;
}

int ValidateBox(State& s, const DecodedInstr& d, int index) {
  const bool special = IsSpecial(d);
  const int k = d.kind;
  if (special) {
    switch (k) {
      case skTimer001:
      case skTimer01:
      case skTimer1:
      case skSet:
      case skRst:
        if (int e = ValidateOutput(s)) return e;
        if (s.afterFun) return teAfterFunction;
        if (s.openLds != 0) return teBlockOpen;
        s.afterFun = false;
        // Marking these as afterOutTmr rather than afterFun lets a coil follow directly, while LD
        // FO stays possible.
        s.afterOutTmr = true;
        s.afterOutTr = s.afterLdTr = false;
        s.openBlocks = 0;
        s.ClearFo();
        s.lastOutputs = GetBoxShape(true, k).outputs;
        return 0;
      case skStp:
      case skStpOther:
        s.stepMode = true;
        s.started = false;
        s.afterStp = true;
        s.afterFrom = false;
        return 0;
      case skTo: {
        if (s.openLds != 0) return teBlockOpen;
        // Without an ORG, a TO needs a preceding FROM or TO in the state, and the record just
        // before it must be a contact, a join, a compare box or another TO.
        if (!s.started) {
          if (!s.afterFrom && !s.afterTo) return teNoOrg;
          const DecodedInstr* prev = index > 0 ? &s.network.records[index - 1] : nullptr;
          const bool placed =
              prev != nullptr &&
              (prev->cls == icOrg || prev->cls == icAnd || prev->cls == icOr || prev->cls == icAndLd ||
               prev->cls == icOrLd || IsCompareBox(*prev) || IsSpecialKind(*prev, skTo));
          if (!placed) return teToPlace;
        }
        s.openBlocks = 0;
        s.afterTo = true;
        s.afterStp = s.afterFrom = false;
        return 0;
      }
      case skFrom: {
        const bool prevFrom = index > 0 && IsSpecialKind(s.network.records[index - 1], skFrom);
        // A FROM opens no block at the start of a network, while afterStp holds, or when stacked
        // on another FROM. Elsewhere it is a branch that a later join must close.
        if (!(s.afterStp || index == 0 || prevFrom)) {
          if (s.openBlocks + 1 > kMaxOpenBlocks) return teTooManyBlocks;
          ++s.openBlocks;
          ++s.openLds;
          Append(s.pairing, pcUnpaired, 0);
        }
        s.stepMode = true;
        s.started = false;
        s.afterFun = s.afterOutTmr = s.afterLdFo = s.afterOut = false;
        s.afterTo = s.afterStp = false;
        s.afterFrom = true;
        return 0;
      }
      case skCounter16:
      case skCounter32:
        break;  // counters: boxes with two inputs, below
      default:
        return 0;  // END, STPEND and kinds above 12
    }
  } else {
    if (IsBranchBox(k)) {
      // CALL may also stand straight after an STP.
      if (!s.started && !(k == fnCall && s.afterStp)) return teNoOrg;
      if (s.openLds != 0) return teBlockOpen;
      s.afterMc = true;
      s.openBlocks = 0;
      return 0;
    }
    if (IsRowStartBox(k)) {
      // Contacts and outputs now need a new ORG, unless step mode is on.
      s.started = false;
      return 0;
    }
    if (IsCompareBox(d)) return ValidateContactClass(s, CompareForm(d));
  }

  // Counters and function boxes.
  if (int e = ValidateOutput(s)) return e;
  if (s.afterFun) return teAfterFunction;
  const BoxShape shape = GetBoxShape(special, k);
  // The first input is the main path, so only the inputs beyond it consume open blocks.
  const int extra = special ? 1 : shape.inputs - 1;
  if (extra > 0) {
    if (s.openBlocks < extra) return teBoxInputs;
    int found[4];
    int at = s.pairing.count;
    for (int j = 0; j < extra; ++j) {
      // Each search starts below the previous match, so the inputs get distinct entries, newest
      // first. Nothing is rewritten until all are found.
      at = LatestUnpaired(s.pairing, at);
      if (at < 0 || j >= 4) return teBoxInputs;
      found[j] = at;
    }
    // With two extra inputs, the newest entry becomes code 33, column 6, and the older one code
    // 32, column 5.
    for (int j = 0; j < extra; ++j) s.pairing.entries[found[j]] = {uint8_t(31 + extra - j), uint8_t(6 - j)};
    s.afterFun = true;
    s.afterOutTmr = false;
  } else {
    if (s.openLds != 0) return teBlockOpen;
    // With the old coding, a single-input box with outputs also demands LD FO before a coil;
    // otherwise a coil may follow directly.
    if (shape.outputs > 0 && !gEngineParams.newCoding) {
      s.afterFun = true;
      s.afterOutTmr = false;
    } else {
      s.afterFun = false;
      s.afterOutTmr = true;
    }
  }
  s.afterLdFo = s.afterOut = s.afterOutTr = s.afterLdTr = false;
  s.ClearFo();
  s.openBlocks = s.openLds = 0;
  s.lastOutputs = shape.outputs;
  return 0;
}

int ValidateOne(State& s, const DecodedInstr& d, int index) {
  switch (d.cls) {
    case icOrg:
      s.started = true;
      return 0;
    case icLd:
      if (d.kind == ekTr) {
        if (s.NotStarted()) return teNoOrg;
        if (d.operands[0] >= kTrCount || !s.tr[d.operands[0]]) return teTrUnset;
        if (s.openBlocks + 1 > kMaxOpenBlocks) return teTooManyBlocks;
        ++s.openBlocks;
        Append(s.pairing, pcUnpaired, 0);
        s.afterFun = s.afterOutTmr = s.afterLdFo = s.afterOut = false;
        s.afterLdTr = true;
        return 0;
      }
      // Must be tested before the plain LD: LD FO shares its class but opens no block and adds no
      // pairing entry.
      if (IsLdFo(d)) {
        if (s.NotStarted()) return teNoOrg;
        if (!s.afterFun && !s.afterOutTmr) return teFoWithoutBox;
        const int n = FoNumber(d);
        // A box with two outputs accepts 0 and 1. The second test keeps the index inside fo.
        if (n >= s.lastOutputs || n >= kFoCount) return teFoRange;
        if (s.fo[n]) return teFoTwice;
        s.fo[n] = true;
        s.afterOut = false;
        s.afterLdFo = true;
        return 0;
      }
      return ValidateLd(s);
    case icAnd:
      return ValidateAnd(s);
    case icOr:
      return ValidateOr(s);
    case icOrLd: {
      if (int e = CheckJoin(s)) return e;
      // The block being joined may come from LD TR, which did not raise openLds, so zero is no
      // error here.
      if (s.openLds > 0) --s.openLds;
      if (--s.openBlocks < 0) return teOrLdUnpaired;
      const int at = LatestUnpaired(s.pairing, s.pairing.count);
      if (at < 0) return teOrLdUnpaired;
      const uint16_t row = d.operands[0];
      // Row 0 cannot be stored as it is, because code 0 means unpaired.
      const uint8_t code = row != 0 ? uint8_t(row) : uint8_t(pcOrLdNoRow);
      s.pairing.entries[at] = {code, uint8_t(d.operands[1])};
      return 0;
    }
    case icAndLd: {
      if (int e = CheckJoin(s)) return e;
      if (--s.openBlocks < 0 || --s.openLds < 0) return teAndLdUnpaired;
      const int at = LatestUnpaired(s.pairing, s.pairing.count);
      if (at < 0) return teAndLdUnpaired;
      s.pairing.entries[at] = {pcAndLd, 0};
      return 0;
    }
    case icOut:
      if (d.kind == ekTr) {
        if (int e = CheckJoin(s)) return e;
        if (d.operands[0] >= kTrCount || s.tr[d.operands[0]]) return teTrTwice;
        s.tr[d.operands[0]] = true;
        s.afterOutTr = true;
        return 0;
      }
      return ValidateCoil(s);
    case icLayout:
      // This layout record ends the hold of the last box or output: contacts may follow again, but
      // LD FO no longer can.
      if (d.kind == ekLayout) s.afterFun = s.afterOutTmr = s.afterOut = false;
      return 0;
    case icFunction:
      return ValidateBox(s, d, index);
    case icUnreadable:
      return teUnreadable;
    default:
      return teNoOrg;
  }
}

}  // namespace

bool IsLdFo(const DecodedInstr& d) { return d.cls == icLd && (d.kind == ekFo || (d.flags & dfLdBeforeOut)); }

// A flagged LD without an FO kind counts as output 3, so it passes only after a box with at least
// four outputs.
int FoNumber(const DecodedInstr& d) { return d.kind == ekFo ? d.operands[0] : 3; }

int ValidateNetSeq(const DecodedNetwork& network, PairingList& pairing, int& failIndex) {
  pairing.count = 0;
  State s{network, pairing};
  for (int i = 0; i < network.count; ++i) {
    // Set before the check so that it names the failing record. It is 0 on success too, so only
    // the return value tells the two apart.
    failIndex = i;
    if (int e = ValidateOne(s, network.records[i], i)) return e;
  }
  failIndex = 0;
  return 0;
}

}  // namespace quillcore
