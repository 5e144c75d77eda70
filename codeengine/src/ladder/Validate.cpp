#include "ladder/Validate.h"

#include "frame/EngineParams.h"
#include "tables/Tables.h"

namespace quillcore {

PairingList gPairing;

namespace {

constexpr int kMaxOpenBlocks = 16;
constexpr int kTrCount = 37;
constexpr int kFoCount = 5;

enum Err : int {
  eNotStarted = 1, eAfterFun = 2, eAfterOut = 3, eAfterOutTr = 4, eAfterLdTr = 5, eFoNoBox = 6,
  eFoRange = 7, eFoTwice = 8, eFoOutTwice = 9, eOutAfterFun = 10, eAfterMc = 11, eTrTwice = 12,
  eTrUnset = 13, eTooManyBlocks = 14, eOrLd = 17, eAndLd = 18, eOpenLd = 19, eBoxInputs = 20,
  eStepOut = 50, eToPlace = 54,
};

struct State {
  bool started = false, stepMode = false;
  bool afterStp = false, afterFrom = false, afterTo = false;
  bool afterFun = false, afterOutTmr = false, afterLdFo = false, afterOut = false;
  bool afterOutTr = false, afterLdTr = false, afterMc = false;
  int openBlocks = 0, openLds = 0;
  int lastOutputs = 0;
  bool tr[kTrCount] = {};
  bool fo[kFoCount] = {};

