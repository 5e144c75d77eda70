#pragma once
// The last resort against a step that never returns: a thread of its own
// that, once a step has run past its time, says so with the step's log file
// (written before the step ran, so that it replays the run) and ends the
// process. A hung nested event loop still runs timers, so the driver's own
// timer ends a step before this does; this catches a main thread that
// stopped taking events.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace sequences {

// The exit status of a run the watchdog ended.
inline constexpr int kHungExit = 3;

class Watchdog {
 public:
  Watchdog();
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  // The step named what must end within seconds; log names its replay script.
  void Arm(int seconds, std::string what, std::string log);
  void Disarm();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  bool armed_ = false, ending_ = false;
  std::chrono::steady_clock::time_point deadline_;
  std::string what_, log_;
  std::thread thread_;
};

// Tells that the step ran too long (with the log's name) and ends the process.
[[noreturn]] void EndHungRun(const std::string& what, const std::string& log);

}  // namespace sequences
