#pragma once
// The main form's clock timer on a clock a link test owns: the time moves
// only when the test moves it, and the link's clock tick fires when the time
// reaches it.
#include <cstdint>

#include "model/LinkHost.h"
#include "model/TTvPLC.h"

class TestClockTimer : public ModelClock, public ModelTimers {
 public:
  uint32_t Now() const override { return now; }
  void SetEnabled(LinkTimer t, bool on) override {
    if (t != LinkTimer::Clock) return;
    if (on && !clockOn) nextTick_ = now + interval;
    clockOn = on;
  }
  bool Enabled(LinkTimer t) const override { return t == LinkTimer::Clock && clockOn; }
  void SetInterval(LinkTimer t, uint32_t ms) override {
    if (t == LinkTimer::Clock) interval = ms;
  }
  uint32_t Interval(LinkTimer t) const override { return t == LinkTimer::Clock ? interval : 0; }

  uint32_t now = 1000;
  uint32_t interval;  // the clock timer's, in ms
  bool clockOn = false;

 protected:
  explicit TestClockTimer(uint32_t clockInterval) : interval(clockInterval) {}

  // Moves the time on by at most ms: only up to the clock timer's next tick
  // when it falls within them and ticks is set, firing plc's clock tick.
  void Advance(TTvPLC& plc, uint32_t ms, bool ticks = true) {
    const uint32_t target = now + ms;
    if (ticks && clockOn && interval > 0 && nextTick_ <= target) {
      now = nextTick_;
      nextTick_ += interval;
      plc.OnClockTick();
      return;
    }
    now = target;
  }

 private:
  uint32_t nextTick_ = 0;
};
