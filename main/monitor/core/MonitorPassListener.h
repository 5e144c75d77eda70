#pragma once
// What the link tells at the end of each complete monitoring pass over the
// merged list, and the simulator bridge after each scan: the views that show
// the polled values refresh themselves from the element table.
class MonitorPassListener {
 public:
  virtual ~MonitorPassListener() = default;
  virtual void MonitorPassDone() = 0;
};
