#include <time.h>

#include "Core.h"
#include "Engine.h"

namespace simvane {
namespace {

struct TimeBaseState {
  bool paused = false;
  uint16_t previous = 0;       // millisecond counter at the previous scan
  uint16_t relayAcc[3] = {};   // 10 ms, 100 ms, 1 s clock relays
  unsigned secondToggles = 0;  // 1 s relay toggles towards the 1 min relay
  uint16_t carry10 = 0;        // the 10 ms accumulator as the previous update left it
  uint16_t scanMs = 0;         // milliseconds this update added, each counted once
};
TimeBaseState gTime;

uint16_t TickNow() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return uint16_t(uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1'000'000u);
}

constexpr uint16_t kTickDivisors[3] = {10, 100, 1000};

void ToggleBit(unsigned n) { SetBit(n, !GetBit(n)); }

}  // namespace

void PauseTimeBase() { gTime.paused = true; }

void StartTimeBase() {
  gTime = TimeBaseState{};
  gTime.previous = TickNow();
  for (unsigned i = 0; i < 3; ++i) {
    Set16(kMsAccumulators + 2 * i, 0);
    Set16(kTicks + 2 * i, 0);
  }
}

void UpdateTimeBase() {
  TimeBaseState& t = gTime;
  const uint16_t now = TickNow();
  if (t.paused) {
    t.previous = now;
    t.paused = false;
  }
  const uint16_t elapsed = uint16_t(now - t.previous);
  // Milliseconds that became known this scan: the elapsed time, and any the host added
  // to the 10 ms accumulator since the previous update.
  const uint16_t pending = Get16(kMsAccumulators);
  t.scanMs = uint16_t(elapsed + (pending > t.carry10 ? pending - t.carry10 : 0));
  for (unsigned i = 0; i < 3; ++i) {
    uint16_t acc = uint16_t(Get16(kMsAccumulators + 2 * i) + elapsed);
    Set16(kTicks + 2 * i, uint16_t(acc / kTickDivisors[i]));
    Set16(kMsAccumulators + 2 * i, uint16_t(acc % kTickDivisors[i]));
    t.relayAcc[i] = uint16_t(t.relayAcc[i] + elapsed);
  }
  // The 10 ms and 100 ms relays toggle at most once per scan.
  if (t.relayAcc[0] >= 5) {
    ToggleBit(kM1920);
    t.relayAcc[0] -= 5;
    if (t.relayAcc[0] >= 10) t.relayAcc[0] = 0;
  }
  if (t.relayAcc[1] >= 50) {
    ToggleBit(kM1921);
    t.relayAcc[1] -= 50;
    if (t.relayAcc[1] >= 100) t.relayAcc[1] = 0;
  }
  if (t.relayAcc[2] >= 500) {
    ToggleBit(kM1922);
    t.relayAcc[2] -= 500;
    if (++t.secondToggles == 60) {
      ToggleBit(kM1923);
      t.secondToggles = 0;
    }
  }
  t.carry10 = Get16(kMsAccumulators);
  t.previous = now;
}

uint16_t ScanMilliseconds() { return gTime.scanMs; }

}  // namespace simvane
