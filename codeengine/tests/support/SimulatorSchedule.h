#pragma once
// Two codes of a network run in the simulator scan for scan over one fixed schedule of
// 24 scans: one-scan pulses and held levels of X0-X3, the TR bits set and cleared
// beforehand, M1919 and M1918 switched; running, after an MC with power off and inside a
// skipped block.

#include <string>
#include <vector>

#include "ScanSessions.h"

namespace quillcore::test {

inline constexpr int kNoScan = -1;

struct ScanDifference {
  simrun::Setting setting = simrun::Setting::Running;
  int scan = kNoScan;  // the first scan where the two differ; kNoScan: none does
  std::string where;
};

// The schedule's scans.
const std::vector<simrun::ScanInput>& Schedule();

// Runs both codes (code word values) through the schedule in each setting, the settings
// in the order of simrun::kSettings; the TR bytes compared when `trCompared`.
ScanDifference RunBoth(const simrun::Simulator& sim, const std::vector<uint16_t>& read,
                       const std::vector<uint16_t>& compiled, bool trCompared);

// "running, scan 3: bit area byte 0x020 (bits 256-263)", or "none".
std::string Describe(const ScanDifference& d);

}  // namespace quillcore::test
