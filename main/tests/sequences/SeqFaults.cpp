#include "SeqFaults.h"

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
    {peer::FaultKind::WrongEcho, 12}, {peer::FaultKind::Drop, 6},
};

// Error digits of a refusal: mostly 1 (refused), sometimes a warning digit.
const std::vector<int> kDigits = {1, 1, 1, 1, 2, 4, 7, 14};
// Copies left unanswered: one tick mostly, sometimes past the link's retries.
const std::vector<int> kSilences = {1, 1, 1, 2, 2, 3, 7};

}  // namespace

std::vector<peer::PeerFault> MakeFaults(Rng& rng) {
  std::vector<peer::PeerFault> faults;
  if (!rng.Percent(35)) return faults;
  const int count = rng.Percent(75) ? 1 : 2;
  std::vector<int> weights;
  for (const KindWeight& k : kKinds) weights.push_back(k.weight);
  for (int i = 0; i < count; ++i) {
    peer::PeerFault f;
    f.command = rng.Pick(kCommands);
    f.ordinal = 1 + int(rng.Below(rng.Percent(70) ? 2 : 8));
    f.kind = kKinds[rng.Weighted(weights)].kind;
    if (f.kind == peer::FaultKind::Refuse) f.arg = rng.Pick(kDigits);
    if (f.kind == peer::FaultKind::Silent) f.arg = rng.Pick(kSilences);
    faults.push_back(f);
  }
  return faults;
}

}  // namespace sequences
