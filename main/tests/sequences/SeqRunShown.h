#pragma once
// The run invariant of the status bar: online and with no box standing, the
// main window comes to show the controller's RUN or STOP (its run picture's
// hint, and the link's own flag) within a few clock periods. A refused,
// silent or lost RUN or STOP leaves the window showing what the controller
// does, not what was asked of it.
#include <functional>
#include <optional>
#include <string>

#include "SeqInvariants.h"

namespace sequences {

// One command line to the simulated controller's process; its answer.
using AskController = std::function<std::string(const std::string&)>;

std::optional<Broken> RunShown(const AskController& ask);

}  // namespace sequences
