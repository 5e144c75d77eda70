/*
 * Ends the process when an armed deadline passes. Arm and Disarm set the shared state under the
 * mutex, and the thread in Run sleeps until that state or the clock calls for action.
 */
#include "SeqWatchdog.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace sequences {

void EndHungRun(const std::string& what, const std::string& log) {
  std::fprintf(stderr, "\nsequences: BROKEN run: %s did not end; the steps so far replay from %s\n",
               what.c_str(), log.c_str());
  std::fflush(stderr);
  // Skips destructors and exit handlers, which could wait for the hung thread; hence the flush by
  // hand.
  std::_Exit(kHungExit);
}

Watchdog::Watchdog() : thread_([this] { Run(); }) {}

Watchdog::~Watchdog() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the lock, so Run cannot miss it between its check and its wait.
    ending_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void Watchdog::Arm(int seconds, std::string what, std::string log) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    armed_ = true;
    deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    what_ = std::move(what);
    log_ = std::move(log);
  }
  wake_.notify_all();
}

void Watchdog::Disarm() {
  std::lock_guard<std::mutex> lock(mutex_);
  armed_ = false;
}

void Watchdog::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!ending_) {
    if (!armed_) {
      wake_.wait(lock);
      continue;
    }
    // Arm may have set a new deadline, or Disarm cleared it, just as the old one ran out, so both
    // are checked again; any other wake-up loops and waits anew.
    if (wake_.wait_until(lock, deadline_) == std::cv_status::timeout && armed_ &&
        std::chrono::steady_clock::now() >= deadline_)
      EndHungRun(what_, log_);
  }
}

}  // namespace sequences
