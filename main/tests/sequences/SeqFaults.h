#pragma once
// The controller's misbehaviour during a step, chosen by the run's random
// numbers: which requests (command code and ordinal within the step) are
// refused, left unanswered, held, answered with a wrong echo or cut off.
#include <vector>

#include "SeqRandom.h"
#include "peer/FaultPlan.h"

namespace sequences {

// The faults of a new step: none in most steps, one or two in the others.
std::vector<peer::PeerFault> MakeFaults(Rng& rng);

}  // namespace sequences
