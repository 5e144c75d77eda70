#include "SeqFaults.h"

#include <algorithm>

#include "SeqScript.h"
#include "SeqSteps.h"

namespace sequences {

namespace {

// The commands the link sends, the busiest first: status, monitoring reads,
// register writes, program reads and writes, RUN/STOP, bits, clears, blocks
// of the register file, passwords and IDs, the station, the model.
const std::vector<std::string> kCommands = {
    "02", "15", "15", "00", "17", "1D", "11", "13", "1A", "10", "12", "16", "20",
    "21", "22", "23", "25", "0F", "36", "3D", "2A", "30", "03", "01", "19", "1B",
};

struct KindWeight {
  peer::FaultKind kind;
  int weight;
};
constexpr KindWeight kKinds[] = {
    {peer::FaultKind::Refuse, 40},    {peer::FaultKind::Silent, 25}, {peer::FaultKind::Hold, 12},
    {peer::FaultKind::WrongEcho, 12}, {peer::FaultKind::Drop, 6},    {peer::FaultKind::Late, 14},
    {peer::FaultKind::Lost, 8},
};

// Error digits of a refusal: mostly 1 (refused), sometimes a warning digit.
const std::vector<int> kDigits = {1, 1, 1, 1, 2, 4, 7, 14};
// Copies left unanswered: one tick mostly, sometimes past the link's retries.
const std::vector<int> kSilences = {1, 1, 1, 2, 2, 3, 7};
// A late answer: 0.2 to 3 s; a slow controller: every answer 50 to 500 ms late.
constexpr int kLateMinMs = 200, kLateMaxMs = 3000;
constexpr int kSlowMinMs = 50, kSlowMaxMs = 500;
// Steps with a slow controller (percent).
constexpr int kSlowPercent = 8;
// With a RUN-mode edit block open: steps whose link is made to give up (percent),
// and the copies left unanswered for it.
constexpr int kGiveUpPercent = 25;
constexpr int kPastRetries = 7;

// The requests a menu item sends itself (beside monitoring and the status
// poll), how many of them one choice of it sends at most, as far as a fault
// is worth aiming there, and how many of its choices get one (percent).
struct OwnRequests {
  const char* item;
  std::vector<std::string> commands;
  int count;
  int percent;
  // The fault goes on every one of the commands: the item sends one of
  // them, which one depends on the user's choice and the controller.
  bool every = false;
  // How often the fault is a refusal, whatever the kinds' weights say
  // (percent): what such a command must survive most.
  int refusals = 0;
};
// clang-format off
const OwnRequests kOwn[] = {
  {"ActionReadRegToFile",   {"20", "21"}, 8, 60},  // the register file's blocks
  {"ActionReadFileToReg",   {"22", "23"}, 8, 60},
  {"ActionReadFileToSys",   {"17"}, 8, 60},        // the restore's writes
  {"ActionRun",             {"1A"}, 1, 30},
  {"ActionStop",            {"1A"}, 1, 30},
  {"ActionPassword",        {"25"}, 2, 30, false, 40},
  {"ActionLadID",           {"25"}, 2, 30, false, 40},
  {"ActionSetupStationNum", {"25"}, 1, 30},
  {"ActionClearPLC",        {"1F", "1E", "28", "26", "16", "12"}, 1, 90, true, 50},
  {"ActionSetupPort0",      {"15", "17"}, 3, 40},  // the port's words read, then written
  {"ActionSetupPort1",      {"15", "17"}, 3, 40},
  {"ActionSetupPort2",      {"15", "17"}, 3, 40},
  {"ActionSetupPort3",      {"15", "17"}, 3, 40},
  {"ActionSetupPort4",      {"15", "17"}, 3, 40},
  {"ActionSetProtocol",     {"15", "17"}, 1, 40},
  {"ActionMainPsw",         {"25"}, 2, 30, false, 40},
  {"ActionDataPsw",         {"25"}, 2, 30, false, 40},
};
// clang-format on
// An edit sends the changed networks ("1D") while online.
const OwnRequests kEdit = {"", {"1D"}, 1, 30};

// The aimed fault's own numbers: the step's seed, salted so that they are
// not the answers' numbers.
constexpr uint32_t kOwnSalt = 0x5eedf417;
constexpr uint32_t kSlowSalt = 0x510e510e;

const OwnRequests* OwnOf(const SeqStep& step) {
  const std::string first = step.words.empty() ? "" : step.words[0];
  if (step.name == "Menu")
    for (const OwnRequests& own : kOwn)
      if (first == own.item) return &own;
  const StepTraits traits = TraitsOf(step);
  return traits.edits || traits.undoes ? &kEdit : nullptr;
}

// The fault's kind, and its digit or its count of copies.
void DrawKind(Rng& rng, peer::PeerFault& f) {
  std::vector<int> weights;
  for (const KindWeight& k : kKinds) weights.push_back(k.weight);
  f.kind = kKinds[rng.Weighted(weights)].kind;
  if (f.kind == peer::FaultKind::Refuse) f.arg = rng.Pick(kDigits);
  if (f.kind == peer::FaultKind::Silent) f.arg = rng.Pick(kSilences);
  if (f.kind == peer::FaultKind::Late) f.arg = kLateMinMs + int(rng.Below(kLateMaxMs - kLateMinMs + 1));
}

std::vector<peer::PeerFault> DrawnFaults(Rng& rng) {
  std::vector<peer::PeerFault> faults;
  if (!rng.Percent(35)) return faults;
  const int count = rng.Percent(75) ? 1 : 2;
  for (int i = 0; i < count; ++i) {
    peer::PeerFault f;
    f.command = rng.Pick(kCommands);
    f.ordinal = 1 + int(rng.Below(rng.Percent(70) ? 2 : 8));
    DrawKind(rng, f);
    faults.push_back(f);
  }
  return faults;
}

}  // namespace

std::vector<peer::PeerFault> MakeFaults(Rng& rng, const SeqStep& step, const StepState& state) {
  std::vector<peer::PeerFault> faults = DrawnFaults(rng);
  if (state.blockOpen && rng.Percent(kGiveUpPercent)) {
    peer::PeerFault f;
    f.command = rng.Percent(50) ? "02" : "15";
    f.kind = peer::FaultKind::Silent;
    f.arg = kPastRetries;
    faults.push_back(f);
  }
  Rng aim(step.seed ^ kOwnSalt);
  // A slow controller, from numbers of its own as the aimed fault's.
  Rng slow(step.seed ^ kSlowSalt);
  if (slow.Percent(kSlowPercent)) {
    peer::PeerFault f;
    f.command = peer::kEveryCommand;
    f.kind = peer::FaultKind::Slow;
    f.arg = kSlowMinMs + int(slow.Below(kSlowMaxMs - kSlowMinMs + 1));
    faults.push_back(f);
  }
  const OwnRequests* own = OwnOf(step);
  if (own == nullptr || !aim.Percent(own->percent)) return faults;
  peer::PeerFault f;
  f.command = aim.Pick(own->commands);
  f.ordinal = 1 + int(aim.Below(size_t(own->count)));
  DrawKind(aim, f);
  if (aim.Percent(own->refusals)) {
    f.kind = peer::FaultKind::Refuse;
    f.arg = aim.Pick(kDigits);
  }
  for (const std::string& command : own->every ? own->commands : std::vector<std::string>{f.command}) {
    f.command = command;
    // A drawn fault on the same request stands.
    const bool taken = std::any_of(faults.begin(), faults.end(), [&f](const peer::PeerFault& d) {
      return d.command == f.command && d.ordinal == f.ordinal;
    });
    if (!taken) faults.push_back(f);
  }
  return faults;
}

}  // namespace sequences