  bool NotStarted() const { return !started && !stepMode; }
  bool StepWithoutStp() const { return !started && stepMode && !afterStp; }
  void ClearFo() {
    for (bool& f : fo) f = false;
  }
};

bool IsSpecial(const DecodedInstr& d) { return (d.flags & dfSpecial) != 0; }

void Append(uint8_t code, uint8_t column) {
  gPairing.entries[gPairing.count++] = {code, column};
}

// Index of the latest unpaired entry before position `before`, -1 when none.
int LatestUnpaired(int before) {
  for (int i = before - 1; i >= 0; --i)
    if (gPairing.entries[i].code == pcUnpaired) return i;
  return -1;
}

// The checks shared by OR, ORLD, ANDLD and OUT TR.
int CheckJoin(const State& s) {
  if (s.NotStarted()) return eNotStarted;
  if (s.afterFun) return eAfterFun;
  if (s.afterOutTmr || s.afterOut) return eAfterOut;
  if (s.afterOutTr) return eAfterOutTr;
  if (s.afterLdTr) return eAfterLdTr;
  return 0;
}

int ValidateLd(State& s) {
  if (s.NotStarted()) return eNotStarted;
  if (s.afterFun) return eAfterFun;
  if (s.openBlocks + 1 > kMaxOpenBlocks) return eTooManyBlocks;
  ++s.openBlocks;
  ++s.openLds;
  Append(pcUnpaired, 0);
  s.afterOutTmr = s.afterOut = s.afterOutTr = s.afterLdTr = false;
  return 0;
}

int ValidateAnd(State& s) {
  if (s.NotStarted()) return eNotStarted;
  if (s.afterFun) return eAfterFun;
  s.afterOutTmr = s.afterOut = s.afterOutTr = s.afterLdTr = false;
  return 0;
}

int ValidateOr(const State& s) {
  if (s.NotStarted()) return eNotStarted;
  if (s.afterFun) return eAfterFun;
  if (s.afterOut || s.afterOutTmr) return eAfterOut;
  if (s.afterOutTr) return eAfterOutTr;
  if (s.afterLdTr) return eAfterLdTr;
  return 0;
}

// ORG, LD, AND and OR, and the compare boxes acting as them.
int ValidateContactClass(State& s, uint8_t cls) {
  switch (cls) {
    case icOrg: s.started = true; return 0;
    case icLd: return ValidateLd(s);
    case icAnd: return ValidateAnd(s);
    default: return ValidateOr(s);
  }
}

int ValidateOutput(State& s) {
  if (s.afterMc) return eAfterMc;
  if (s.NotStarted()) return eNotStarted;
  if (s.StepWithoutStp()) return eStepOut;
  return 0;
}

int ValidateCoil(State& s) {
  if (int e = ValidateOutput(s)) return e;
  if (s.openLds != 0) return eOpenLd;
  if (s.afterFun && !s.afterLdFo) return eOutAfterFun;
  if (s.afterFun && s.afterLdFo && s.afterOut) return eFoOutTwice;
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
      case 0: case 1: case 2: case 5: case 6:
        if (int e = ValidateOutput(s)) return e;
        if (s.afterFun) return eAfterFun;
        if (s.openLds != 0) return eOpenLd;
        s.afterFun = false;
        s.afterOutTmr = true;
        s.afterOutTr = s.afterLdTr = false;
        s.openBlocks = 0;
        s.ClearFo();
        s.lastOutputs = GetBoxShape(true, k).outputs;
        return 0;
      case 8: case 9:
        s.stepMode = true;
        s.started = false;
        s.afterStp = true;
        s.afterFrom = false;
        return 0;
      case 11: {
        if (s.openLds != 0) return eOpenLd;
        if (!s.started) {
          if (!s.afterFrom && !s.afterTo) return eNotStarted;
          const DecodedInstr* prev = index > 0 ? &gDecoded[index - 1] : nullptr;
          const bool placed = prev != nullptr &&
              (prev->cls == icOrg || prev->cls == icAnd || prev->cls == icOr ||
               prev->cls == icAndLd || prev->cls == icOrLd || IsCompareBox(*prev) ||
               (prev->cls == icFunction && IsSpecial(*prev) && prev->kind == 11));
          if (!placed) return eToPlace;
        }
        s.openBlocks = 0;
        s.afterTo = true;
        s.afterStp = s.afterFrom = false;
        return 0;
      }
      case 12: {
        const bool prevFrom = index > 0 && gDecoded[index - 1].cls == icFunction &&
                              IsSpecial(gDecoded[index - 1]) && gDecoded[index - 1].kind == 12;
        if (!(s.afterStp || index == 0 || prevFrom)) {
          if (s.openBlocks + 1 > kMaxOpenBlocks) return eTooManyBlocks;
          ++s.openBlocks;
          ++s.openLds;
          Append(pcUnpaired, 0);
        }
        s.stepMode = true;
        s.started = false;
        s.afterFun = s.afterOutTmr = s.afterLdFo = s.afterOut = false;
        s.afterTo = s.afterStp = false;
        s.afterFrom = true;
        return 0;
      }
      case 3: case 4: break;  // counters: boxes with two inputs, below
      default: return 0;      // END, STPEND and kinds above 12
    }
  } else {
    switch (k) {
      case 0: case 2: case 66:
        if (!s.started) return eNotStarted;
        if (s.openLds != 0) return eOpenLd;
        s.afterMc = true;
        s.openBlocks = 0;
        return 0;
      case 67:
        if (!s.started && !s.afterStp) return eNotStarted;
        if (s.openLds != 0) return eOpenLd;
        s.afterMc = true;
        s.openBlocks = 0;
        return 0;
      case 1: case 3: case 65: case 68: case 69: case 70: case 71: case 199:
        s.started = false;
        return 0;
      default: break;
    }
    if (IsCompareBox(d)) return ValidateContactClass(s, CompareForm(d));
  }

