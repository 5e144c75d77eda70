/*
 * Decides whether two instruction lists hold the same words once accepted differences are
 * rewritten out of both. A constant table pairs each difference with its rewrite, and the
 * comparison runs the rows in scope from top to bottom, on both lists, before it looks at the
 * words. Row order matters: TR pairs are dropped before the TR bits are numbered, so those left
 * over count up without gaps. The rewrites work in place, so both lists come out changed.
 */
#include "ladder/EqualForms.h"

#include <algorithm>
#include <iterator>

#include "ladder/FormRewrites.h"

namespace quillcore {

namespace {

// clang-format off
constexpr EqualForm kEqualForms[] = {
  {"bit 3 of a box's head word",
   "the controller does not read it; on the nine codes whose default follows the code variant "
   "the program check asks for a box whose bit is not the default to be entered again, which "
   "needs it drawn",
   ClearHeadBit3, true},
  {"bit 1 of TKEY's head word",
   "TKEY's code byte has neither low head bit read, its operands being no constants; the "
   "conversion of V3.0 code sets it on every TKEY, the compile leaves it clear",
   ClearTkeyHeadBit1, true},
  {"FROM's second word",
   "it repeats the step for the listing; the controller does not read it",
   ClearFromSecondWord, true},
  {"the closing 0 word of 7SGDL",
   "code written below OS 0x400 and its conversion keep it; the program check asks for the box to "
   "be entered again, which needs it drawn",
   DropClosingZero, true},
  {"an ORLD's row and column, or none",
   "they tell the decoder where the lower branch joins; the controller reads neither",
   ClearOrLdPlace, false},
  {"lines and open runs: SHORT and OPEN records left out, split or counted otherwise",
   "a line ANDs a bit that is always on and an open run its inverse, whatever the count, which only "
   "says how many cells are drawn; the compile leaves out the lines the decoder draws itself. A "
   "line that ends the outputs of a box stays: the controller skips those outputs after a box that "
   "did not run",
   JoinLines, false},
  {"the output anchor against an OUT TR/LD TR pair",
   "an LD TR right after the outputs of its OUT TR loads the power those outputs had, which is the "
   "power the next contacts and outputs take without it while they change only the power; a TR bit "
   "is the compile's scratch",
   UseOutputAnchor, false},
  {"the power past a timer, SET, RST, END or one-input box without outputs against an OUT TR/LD TR pair",
   "these boxes never answer \"not executed\" and leave the power as they found it, so the coils and "
   "contacts right after them take the power from before the box, which an LD TR of the point before "
   "the box loads again; not after the box's own outputs (a load of its result bits), and not after a "
   "box with outputs, after which the controller leaves the coils alone when the box did not run",
   PassPowerPastBox, false},
  {"a TR pair whose lower branch an ORLD joins, against two blocks joined by ANDLD",
   "(P AND U) OR (P AND L) is P AND (U OR L) while both branches only AND values in",
   TrPairAsBlocks, false},
  {"OR against an LD closed by ORLD",
   "ORing a block of one contact ORs that contact in",
   OrForLdOrLd, false},
  {"TR numbers, and the step line's TRs 36 and 35",
   "the compile numbers the TR points from 0 in order, the step line's from 36 down; a TR bit "
   "carries power within its network only",
   RenumberTrBits, false},
};
// clang-format on

}  // namespace

std::span<const EqualForm> EqualForms() { return kEqualForms; }

int FirstDifference(FormList& original, FormList& compiled, FormScope scope) {
  for (const EqualForm& form : kEqualForms) {
    // The rows that remain in this scope clear bits or shorten an entry but never add or erase
    // one, so entry i keeps its place.
    if (scope == FormScope::Instruction && !form.withinInstruction) continue;
    // An earlier row can prepare a later one: with plain contacts U and L, OUT TR 0, AND U, LD TR
    // 0, AND L, ORLD becomes LD U, LD L, ORLD, ANDLD, which the OR row turns into LD U, OR L,
    // ANDLD.
    form.rewrite(original);
    form.rewrite(compiled);
  }
  const int common = std::min(original.count, compiled.count);
  int i = 0;
  while (i < common && SameWords(original, original.entries[i], compiled, compiled.entries[i])) ++i;
  // A match up to the shorter length is not enough, both lists must end here; two empty lists are
  // equal.
  if (i == original.count && i == compiled.count) return -1;
  // An added ANDLD has origin -1, so the search steps back to the nearest decoded instruction. If
  // 5 original entries match the first 5 of 7 compiled ones, i is 5 and the search starts at 4.
  for (int k = std::min(i, original.count - 1); k >= 0; --k)
    if (original.entries[k].origin >= 0) return original.entries[k].origin;
  // Reached when the original list is empty or holds only added entries up to this point.
  return 0;
}

}  // namespace quillcore
