#include "ladder/FormRewrites.h"

#include <algorithm>

#include "compile/Compiler.h"
#include "instr/Predicates.h"
#include "ladder/PowerAfterBox.h"

namespace quillcore {

namespace {

constexpr uint16_t kClassBits = 0xE000;  // the contact class of a one-word element
constexpr uint16_t kOperandBits = 0x0FFF;
constexpr uint16_t kOrLdWord = 0xE400;
constexpr uint16_t kAndLdWord = 0xE200;
constexpr int kTrBits = kTrOperandLast - kTrOperand + 1;

// The word of a one-word element that holds its class and operand: an edge contact's
// stands after its prefix.
int ElementWord(const FormEntry& e) {
  const int high = e.head[0] >> 8;
  return (high == 0xE0 || high == 0xE1) && e.count > 1 ? 1 : 0;
}

bool IsElement(const FormEntry& e) {
  switch (e.d.cls) {
    case icOrg:
    case icLd:
    case icAnd:
    case icOr:
    case icOut:
      return true;
    default:
      return false;
  }
}

uint16_t OperandOf(const FormEntry& e) { return e.head[ElementWord(e)] & kOperandBits; }

void SetOperand(FormEntry& e, uint16_t operand) {
  uint16_t& w = e.head[ElementWord(e)];
  w = uint16_t((w & ~kOperandBits) | operand);
}

// The records a rewrite moves or relies on are those in the compiler's own words.
bool IsBox(const FormEntry& e) { return e.d.cls == icFunction; }
bool IsCoil(const FormEntry& e) { return e.exact && e.d.cls == icOut && e.d.kind != ekTr; }
bool IsOutTr(const FormEntry& e) { return e.exact && e.d.cls == icOut && e.d.kind == ekTr; }
bool IsLdTr(const FormEntry& e) { return e.exact && e.d.cls == icLd && e.d.kind == ekTr; }
// An ORLD of one word: whatever its row and column bits or high-byte form (0xE4-0xE7), the
// controller ORs the two blocks (behind an edge prefix it would not run it).
bool IsOrLd(const FormEntry& e) { return e.d.cls == icOrLd && e.count == 1; }
bool IsOutTrOf(const FormEntry& e, uint16_t tr) { return IsOutTr(e) && e.d.operands[0] == tr; }
bool IsLdTrOf(const FormEntry& e, uint16_t tr) { return IsLdTr(e) && e.d.operands[0] == tr; }

// A SHORT or OPEN run of any contact class.
bool IsRun(const FormEntry& e) {
  return e.exact && IsElement(e) && e.d.cls != icOut && (e.d.kind == ekShort || e.d.kind == ekOpen);
}

// A contact of a bit (plain, NOT or edge); an LD of 4095 before an OUT is an output load.
bool IsBitContact(const FormEntry& e) {
  if (!e.exact || !IsElement(e) || e.d.cls == icOut || (e.d.flags & dfLdBeforeOut)) return false;
  switch (e.d.kind) {
    case ekContact:
    case ekContactNot:
    case ekContactUp:
    case ekContactDown:
      return true;
    default:
      return false;
  }
}

// Operand words whose register the controller finds only when it runs the instruction, or
// never: below word 256 and in 0x6000-0x6FFF no register; from 0x700A on a pointer form,
// and with bit 15 set an index register, decides which one.
constexpr uint16_t kFirstRegisterWord = 0x0100, kNoRegisterFrom = 0x6000, kNoRegisterTo = 0x6FFF;
constexpr uint16_t kFirstIndirectWord = 0x700A;

bool MayBeRefused(uint16_t word) {
  return word < kFirstRegisterWord || (word >= kNoRegisterFrom && word <= kNoRegisterTo) ||
         word >= kFirstIndirectWord;
}

// A compare contact in the compiler's words and not in a pulse form (whose edge the
// controller takes from a power below the current one, which a rewrite may move).
bool IsPlainCompare(const FormEntry& e) { return e.exact && IsCompareBox(e.d) && !(e.d.flags & dfPulse); }

// A compare contact whose form may change: one whose register operand the controller may
// refuse is skipped and leaves the power as its form left it (a block it should start
// then loads nothing), so it runs the same only in its own form.
bool IsFormFreeCompare(const FormEntry& e) {
  if (!IsPlainCompare(e)) return false;
  for (int k = 0; k < 2; ++k)
    if (!(e.d.constFlags & (1u << k)) && MayBeRefused(e.d.operands[k])) return false;
  return true;
}

// The contact form (ORG, LD, AND, OR) of a contact or compare box.
uint8_t FormOf(const FormEntry& e) { return IsCompareBox(e.d) ? CompareForm(e.d) : e.d.cls; }

// The extension word of a compare box: after the head, and after an omission prefix.
int ExtensionWord(const FormEntry& e) { return (e.head[0] & 0xFF) == kOmitPrefixCode ? 3 : 1; }

void SetForm(FormEntry& e, uint8_t form) {
  if (IsCompareBox(e.d)) {
    const uint8_t code = CompareCodeOf(form, e.d.kind);
    uint16_t& w = e.head[ExtensionWord(e)];
    w = uint16_t((w & 0xFF00) | code);
    e.d.compareCode = code;
    return;
  }
  uint16_t& w = e.head[ElementWord(e)];
  w = uint16_t((w & ~kClassBits) | (uint16_t(form) << 8));
  e.d.cls = form;
}

// A contact whose form a rewrite may change.
bool MayTakeForm(const FormEntry& e) { return IsBitContact(e) || IsRun(e) || IsFormFreeCompare(e); }

// Instructions that only AND the power with a value: a chain of them means the same
// wherever the power it starts from comes from.
bool IsAndStep(const FormEntry& e) {
  if (IsCompareBox(e.d)) return IsPlainCompare(e) && CompareForm(e.d) == icAnd;
  return e.d.cls == icAnd && (IsBitContact(e) || IsRun(e));
}

// Instructions that change only the power, never the blocks below it: coils, and
// contacts that AND or OR a value in.
bool IsPowerStep(const FormEntry& e) {
  if (IsCoil(e)) return true;
  if (IsCompareBox(e.d)) return IsPlainCompare(e) && (CompareForm(e.d) == icAnd || CompareForm(e.d) == icOr);
  return (e.d.cls == icAnd || e.d.cls == icOr) && (IsBitContact(e) || IsRun(e));
}

// The controller leaves the coils and output loads (LD FO) after a box that did not run
// alone, up to the first other instruction: whether entry i stands where that run of a
// box's outputs ends, or inside it.
bool SkippedAfterBox(const FormEntry& e) {
  const uint16_t w = e.head[0];
  const int cls = w >> 12;
  return cls == 0x0 || cls == 0x1 || cls == 0xC || cls == 0xD || (cls == 0x6 && (w & 0x0FFC) == 0x0FFC);
}

bool AfterBoxOutputs(const FormList& l, int i) {
  int j = i - 1;
  while (j >= 0 && SkippedAfterBox(l.entries[j])) --j;
  return j >= 0 && IsBox(l.entries[j]);
}

// The instructions other than OUT TR that name TR bit tr.
int TrBitReaders(const FormList& l, uint16_t tr) {
  int readers = 0;
  for (int i = 0; i < l.count; ++i) {
    const FormEntry& e = l.entries[i];
    if (IsElement(e) && !IsOutTr(e) && OperandOf(e) == kTrOperand + tr) ++readers;
  }
  return readers;
}

// Whether the instructions from `from` on are outputs and contacts that change only the
// power, up to the end or to the next LD TR of tr.
bool OutputChainFollows(const FormList& l, int from, uint16_t tr) {
  for (int k = from; k < l.count; ++k) {
    const FormEntry& e = l.entries[k];
    if (IsLdTrOf(e, tr)) return true;
    if (!IsPowerStep(e)) return false;
  }
  return true;
}

// The first entry from `from` on that is no AND step.
int EndOfAndChain(const FormList& l, int from) {
  int k = from;
  while (k < l.count && IsAndStep(l.entries[k])) ++k;
  return k;
}

}  // namespace

void ClearHeadBit3(FormList& list) {
  for (int i = 0; i < list.count; ++i) {
    FormEntry& e = list.entries[i];
    if (!IsBox(e)) continue;
    uint16_t& head = e.head[HeadWordOf(e)];
    head = uint16_t(head & ~kHeadBit3);
  }
}

void ClearTkeyHeadBit1(FormList& list) {
  for (int i = 0; i < list.count; ++i) {
    FormEntry& e = list.entries[i];
    if (!IsFunction(e.d, fnTkey)) continue;
    uint16_t& head = e.head[HeadWordOf(e)];
    head = uint16_t(head & ~kHeadBit1);
  }
}

void ClearFromSecondWord(FormList& list) {
  for (int i = 0; i < list.count; ++i) {
    FormEntry& e = list.entries[i];
    if (IsSpecialKind(e.d, skFrom) && e.count >= 3) e.head[2] = 0;
  }
}

void DropClosingZero(FormList& list) {
  uint16_t written[kMaxInstrWords];
  for (int i = 0; i < list.count; ++i) {
    FormEntry& e = list.entries[i];
    if (!IsFunction(e.d, fnSevenSegDelay)) continue;
    const int n = EmitInstruction(e.d, TextWords{}, written);
    if (e.count == n + 1 && EntryWord(list, e, n) == 0) e.count = n;
  }
}

void ClearOrLdPlace(FormList& list) {
  for (int i = 0; i < list.count; ++i) {
    FormEntry& e = list.entries[i];
    if (!IsOrLd(e)) continue;
    e.head[0] = kOrLdWord;
    e.d.operands[0] = e.d.operands[1] = 0;
  }
}

void JoinLines(FormList& list) {
  for (int i = 0; i < list.count; ++i) {
    FormEntry& e = list.entries[i];
    if (!IsRun(e)) continue;
    SetOperand(e, kShortOperand);
    e.d.operands[0] = 0;
  }
  for (int i = 0; i < list.count; ++i) {
    const FormEntry& e = list.entries[i];
    if (IsRun(e) && e.d.cls == icAnd && e.d.kind == ekShort && !AfterBoxOutputs(list, i))
      EraseEntry(list, i--);
  }
  const auto isAndOpen = [](const FormEntry& e) {
    return IsRun(e) && e.d.cls == icAnd && e.d.kind == ekOpen;
  };
  for (int i = 1; i < list.count; ++i)
    if (isAndOpen(list.entries[i]) && isAndOpen(list.entries[i - 1])) EraseEntry(list, i--);
}

void UseOutputAnchor(FormList& list) {
  for (int i = 0; i < list.count; ++i) {
    if (!IsLdTr(list.entries[i])) continue;
    const uint16_t tr = list.entries[i].d.operands[0];
    int j = i - 1;
    while (j >= 0 && IsCoil(list.entries[j])) --j;
    if (j == i - 1 || j < 0 || !IsOutTrOf(list.entries[j], tr) || AfterBoxOutputs(list, j)) continue;
    if (i + 1 < list.count && list.entries[i + 1].d.cls == icLayout) continue;
    if (OutputChainFollows(list, i + 1, tr)) EraseEntry(list, i--);
  }
  for (int i = 0; i < list.count; ++i) {
    const FormEntry& e = list.entries[i];
    if (IsOutTr(e) && !AfterBoxOutputs(list, i) && TrBitReaders(list, e.d.operands[0]) == 0)
      EraseEntry(list, i--);
  }
}

void PassPowerPastBox(FormList& list) {
  for (int i = 0; i + 2 < list.count; ++i) {
    if (!IsOutTr(list.entries[i]) || AfterBoxOutputs(list, i)) continue;
    const FormEntry& box = list.entries[i + 1];
    const uint16_t tr = list.entries[i].d.operands[0];
    if (!IsBox(box) || !PassesPowerOn(box.d) || !IsLdTrOf(list.entries[i + 2], tr)) continue;
    // The LD TRs of the point: the first right after the box, each further one after a
    // run of coils, which leave the power as it was loaded.
    int loads[kFormEntries];
    int count = 0, at = i + 2;
    for (;;) {
      loads[count++] = at;
      int next = at + 1;
      while (next < list.count && IsCoil(list.entries[next])) ++next;
      if (next == at + 1 || next >= list.count || !IsLdTrOf(list.entries[next], tr)) break;
      at = next;
    }
    if (TrBitReaders(list, tr) != count || !OutputChainFollows(list, at + 1, tr)) continue;
    while (count > 0) EraseEntry(list, loads[--count]);
    EraseEntry(list, i--);
  }
}

void TrPairAsBlocks(FormList& list) {
  for (int i = 0; i < list.count; ++i) {
    if (!IsOutTr(list.entries[i]) || AfterBoxOutputs(list, i)) continue;
    const uint16_t tr = list.entries[i].d.operands[0];
    // OUT TR, an AND chain, then groups of LD TR, an AND chain and ORLD, each joined by
    // AND chains: the power P & U of the upper row ORed with P & L of each lower branch.
    const int firstGroup = EndOfAndChain(list, i + 1);
    if (firstGroup == i + 1 || !MayTakeForm(list.entries[i + 1])) continue;
    int groups = 0, lastOrLd = -1;
    bool branchesTakeForm = true;
    for (int k = firstGroup; k < list.count && IsLdTrOf(list.entries[k], tr);) {
      const int orLd = EndOfAndChain(list, k + 1);
      if (orLd == k + 1 || orLd >= list.count || !IsOrLd(list.entries[orLd])) break;
      branchesTakeForm = branchesTakeForm && MayTakeForm(list.entries[k + 1]);
      ++groups;
      lastOrLd = orLd;
      k = EndOfAndChain(list, orLd + 1);
    }
    // TR bit tr is read by those LD TRs only.
    if (groups == 0 || TrBitReaders(list, tr) != groups || !branchesTakeForm || list.count >= kFormEntries)
      continue;
    // As blocks: P, then U ORed with each L in a block of their own, joined by ANDLD.
    DecodedInstr andLd{};
    andLd.cls = icAndLd;
    InsertWord(list, lastOrLd + 1, andLd, kAndLdWord);
    for (int k = lastOrLd; k > i; --k) {
      if (!IsLdTrOf(list.entries[k], tr)) continue;
      SetForm(list.entries[k + 1], icLd);
      EraseEntry(list, k);
    }
    SetForm(list.entries[i + 1], icLd);
    EraseEntry(list, i--);
  }
}

void OrForLdOrLd(FormList& list) {
  for (int i = 0; i + 1 < list.count; ++i) {
    FormEntry& e = list.entries[i];
    if (!IsOrLd(list.entries[i + 1]) || !MayTakeForm(e) || FormOf(e) != icLd) continue;
    SetForm(e, icOr);
    EraseEntry(list, i + 1);
  }
}

void RenumberTrBits(FormList& list) {
  int number[kTrBits];
  std::fill(std::begin(number), std::end(number), -1);
  int next = 0;
  for (int i = 0; i < list.count; ++i) {
    FormEntry& e = list.entries[i];
    if (!IsElement(e)) continue;
    const int bit = OperandOf(e) - kTrOperand;
    if (bit < 0 || bit >= kTrBits) continue;
    if (number[bit] < 0) number[bit] = next++;
    SetOperand(e, uint16_t(kTrOperand + number[bit]));
    if (e.d.kind == ekTr) e.d.operands[0] = uint16_t(number[bit]);
  }
}

}  // namespace quillcore
