#pragma once
// The edits-in-place invariant. Before an editing step the tester reads from
// the editor the step goes to what the step names: the network under the
// cursor or under the click, the networks selected whole, and (for an element
// entry, which may take the rows of the networks below it) the networks that
// can join it. After the step each unit's networks are compared whole (code,
// rows and comment) with the list before: a network the step did not name is
// unchanged and keeps its place among the others; what the named networks
// became, and what the step put in, stands where they stood; no other unit
// changed. Placeholders at a unit's end come and go (the editor keeps 16).
// A network that kept its code and rows but lost its comment breaks
// "edit-comments", any other change "edits-in-place".
// Steps that may change more (取代, the imports, Esc, Ctrl+W, undo) are held
// to "no other unit changed" only.
#include <optional>
#include <set>
#include <string>

#include "SeqScript.h"
#include "SeqStepDone.h"

namespace sequences {

// The networks of a unit in the order they stand, each as the invariant
// compares it, and whether the step named it.
struct NetsInPlace {
  std::vector<std::vector<uint8_t>> before, after;
  std::set<int> named;  // indexes into before
};
// Whether after can come from before by changing only the named networks and
// putting networks in only beside them; when not, what stands out, and
// whether it is only a comment lost or changed (the code and rows stand).
struct Moved {
  std::string what;
  bool commentsOnly = false;
};
std::optional<Moved> MovedNetworks(const NetsInPlace& nets);

class EditPlace {
 public:
  // Before the step: what it names and every unit's networks.
  void Before(const SeqStep& step);
  // After it (nothing when the project changed hands or the step is none of
  // the editing ones).
  std::optional<Broken> After(const StepDone& step);

 private:
  enum class Check { None, Named, OneUnit };
  Check check_ = Check::None;
  std::string unit_;  // the unit the step edits ("" for any one)
  std::set<int> named_;
  UnitPrints before_;
};

}  // namespace sequences
