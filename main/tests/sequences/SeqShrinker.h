#pragma once
// Shrinking a failing script: steps (then faults) are left out as long as
// the same invariant still breaks in every one of three replays, each replay
// a fresh process of this program (its own folders, its own controller).
// The script kept records how often it fails in further replays.
#include <functional>
#include <string>

#include "SeqScript.h"

namespace sequences {

// What one replay of a script gave: the invariant it broke ("" when none).
using Replayer = std::function<std::string(const SeqScript& script)>;

// A replay in a child process of this program (SequenceRun.Replay) in
// folder; "hang" when it ran out of time, "crash" when it died.
std::string ReplayInChild(const SeqScript& script, const std::string& folder);

// The fewest steps and faults of script that still break invariant in 3 of
// 3 replays, with fails/tries of `tries` final replays.
SeqScript Shrink(const SeqScript& script, const std::string& invariant, const Replayer& replay,
                 int tries = 5);

// The invariant's name in a script's "broke" line ("link-idle: ..." -> "link-idle").
std::string InvariantOf(const std::string& broke);

}  // namespace sequences
