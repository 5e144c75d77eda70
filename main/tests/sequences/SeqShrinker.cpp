/*
 * Cuts a failing script down by trial: Shrink leaves something out, replays the candidate through
 * the Replayer it was given, and keeps the smaller script only if the same invariant breaks each
 * time. ReplayInChild is such a replay, handing the script to a new process by file and
 * environment and reading the outcome from a result file.
 */
#include "SeqShrinker.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "SeqWatchdog.h"

namespace sequences {

namespace {

// A replay that takes longer than this is ended (a step ends at 150 s).
constexpr int kReplaySeconds = 900;

bool FailsThrice(const SeqScript& script, const std::string& invariant, const Replayer& replay) {
  // The first replay with another outcome ends the check, so a candidate that fails only now and
  // then is turned down.
  for (int i = 0; i < 3; ++i)
    if (replay(script) != invariant) return false;
  return true;
}

}  // namespace

// Without a colon, find gives npos and the whole text is the name.
std::string InvariantOf(const std::string& broke) { return broke.substr(0, broke.find(':')); }

std::string ReplayInChild(const SeqScript& script, const std::string& folder) {
  static int number = 0;
  const std::string base = folder + "/replay-" + std::to_string(getpid()) + "-" + std::to_string(++number);
  const std::string scriptFile = base + ".seq", result = base + ".result";
  std::string error;
  if (!SaveScript(scriptFile, script, error)) return "script";
  // A result left under the same name would otherwise be taken for this replay's.
  std::remove(result.c_str());
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("QUILLON_SEQ_SCRIPT", scriptFile.c_str(), 1);
    setenv("QUILLON_SEQ_RESULT", result.c_str(), 1);
    setenv("QUILLON_SEQ_OUT", folder.c_str(), 1);
    unsetenv("QUILLON_SEQ_SHRINK");
    unsetenv("QUILLON_SEQ_SEED");
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
    }
    // After the fork this link still names the parent's program, so the child runs the same
    // binary. The _exit is reached only if that fails, and skips the parent's exit handlers.
    execl("/proc/self/exe", "replay", "--gtest_filter=SequenceRun.Replay", static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid < 0) return "fork";
  int status = 0;
  bool ended = false;
  for (int waited = 0; waited < kReplaySeconds * 10; ++waited) {
    if (waitpid(pid, &status, WNOHANG) == pid) {
      ended = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (!ended) {
    kill(pid, SIGKILL);
    // Collects the killed child, which would otherwise stay a zombie.
    waitpid(pid, &status, 0);
    return "hang";
  }
  std::remove(scriptFile.c_str());
  if (WIFEXITED(status) && WEXITSTATUS(status) == kHungExit) return "run";
  std::ifstream in(result);
  std::string word, name;
  in >> word >> name;
  std::remove(result.c_str());
  if (word == "passed") return "";
  if (word == "broke") return name;
  // With no readable result file, word is still empty and ends up here.
  return "crash";
}

SeqScript Shrink(const SeqScript& script, const std::string& invariant, const Replayer& replay, int tries) {
  SeqScript best = script;
  // Chunks of steps, halving, then single steps from the end backwards.
  for (size_t chunk = best.steps.size() / 2; chunk >= 1; chunk /= 2) {
    for (size_t at = 0; at + 1 < best.steps.size();) {
      SeqScript candidate = best;
      // The failing step, the last, stays.
      const size_t end = std::min(at + chunk, best.steps.size() - 1);
      // With 5 steps and chunk 2, steps 0 and 1 go first. If that holds, at stays 0, where the
      // later steps have moved up; if not, at goes on to 2.
      candidate.steps.erase(candidate.steps.begin() + long(at), candidate.steps.begin() + long(end));
      if (end > at && FailsThrice(candidate, invariant, replay)) {
        best = candidate;
        std::fprintf(stderr, "shrink: %zu steps\n", best.steps.size());
      } else {
        at = end;
      }
    }
    if (chunk == 1) break;
  }
  // Then each fault of the steps left.
  for (size_t s = 0; s < best.steps.size(); ++s)
    for (size_t f = 0; f < best.steps[s].faults.size();) {
      SeqScript candidate = best;
      candidate.steps[s].faults.erase(candidate.steps[s].faults.begin() + long(f));
      if (FailsThrice(candidate, invariant, replay))
        best = candidate;
      else
        ++f;
    }
  best.fails = 0;
  best.tries = tries;
  for (int i = 0; i < tries; ++i)
    if (replay(best) == invariant) ++best.fails;
  return best;
}

}  // namespace sequences
