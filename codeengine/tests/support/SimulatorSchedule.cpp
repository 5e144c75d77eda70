/*
 * Builds one fixed list of scan inputs and plays it to two codes of the same network, once per
 * simulator setting. Both codes are given the same probes, worked out from the pair, so their
 * snapshots can be compared scan by scan. The comparison stops at the first difference and names
 * its setting, scan and place; a result left at its defaults means that none was found.
 */
#include "support/SimulatorSchedule.h"

#include <algorithm>

namespace quillcore::test {

namespace {

constexpr int kScans = 24;
constexpr uint16_t kM1918 = 2064 + 1918, kM1919 = 2064 + 1919;
constexpr uint16_t kTr0 = 1024, kTrBits = 40;

std::vector<simrun::ScanInput> MakeSchedule() {
  const std::vector<int> on[4] = {
      {2, 7, 10, 11, 12, 13, 14, 18}, {4, 8, 9, 10, 11, 12, 20}, {3, 4, 5, 15, 21}, {6, 16, 17, 18, 19}};
  std::vector<simrun::ScanInput> scans(kScans);
  for (int s = 0; s < kScans; ++s) {
    simrun::ScanInput& in = scans[size_t(s)];
    for (int x = 0; x < 4; ++x)
      in.push_back({uint16_t(x), std::find(on[x].begin(), on[x].end(), s) != on[x].end()});
    // All TR bits set before scans 0 and 13, cleared before 9, only TR0 before 17.
    const int trAll = s == 0 || s == 13 ? 1 : s == 9 || s == 17 ? 0 : -1;
    // With trAll at -1 the loop adds nothing, so that scan gets no TR input at all.
    for (uint16_t tr = 0; trAll >= 0 && tr < kTrBits; ++tr) in.push_back({uint16_t(kTr0 + tr), trAll == 1});
    // The loop has just listed TR0 as false, so this true entry has to come after it to win.
    if (s == 17) in.push_back({kTr0, true});
    in.push_back({kM1919, (s >= 11 && s <= 16) || s >= 22});
    in.push_back({kM1918, s >= 5 && s <= 12});
  }
  return scans;
}

}  // namespace

const std::vector<simrun::ScanInput>& Schedule() {
  static const std::vector<simrun::ScanInput> scans = MakeSchedule();
  return scans;
}

ScanDifference RunBoth(const simrun::Simulator& sim, const std::vector<uint16_t>& read,
                       const std::vector<uint16_t>& compiled, bool trCompared) {
  const simrun::Probes probes = simrun::ProbesFor(read, compiled);
  for (simrun::Setting setting : simrun::kSettings) {
    const std::vector<simrun::Snapshot> a =
        simrun::RunScans(sim, simrun::ProgramOf(read, setting, probes), Schedule());
    const std::vector<simrun::Snapshot> b =
        simrun::RunScans(sim, simrun::ProgramOf(compiled, setting, probes), Schedule());
    for (size_t s = 0; s < a.size(); ++s)
      if (const int64_t at = simrun::FirstDifference(a[s], b[s], trCompared); at >= 0)
        return {setting, int(s), simrun::OffsetName(at)};
  }
  return {};
}

std::string Describe(const ScanDifference& d) {
  if (d.scan == kNoScan) return "none";
  return std::string(simrun::SettingName(d.setting)) + ", scan " + std::to_string(d.scan) + ": " + d.where;
}

}  // namespace quillcore::test
