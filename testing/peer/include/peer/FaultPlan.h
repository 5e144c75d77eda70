#pragma once
// Faults a scripted controller puts on chosen requests: each keyed to a
// command code and the ordinal of its request within the current step (the
// first "15" of the step is ordinal 1, a resend counts as the next). A fault
// refuses with an error digit, stays silent for a number of copies, holds the
// answer until the next request comes in, answers with a wrong echo, drops
// the connection, answers late (its answer, and every answer after it, goes
// out a number of milliseconds later), or loses the answer (the controller
// does what was asked, its answer never comes). A slow controller ("**.1=slow:ms")
// answers every request of the step that many milliseconds late. Plain C++; the
// plan is changed between steps by the test while the controller's thread
// answers through it. The plan also keeps every request of the step with the
// time it came in, on CLOCK_MONOTONIC, so that a test can tell what the
// controller received after a moment of its own.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "peer/PeerScript.h"

namespace peer {

enum class FaultKind : uint8_t { Refuse, Silent, Hold, WrongEcho, Drop, Late, Lost, Slow };

// The command of a fault that meets every request of the step (a slow controller).
inline constexpr const char* kEveryCommand = "**";

struct PeerFault {
  std::string command;  // two characters: "15", "1D"
  int ordinal = 1;      // from 1
  FaultKind kind = FaultKind::Refuse;
  int arg = 1;       // the error digit (Refuse), the copies left unanswered (Silent), ms (Late, Slow)
  std::string body;  // of the request it met, once fired
};

// "15.2=silent:3", "1D.1=refuse:1", "17.1=hold", "11.3=echo", "02.1=drop",
// "22.4=late:1200", "1D.1=lost", "**.1=slow:300".
std::string FormatFault(const PeerFault& fault);
// nullopt for a text that is not a fault.
std::optional<PeerFault> ParseFault(const std::string& text);

// A request the controller answered itself (no fault on it, or one that only
// held its answer back) after a refusal had met a request of the same command
// in the step: a command that sends its request again after a refusal is
// made good by such a copy.
struct AnsweredRequest {
  std::string command;  // two characters
  int ordinal = 1;      // of the request within the step, as a fault's
  int digit = 0;        // the error digit of the answer
  std::string body;     // the request's body: command and data, raw
};

// "25.2=0:3235..." (the body as hex pairs, no spaces: a single word).
std::string FormatAnswered(const AnsweredRequest& answered);
// nullopt for a text that is not one.
std::optional<AnsweredRequest> ParseAnswered(const std::string& text);

// A request as the controller received it: when (microseconds on
// CLOCK_MONOTONIC), the error digit of its answer (-1: none went, or none
// with a digit) and its body.
struct ReceivedRequest {
  int64_t atUs = 0;
  int digit = -1;
  std::string body;
};

// "<us>:<digit>:<hex body>" (a single word), and back; nullopt for a text that is not one.
std::string FormatReceived(const ReceivedRequest& received);
std::optional<ReceivedRequest> ParseReceived(const std::string& text);
// Now on CLOCK_MONOTONIC, in microseconds.
int64_t MonotonicUs();

class FaultPlan {
 public:
  // The faults of the next step; the ordinals count from the start again.
  void StartStep(std::vector<PeerFault> faults);
  // The faults that met their request since the step started, in order.
  std::vector<PeerFault> Fired() const;
  // The requests the controller answered itself after a refusal had met
  // their command in the step, in order.
  std::vector<AnsweredRequest> Answered() const;
  // Every request received since the step started, in order.
  std::vector<ReceivedRequest> Received() const;
  // What the controller does with request: its own answer (from script), or
  // the fault's. A refused, unanswered or dropped request never reaches the
  // script, so the controller's memory stays as it was.
  Answer Apply(const std::string& request, const Script& script);

 private:
  // The answer with the request's own fault put on it (not the step's slowness).
  Answer ApplyFault(const std::string& request, const Script& script);
  // Keeps an answer the script gave to a request of a command refused before.
  void NoteAnswered(const std::string& cmd, int ordinal, const std::string& body, const Answer& answer);

  mutable std::mutex mutex_;
  std::vector<PeerFault> faults_;
  std::vector<PeerFault> fired_;
  std::vector<AnsweredRequest> answered_;
  std::vector<ReceivedRequest> received_;
  size_t step_ = 0;                    // steps started
  int slowMs_ = 0;                     // every answer of the step this late
  std::map<std::string, int> seen_;    // requests of each command this step
  std::map<std::string, int> silent_;  // copies of each command still to ignore
};

// The answers of script with the plan's faults put on them.
Script FaultyReplies(Script script, std::shared_ptr<FaultPlan> plan);

}  // namespace peer
