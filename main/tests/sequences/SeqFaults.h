#pragma once
// The controller's misbehaviour during a step, chosen by the run's random
// numbers: which requests (command code and ordinal within the step) are
// refused, left unanswered, held, answered with a wrong echo, cut off,
// answered late or have their answer lost; and whether the controller is
// slow the whole step.
#include <vector>

#include "SeqRandom.h"
#include "peer/FaultPlan.h"

namespace sequences {

struct SeqStep;
struct StepState;

// The faults of a new step: none in most steps, one or two in the others,
// drawn over every command the link sends; and now and then one more on a
// request the step itself sends (its edit, its register-file blocks ...),
// which a draw over every command would seldom meet. That one comes from the
// step's own seed, so the run's steps stay those its seed gave before.
// With a RUN-mode edit block open, the link is now and then made to give up:
// the status poll goes unanswered past the retries.
std::vector<peer::PeerFault> MakeFaults(Rng& rng, const SeqStep& step, const StepState& state);

}  // namespace sequences
