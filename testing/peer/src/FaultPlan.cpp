/*
 * Spoils chosen answers of a controller script and keeps a record of what happened. FaultyReplies
 * wraps the script so that its requests pass through Apply, which logs the request, lets
 * ApplyFault count it and pick a fault by command and ordinal, then fills in the digit answered.
 * StartStep begins a new set of faults with empty records and counts. One mutex guards this state
 * and is released while the script runs. The Format and Parse functions turn faults and records
 * into text and back.
 */
#include "peer/FaultPlan.h"

#include <time.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace peer {

namespace {

// One row serves both FormatFault and ParseFault, so the two agree on the names. withArg says
// whether a ":number" must follow the name, and maxArg is the largest number taken, itself
// included.
struct KindName {
  FaultKind kind;
  const char* name;
  bool withArg;
  int maxArg;
};

// clang-format off
constexpr KindName kKindNames[] = {
  {FaultKind::Refuse,    "refuse", true,  15},    // an error digit
  {FaultKind::Silent,    "silent", true,  15},    // copies
  {FaultKind::Hold,      "hold",   false, 0},
  {FaultKind::WrongEcho, "echo",   false, 0},
  {FaultKind::Drop,      "drop",   false, 0},
  {FaultKind::Late,      "late",   true,  10000}, // milliseconds
  {FaultKind::Lost,      "lost",   false, 0},
  {FaultKind::Slow,      "slow",   true,  10000}, // milliseconds
};
// clang-format on

// A held answer waits for the next request; this bounds it when none comes.
constexpr int kHoldUntilNextMs = 60000;

// The reply with another command in its echo: the first character moved on.
std::string WrongEcho(const std::string& reply) {
  // Only the first character of the body changes: an echo of "15" becomes "35", and "30" becomes
  // "40". The frame is then built anew around it for the same station. A reply too short to hold a
  // command comes back as it was.
  const std::string body = BodyOf(reply);
  if (body.size() < 2 || reply.size() < 3) return reply;
  std::string other = body;
  other[0] = other[0] == '3' ? '4' : '3';
  const uint8_t station = uint8_t(std::strtoul(reply.substr(1, 2).c_str(), nullptr, 16));
  return Frame(station, other);
}

// The error digit of an answer's first frame; nullopt when it has none.
std::optional<int> DigitOf(const Answer& answer) {
  // The chunks are joined first, since one frame may be split over several. The digit is the third
  // character of the body, after the two of the command: "151" gives 1.
  std::string bytes;
  for (const std::string& chunk : answer.chunks) bytes += chunk;
  const size_t end = bytes.find(kETX);
  if (end == std::string::npos) return std::nullopt;
  const std::string body = BodyOf(bytes.substr(0, end + 1));
  if (body.size() < 3 || !std::isxdigit(static_cast<unsigned char>(body[2]))) return std::nullopt;
  return int(std::strtol(body.substr(2, 1).c_str(), nullptr, 16));
}

}  // namespace

// Refusing the second "17" with digit 4 reads "17.2=refuse:4"; a kind without a number reads
// "17.1=drop". A kind missing from the table gives an empty string.
std::string FormatFault(const PeerFault& f) {
  for (const KindName& k : kKindNames)
    if (k.kind == f.kind)
      return f.command + "." + std::to_string(f.ordinal) + "=" + k.name +
             (k.withArg ? ":" + std::to_string(f.arg) : "");
  return {};
}

// The command must be exactly two characters, so the dot has to stand at index 2, with at least
// one character between it and the equals sign.
std::optional<PeerFault> ParseFault(const std::string& text) {
  const size_t dot = text.find('.'), eq = text.find('=');
  if (dot != 2 || eq == std::string::npos || eq <= dot + 1) return std::nullopt;
  PeerFault f;
  f.command = text.substr(0, 2);
  char* end = nullptr;
  f.ordinal = int(std::strtol(text.c_str() + dot + 1, &end, 10));
  // strtol must stop right at the equals sign, so "17.2x=drop" is refused; ordinals count from 1.
  if (end != text.c_str() + eq || f.ordinal < 1) return std::nullopt;
  const std::string rest = text.substr(eq + 1);
  const size_t colon = rest.find(':');
  const std::string name = rest.substr(0, colon);
  for (const KindName& k : kKindNames) {
    if (name != k.name) continue;
    f.kind = k.kind;
    // Both "hold:5" and a bare "refuse" fail here, because the number must be there exactly when
    // the kind takes one.
    if (k.withArg != (colon != std::string::npos)) return std::nullopt;
    if (k.withArg) {
      f.arg = int(std::strtol(rest.c_str() + colon + 1, &end, 10));
      if (*end != '\0' || f.arg < 0 || f.arg > k.maxArg) return std::nullopt;
    }
    // A slow controller is slow for every command, and only that is.
    if ((f.command == kEveryCommand) != (f.kind == FaultKind::Slow)) return std::nullopt;
    return f;
  }
  return std::nullopt;
}