  // Counters and function boxes.
  if (int e = ValidateOutput(s)) return e;
  if (s.afterFun) return eAfterFun;
  const BoxShape shape = GetBoxShape(special, k);
  const int extra = special ? 1 : shape.inputs - 1;
  if (extra > 0) {
    if (s.openBlocks < extra) return eBoxInputs;
    int found[4];
    int at = gPairing.count;
    for (int j = 0; j < extra; ++j) {
      at = LatestUnpaired(at);
      if (at < 0 || j >= 4) return eBoxInputs;
      found[j] = at;
    }
    for (int j = 0; j < extra; ++j)
      gPairing.entries[found[j]] = {uint8_t(31 + extra - j), uint8_t(6 - j)};
    s.afterFun = true;
    s.afterOutTmr = false;
  } else {
    if (s.openLds != 0) return eOpenLd;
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
    case icOrg: s.started = true; return 0;
    case icLd:
      if (d.kind == ekTr) {
        if (s.NotStarted()) return eNotStarted;
        if (d.operands[0] >= kTrCount || !s.tr[d.operands[0]]) return eTrUnset;
        if (s.openBlocks + 1 > kMaxOpenBlocks) return eTooManyBlocks;
        ++s.openBlocks;
        Append(pcUnpaired, 0);
        s.afterFun = s.afterOutTmr = s.afterLdFo = s.afterOut = false;
        s.afterLdTr = true;
        return 0;
      }
      if (IsLdFo(d)) {
        if (s.NotStarted()) return eNotStarted;
        if (!s.afterFun && !s.afterOutTmr) return eFoNoBox;
        const int n = FoNumber(d);
        if (n >= s.lastOutputs || n >= kFoCount) return eFoRange;
        if (s.fo[n]) return eFoTwice;
        s.fo[n] = true;
        s.afterOut = false;
        s.afterLdFo = true;
        return 0;
      }
      return ValidateLd(s);
    case icAnd: return ValidateAnd(s);
    case icOr: return ValidateOr(s);
    case icOrLd: {
      if (int e = CheckJoin(s)) return e;
      if (s.openLds > 0) --s.openLds;
      if (--s.openBlocks < 0) return eOrLd;
      const int at = LatestUnpaired(gPairing.count);
      if (at < 0) return eOrLd;
      const uint16_t row = d.operands[0];
      const uint8_t code = row != 0 ? uint8_t(row) : uint8_t(pcOrLdNoRow);
      gPairing.entries[at] = {code, uint8_t(d.operands[1])};
      return 0;
    }
    case icAndLd: {
      if (int e = CheckJoin(s)) return e;
      if (--s.openBlocks < 0 || --s.openLds < 0) return eAndLd;
      const int at = LatestUnpaired(gPairing.count);
      if (at < 0) return eAndLd;
      gPairing.entries[at] = {pcAndLd, 0};
      return 0;
    }
    case icOut:
      if (d.kind == ekTr) {
        if (int e = CheckJoin(s)) return e;
        if (d.operands[0] >= kTrCount || s.tr[d.operands[0]]) return eTrTwice;
        s.tr[d.operands[0]] = true;
        s.afterOutTr = true;
        return 0;
      }
      return ValidateCoil(s);
    case icLayout:
      if (d.kind == ekLayout) s.afterFun = s.afterOutTmr = s.afterOut = false;
      return 0;
    case icFunction: return ValidateBox(s, d, index);
    default: return eNotStarted;
  }
}

}  // namespace

bool IsLdFo(const DecodedInstr& d) {
  return d.cls == icLd && (d.kind == ekFo || (d.flags & dfLdBeforeOut));
}

int FoNumber(const DecodedInstr& d) { return d.kind == ekFo ? d.operands[0] : 3; }

bool IsCompareBox(const DecodedInstr& d) {
  return d.cls == icFunction && !(d.flags & dfSpecial) && d.kind >= 170 && d.kind <= 175;
}

uint8_t CompareForm(const DecodedInstr& d) {
  if (d.compareCode <= 26) return icOrg;
  if (d.compareCode <= 32) return icLd;
  if (d.compareCode <= 38) return icAnd;
  return icOr;
}

int ValidateNetSeq(int& failIndex) {
  gPairing.count = 0;
  State s;
  for (int i = 0; i < gDecodedCount; ++i) {
    failIndex = i;
    if (int e = ValidateOne(s, gDecoded[i], i)) return e;
  }
  failIndex = 0;
  return 0;
}

}  // namespace quillcore
