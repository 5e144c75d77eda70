#pragma once
// Code written elsewhere (another tool, an older version, a controller) may decode to a
// drawing that a compile writes in other words. The forms below are the differences the
// decoder reads on purpose as one drawing, each with the reason why the two run the
// same. They no longer decide whether a network is offered for editing: the comparison
// of what both codes run does (runs/CompareRuns.h), and a test puts every form to it.
// Where the compile refuses a drawing, the forms within one instruction's words still
// tell whether each instruction written by itself gives its words again.

#include <span>

#include "ladder/FormList.h"

namespace quillcore {

struct EqualForm {
  const char* name;    // what differs between the two codes
  const char* reason;  // why the controller runs them alike
  void (*rewrite)(FormList&);
  bool withinInstruction;  // a form of one instruction's words (else of the sequence)
};

// The table, in the order its rewrites apply.
std::span<const EqualForm> EqualForms();

enum class FormScope {
  Network,      // every form
  Instruction,  // the forms within one instruction's words
};

// Applies the rewrites of the table in scope to both lists, then compares their words:
// -1 when they hold the same, else the index in the decoded network of `original` of the
// first instruction that differs (its last instruction when it runs out first).
int FirstDifference(FormList& original, FormList& compiled, FormScope scope = FormScope::Network);

}  // namespace quillcore
