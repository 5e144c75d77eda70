// The open-contact test: where the flow of an OPEN element goes.
#include "syntax/OpenContact.h"

#include "instr/Predicates.h"
#include "syntax/CheckSupport.h"
#include "tables/Tables.h"

namespace quillcore {

namespace {

// Stored operands (run lengths) of OPEN elements that close a drawn branch.
constexpr uint16_t kOrgJoins[2] = {9, 20};
// An LD with one of these run lengths is settled as not open without following the flow.
constexpr uint16_t kLdJoins[2] = {6, 17};
// These lengths count only for an AND directly after a step instruction that IsStpKind accepts.
constexpr uint16_t kAndAfterStep[2] = {7, 18};

bool OneOf(uint16_t v, const uint16_t (&set)[2]) { return v == set[0] || v == set[1]; }

bool IsOutTr(const DecodedInstr* d) { return d && d->cls == icOut && d->kind == ekTr; }

// Follows the flow from next: open unless it reaches a box with inputs left to fill.
bool WalkIsOpen(const CodeImage& image, int32_t pos, int32_t end, bool andAfterOutTr) {
  // Counts the blocks stacked on top of the one being followed: LD adds one, ORLD merges two into
  // one.
  int level = 0;
  bool first = true;
  while (pos < end) {
    const std::optional<DecodedInstr> n = InstructionAt(image, pos);
    if (!n) return true;
    const DecodedInstr& d = *n;
    if (d.cls == icOrg) return true;
    if (d.cls == icOut) {
      if (d.kind != ekTr) return true;
    } else if (d.cls == icLd) {
      // Straight after an OUT TR, an LD TR as the very first instruction means not open; later
      // ones just add a block.
      if (first && d.kind == ekTr && andAfterOutTr) return false;
      ++level;
    } else if (d.cls == icOrLd) {
      --level;
    } else if (d.cls == icFunction) {
      const int inputs = GetBoxShape(IsSpecial(d), d.kind).inputs;
      // The followed block fills one input itself, so a box with 3 inputs needs two more: level 2
      // gives open, level 1 gives not open. With one input or none the answer is always open.
      return inputs <= 1 || level >= inputs - 1;
    }
    first = false;
    pos = After(pos, d);
  }
  return true;
}

}  // namespace

bool CheckOpenContact(const CodeImage& image, int32_t next, int32_t end, const DecodedInstr& d,
                      const DecodedInstr* previous) {
  if (d.kind != ekOpen) return false;
  const uint16_t run = d.operands[0];
  switch (d.cls) {
    case icOrg: {
      if (!OneOf(run, kOrgJoins)) return true;
      const std::optional<DecodedInstr> n = next < end ? InstructionAt(image, next) : std::nullopt;
      // With a joining run length the ORG is open only if an OUT follows directly; at the program
      // end n is empty and the result is false.
      return n && n->cls == icOut;
    }
    case icOr:
      return true;
    case icLd:
      if (OneOf(run, kLdJoins)) return false;
      return WalkIsOpen(image, next, end, false);
    case icAnd: {
      // Only after an LD or an OUT TR does the AND depend on what follows; otherwise the run
      // length and a preceding step instruction decide.
      if (previous && (previous->cls == icLd || IsOutTr(previous)))
        return WalkIsOpen(image, next, end, IsOutTr(previous));
      const bool afterStp =
          previous && previous->cls == icFunction && IsSpecial(*previous) && IsStpKind(previous->kind);
      return !(afterStp && OneOf(run, kAndAfterStep));
    }
    default:
      return false;
  }
}

}  // namespace quillcore