std::string FormatAnswered(const AnsweredRequest& a) {
  return a.command + "." + std::to_string(a.ordinal) + "=" + std::to_string(a.digit) + ":" + HexWord(a.body);
}

// The three marks must come in order with something between them, and each number must end exactly
// at the next mark.
std::optional<AnsweredRequest> ParseAnswered(const std::string& text) {
  const size_t dot = text.find('.'), eq = text.find('='), colon = text.find(':');
  if (dot != 2 || eq == std::string::npos || colon == std::string::npos || eq <= dot + 1 || colon <= eq + 1)
    return std::nullopt;
  AnsweredRequest a;
  a.command = text.substr(0, 2);
  char* end = nullptr;
  a.ordinal = int(std::strtol(text.c_str() + dot + 1, &end, 10));
  if (end != text.c_str() + eq || a.ordinal < 1) return std::nullopt;
  a.digit = int(std::strtol(text.c_str() + eq + 1, &end, 10));
  if (end != text.c_str() + colon || a.digit < 0 || a.digit > 15) return std::nullopt;
  const std::optional<std::string> body = FromHexWord(text.substr(colon + 1));
  // The command is in the text twice, on its own and at the head of the body; a record where the
  // two differ is refused.
  if (!body || body->compare(0, 2, a.command) != 0) return std::nullopt;
  a.body = *body;
  return a;
}

// The monotonic clock doesn't jump when the wall time is set, and on Linux processes of one
// machine share it, so their times can be compared.
int64_t MonotonicUs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

std::string FormatReceived(const ReceivedRequest& r) {
  return std::to_string(r.atUs) + ":" + std::to_string(r.digit) + ":" + HexWord(r.body);
}

// A digit of -1 is valid here: it marks a request that got no answer with an error digit, as Apply
// records it.
std::optional<ReceivedRequest> ParseReceived(const std::string& text) {
  const size_t first = text.find(':'), second = text.find(':', first + 1);
  if (first == 0 || first == std::string::npos || second == std::string::npos) return std::nullopt;
  char* end = nullptr;
  ReceivedRequest r;
  r.atUs = std::strtoll(text.c_str(), &end, 10);
  if (end != text.c_str() + first || r.atUs < 0) return std::nullopt;
  r.digit = int(std::strtol(text.c_str() + first + 1, &end, 10));
  if (end != text.c_str() + second || r.digit < -1 || r.digit > 15) return std::nullopt;
  const std::optional<std::string> body = FromHexWord(text.substr(second + 1));
  if (!body) return std::nullopt;
  r.body = *body;
  return r;
}

// Raising step_ tells an Apply still running its script that its index belongs to the old records.
// With several Slow faults the last one sets the delay; with none it goes back to 0.
void FaultPlan::StartStep(std::vector<PeerFault> faults) {
  std::lock_guard<std::mutex> lock(mutex_);
  faults_ = std::move(faults);
  fired_.clear();
  answered_.clear();
  received_.clear();
  ++step_;
  seen_.clear();
  silent_.clear();
  slowMs_ = 0;
  for (const PeerFault& f : faults_)
    if (f.kind == FaultKind::Slow) slowMs_ = f.arg;
}

// Returns a copy made under the mutex, so the caller can read it while further requests are being
// logged.
std::vector<ReceivedRequest> FaultPlan::Received() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

std::vector<PeerFault> FaultPlan::Fired() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return fired_;
}

std::vector<AnsweredRequest> FaultPlan::Answered() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return answered_;
}

