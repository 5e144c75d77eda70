/*
 * Judges a box by elimination: special instructions are settled by kind alone, while function
 * boxes must be known, outside the excluded groups, and have at most one input and no output.
 */
#include "ladder/PowerAfterBox.h"

#include "instr/Predicates.h"
#include "tables/Tables.h"

namespace quillcore {

bool PassesPowerOn(const DecodedInstr& d) {
  if (d.cls != icFunction) return false;
  if (IsSpecial(d)) return IsTimerKind(d.kind) || d.kind == skSet || d.kind == skRst || d.kind == skEnd;
  if (FindFunction(d.kind) == nullptr || IsCompareBox(d) || IsBranchBox(d.kind) || d.kind == fnBreak ||
      IsRowStartBox(d.kind))
    return false;
  const BoxShape shape = GetBoxShape(false, d.kind);
  return shape.inputs <= 1 && shape.outputs == 0;
}

}  // namespace quillcore
