/*
 * Counts the living NestedPump objects, so that pumps may nest.
 */
#include "widgets/NestedPump.h"

namespace {

int& Depth() {
  static int depth = 0;
  return depth;
}

}  // namespace

NestedPump::NestedPump() { ++Depth(); }

NestedPump::~NestedPump() { --Depth(); }

bool NestedPumpRuns() { return Depth() > 0; }
