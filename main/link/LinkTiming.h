#pragma once
// Time for the controller link on the user-interface thread: the system's
// millisecond tick count, the main form's timers with the link's fixed
// pauses, and the message pump of a waiting command. Pauses and pumps run a
// nested event loop, so the interface stays alive and never sleeps.
#include <QTimer>

#include "model/LinkHost.h"

// CLOCK_MONOTONIC in milliseconds.
class SteadyLinkClock final : public ModelClock {
 public:
  uint32_t Now() const override;
};

class FormLinkTimers final : public ModelTimers {
 public:
  // The timers stay the form's; any may be null. Pauses are measured on clock.
  FormLinkTimers(QTimer* clock, QTimer* checkRunFlag, QTimer* clockSimu, const ModelClock& linkClock)
      : timers_{clock, checkRunFlag, clockSimu}, clock_(linkClock) {}

  void SetEnabled(LinkTimer timer, bool enabled) override;
  bool Enabled(LinkTimer timer) const override;
  void SetInterval(LinkTimer timer, uint32_t ms) override;
  uint32_t Interval(LinkTimer timer) const override;
  // Runs the event loop until ms milliseconds of the link clock have passed.
  void Pause(uint32_t ms) override;

 private:
  QTimer* Of(LinkTimer timer) const { return timers_[int(timer)]; }
  QTimer* timers_[3];
  // An enabled timer with interval 0 never fires (a QTimer would fire at once).
  bool enabled_[3] = {false, false, false};
  const ModelClock& clock_;
};

class EventLoopWait final : public ModelWait {
 public:
  // Handles pending events, or sleeps until one arrives, at most maxMs.
  void Pump(uint32_t maxMs) override;
};
