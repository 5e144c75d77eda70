#pragma once
// The step catalogue: what a user does on the main form, each step a name
// and its words, made from the run's random numbers and run through the
// form's own widgets (keys to the widget with the focus, clicks on the
// editor's cells, the menu bar's items, the project tree's nodes, the
// windows, the status page's cells, the clipboard of another program).
#include <string>
#include <vector>

#include "SeqRandom.h"
#include "SeqScript.h"

namespace sequences {

class Answers;
class Armed;

struct StepTraits {
  bool reloads = false;  // may open, make, read or restore a project
  bool edits = false;    // edits the program
  bool undoes = false;   // is an undo
};

// Where the program stands when a step is made.
struct StepState {
  bool online = false;      // a link to the controller
  bool running = false;     // the controller (or the simulation) in RUN
  bool simulating = false;  // a simulation runs
  bool blockOpen = false;   // a RUN-mode edit block is open
};

// A new step (its name and words; its seed and faults are the driver's).
// Offline, going online is chosen more often: most of what breaks happens
// there; online, RUN is, so that RUN-mode edits come; with a RUN-mode edit
// block open, the ways out of it (结束仿真, 关闭专案, 离线) are.
SeqStep MakeStep(Rng& rng, const StepState& state);
StepTraits TraitsOf(const SeqStep& step);
// Runs the step; what it did for the log ("", or "disabled" for a menu item
// the user could not choose, "no editor" ...).
std::string RunStep(const SeqStep& step, Answers& answers, Armed& armed);

}  // namespace sequences
