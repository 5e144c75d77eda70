// The roles of the operands of a few communication, motion and setting instructions
// beyond their operand kinds.
#include "frame/EngineParams.h"
#include "instr/Bits.h"
#include "instr/Numbers.h"
#include "search/Search.h"

namespace quillcore {

// Roles are chosen by function number and operand position k; a special instruction, or a number
// not listed, leaves all three flags false and index equal to k.
OperandRoles GetOperandRoleFlags(bool special, int number, int k) {
  OperandRoles r;
  r.index = k;
  if (special) return r;
  switch (number) {
    case fnTp4:
      r.b = k == 6;
      break;
    case fnTstc:
      r.a = InRange(k, 9, 14);
      r.b = k == 15;
      break;
    case fnTpsns:
      r.a = r.c = k == 4;
      r.b = k == 5;
      break;
    case fnTpctl:
      // The operands sit one place later when OsFrom400() holds: the written one is then k = 10,
      // otherwise k = 9.
      if (OsFrom400()) {
        r.a = InRange(k, 4, 9);
        r.b = k == 10;
      } else {
        r.a = InRange(k, 3, 8);
        r.b = k == 9;
      }
      break;
    case fnAscwr:
    case fnHspso:
    case fnMhspo:
    case fnMbus:
      r.a = r.c = k == 1;
      r.b = k == 2;
      break;
    case fnLink2:
    case fnLink:
      r.a = k == 1;
      r.b = k == 2;
      r.c = k == 1 || k == 2;
      break;
    case fnMpara:
      r.a = k == 1;
      // The index counts from the operand after the first, so k = 1 gives 0 and k = 0 gives -1.
      r.index = k - 1;
      break;
    case fnClink:
      r.a = k == 2;
      r.b = k == 3;
      r.c = k == 2 || k == 3;
      break;
    default:
      break;
  }
  return r;
}

}  // namespace quillcore
