#pragma once
// A command that hands the event loop its queued events itself, before it
// returns (the keys typed ahead of a dialog it opens, a modem's line while it
// dials), says so for as long as it does: what waits for the command to have
// returned (a window's close held during a wait) does not come in there.
class NestedPump {
 public:
  NestedPump();
  ~NestedPump();
  NestedPump(const NestedPump&) = delete;
  NestedPump& operator=(const NestedPump&) = delete;
};

// Some command pumps events of its own now.
bool NestedPumpRuns();