// The request is logged before the script runs, with digit -1 until the answer is known. The lock
// must be let go in between, because ApplyFault takes the same mutex, which isn't recursive.
Answer FaultPlan::Apply(const std::string& request, const Script& script) {
  size_t at = 0, step = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    at = received_.size();
    step = step_;
    received_.push_back({MonotonicUs(), -1, BodyOf(request)});
  }
  Answer answer = ApplyFault(request, script);
  std::lock_guard<std::mutex> lock(mutex_);
  // The answer's digit goes with the request, unless a new step began meanwhile.
  if (step == step_ && at < received_.size()) received_[at].digit = DigitOf(answer).value_or(-1);
  // The step's delay adds to the fault's own: "late:300" under a slow of 50 gives 350 ms. An
  // answer without chunks has nothing to delay.
  if (!answer.chunks.empty()) answer.lateMs += slowMs_;
  return answer;
}

Answer FaultPlan::ApplyFault(const std::string& request, const Script& script) {
  const std::string body = BodyOf(request);
  std::optional<PeerFault> fault;
  std::string cmd;
  int ordinal = 0;
  if (body.size() >= 2) {
    cmd = body.substr(0, 2);
    std::lock_guard<std::mutex> lock(mutex_);
    // Swallowed requests count too: with "17.1=silent:3" the first three "17" requests go
    // unanswered and the next is number 4. A fault set for number 2 or 3 would not fire, as the
    // silent check returns first.
    ordinal = ++seen_[cmd];
    if (silent_[cmd] > 0) {
      --silent_[cmd];
      return {};
    }
    // The first matching fault in the list wins, and its copy in fired_ also gets the body of the
    // request it hit.
    for (const PeerFault& f : faults_)
      if (f.command == cmd && f.ordinal == ordinal) {
        fault = f;
        fired_.push_back(f);
        fired_.back().body = body;
        if (f.kind == FaultKind::Silent) silent_[cmd] = f.arg > 0 ? f.arg - 1 : 0;
        break;
      }
  }
  if (!fault) {
    Answer answer = script(request);
    NoteAnswered(cmd, ordinal, body, answer);
    return answer;
  }
  // Refuse, Silent and Drop return without running the script, so the request has no effect on the
  // controller. The other kinds run it once and change only what the link gets to see.
  switch (fault->kind) {
    case FaultKind::Refuse:
      return {{ReplyTo(request, fault->arg)}, false};
    case FaultKind::Silent:
      return {};
    case FaultKind::Drop:
      return {{}, true};
    case FaultKind::Hold: {
      // Only late: the controller's own answer, which the link still gets.
      Answer answer = script(request);
      NoteAnswered(cmd, ordinal, body, answer);
      // ControllerPeer lets a held answer go as soon as it has another to send, so this time is
      // only the upper bound.
      answer.holdMs = kHoldUntilNextMs;
      return answer;
    }
    case FaultKind::WrongEcho: {
      Answer answer = script(request);
      for (std::string& chunk : answer.chunks) chunk = WrongEcho(chunk);
      return answer;
    }
    case FaultKind::Late: {
      // The controller's own answer, which the link still gets, only late.
      Answer answer = script(request);
      NoteAnswered(cmd, ordinal, body, answer);
      answer.lateMs = fault->arg;
      return answer;
    }
    case FaultKind::Lost:
      // Done, but its answer never arrives: the link's next copy does it again.
      script(request);
      return {};
    // The delay comes from slowMs_ in Apply, so the request is answered here as if no fault were
    // set.
    case FaultKind::Slow:
      break;
  }
  return script(request);
}

// Keeps only answers given after a Refuse of the same command has fired in this step: with
// "17.1=refuse:2" the repeat, number 2, is noted, but answers to "15" are not. Answers without a
// digit are left out.
void FaultPlan::NoteAnswered(const std::string& cmd, int ordinal, const std::string& body,
                             const Answer& answer) {
  const std::optional<int> digit = DigitOf(answer);
  if (cmd.empty() || !digit) return;
  std::lock_guard<std::mutex> lock(mutex_);
  const bool refused = std::any_of(fired_.begin(), fired_.end(), [&cmd](const PeerFault& f) {
    return f.command == cmd && f.kind == FaultKind::Refuse;
  });
  if (refused) answered_.push_back({cmd, ordinal, *digit, body});
}

// The returned function shares ownership of the plan, so the plan lives as long as the function
// does, while the caller can keep its own pointer to start steps and read the records.
Script FaultyReplies(Script script, std::shared_ptr<FaultPlan> plan) {
  return [script = std::move(script), plan = std::move(plan)](const std::string& request) {
    return plan->Apply(request, script);
  };
}

}  // namespace peer
