#pragma once
// The instruction sets the engine tests for, on numbers and on decoded records.

#include "instr/Bits.h"
#include "instr/DecodedInstr.h"
#include "instr/Numbers.h"

namespace quillcore {

// ---- On function numbers ----

constexpr bool IsCompareNumber(int n) { return InRange(n, fnCompareFirst, fnCompareLast); }
constexpr bool IsFloatNumber(int n) { return InRange(n, fnFloatFirst, fnFloatLast); }
constexpr bool IsJumpOrCall(int n) { return n == fnJmp || n == fnCall; }

// Boxes that stand at the left of their row and end the network after themselves:
// MCE, SKPE, LBL, RTS, RTI, FOR, NEXT and the text definition.
constexpr bool IsRowStartBox(int n) {
  switch (n) {
    case fnMce:
    case fnSkpe:
    case fnLbl:
    case fnRts:
    case fnRti:
    case fnFor:
    case fnNext:
    case fnTextDef:
      return true;
    default:
      return false;
  }
}

// MC, SKP, JMP and CALL: output boxes after which the network takes no further
// output (the drawing checks add BREAK).
constexpr bool IsBranchBox(int n) { return n == fnMc || n == fnSkp || IsJumpOrCall(n); }

// Functions whose operand 0 is a mode carried in the head word's low bits
// instead of a word of its own.
constexpr bool IsModeFunction(int n) {
  switch (n) {
    case fnAscwr:
    case fnLink2:
    case fnLink:
    case fnHspso:
    case fnMpara:
    case fnPsoff:
    case fnPscnv:
    case fnMhspo:
    case fnMbus:
    case fnStat:
      return true;
    default:
      return false;
  }
}

// ---- On special kinds ----

constexpr bool IsTimerKind(int k) { return InRange(k, skTimer001, skTimer1); }
constexpr bool IsCounterKind(int k) { return k == skCounter16 || k == skCounter32; }
constexpr bool IsStpKind(int k) { return k == skStp || k == skStpOther; }
// STP, STPEND, TO and FROM.
constexpr bool IsStepKind(int k) { return InRange(k, skStp, skFrom); }

// ---- On decoded records ----

inline bool IsSpecial(const DecodedInstr& d) { return (d.flags & dfSpecial) != 0; }
inline bool IsDouble(const DecodedInstr& d) { return (d.flags & dfDouble) != 0; }

// A special instruction of the given kind.
inline bool IsSpecialKind(const DecodedInstr& d, int kind) {
  return d.cls == icFunction && IsSpecial(d) && d.kind == kind;
}

// A function instruction with the given number.
inline bool IsFunction(const DecodedInstr& d, int number) {
  return d.cls == icFunction && !IsSpecial(d) && d.kind == number;
}

inline bool IsCompareBox(const DecodedInstr& d) {
  return d.cls == icFunction && !IsSpecial(d) && IsCompareNumber(d.kind);
}

// The contact class a compare box acts as, by its compare code: ORG, LD, AND or OR.
inline uint8_t CompareForm(const DecodedInstr& d) {
  if (d.compareCode <= 26) return icOrg;
  if (d.compareCode <= 32) return icLd;
  if (d.compareCode <= 38) return icAnd;
  return icOr;
}

// The compare code of the same comparison in another form (ORG, LD, AND, OR).
inline uint8_t CompareCodeOf(uint8_t form, int number) {
  const int base = form == icOrg ? 21 : form == icLd ? 27 : form == icAnd ? 33 : 39;
  return uint8_t(base + (number - fnCompareFirst));
}

}  // namespace quillcore
