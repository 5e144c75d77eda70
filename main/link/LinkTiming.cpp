/*
 * Takes the link's time from the monotonic clock and lets the interface's events run while the
 * link waits.
 */
#include "link/LinkTiming.h"

#include <time.h>

#include <QEventLoop>

uint32_t SteadyLinkClock::Now() const {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // Wraps after about 49.7 days; the difference of two readings stays right in unsigned
  // arithmetic.
  return uint32_t(uint64_t(ts.tv_sec) * 1000 + uint64_t(ts.tv_nsec) / 1000000);
}

void FormLinkTimers::SetEnabled(LinkTimer timer, bool enabled) {
  QTimer* t = Of(timer);
  if (!t) return;
  enabled_[int(timer)] = enabled;
  if (enabled && t->interval() > 0)
    t->start();
  else
    t->stop();
}

bool FormLinkTimers::Enabled(LinkTimer timer) const { return Of(timer) && enabled_[int(timer)]; }

void FormLinkTimers::SetInterval(LinkTimer timer, uint32_t ms) {
  QTimer* t = Of(timer);
  if (!t) return;
  t->setInterval(int(ms));
  // Applied again, so a timer enabled at interval 0 starts once it has a real interval.
  SetEnabled(timer, enabled_[int(timer)]);
}

uint32_t FormLinkTimers::Interval(LinkTimer timer) const {
  const QTimer* t = Of(timer);
  return t ? uint32_t(t->interval()) : 0;
}

void FormLinkTimers::Pause(uint32_t ms) {
  const uint32_t start = clock_.Now();
  // Measured anew after each round, because a timer may fire a little early.
  for (uint32_t passed = 0; passed < ms; passed = clock_.Now() - start) {
    QEventLoop loop;
    QTimer::singleShot(int(ms - passed), &loop, &QEventLoop::quit);
    loop.exec();
  }
}

void EventLoopWait::Pump(uint32_t maxMs) {
  QEventLoop loop;
  QTimer wake;
  wake.setSingleShot(true);
  QObject::connect(&wake, &QTimer::timeout, &loop, &QEventLoop::quit);
  wake.start(int(maxMs));
  // Returns after one batch of events; the wake timer's own event ends the sleep when nothing else
  // comes.
  loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
}
