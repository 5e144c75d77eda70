#pragma once
// Words of a network run scan after scan in the real simulator library (libSimvane.so
// beside the running program, opened with dlopen as the main program opens it), in the
// setting the network stands in: running, inside a master-control block that is off, or
// inside a skipped block. The code engine's tests and the round-trip harness both judge
// two codes of a network by the images their scans leave.

#include <cstdint>
#include <string>
#include <vector>

#include "simvane/Simvane.h"

namespace simrun {

struct Simulator {
  GetPlcInterfaceFn GetPlcInterface = nullptr;
  SolveLadderFn SolveLadder = nullptr;
  PlcTimerPauseFn PlcTimerPause = nullptr;
};

// The library, opened once; null with the reason in `why` when it cannot be.
const Simulator* OpenSimulatorLibrary(std::string* why);

enum class Setting { Running, MasterOff, Skipped };
inline constexpr Setting kSettings[] = {Setting::Running, Setting::MasterOff, Setting::Skipped};
const char* SettingName(Setting s);

// Two relays the programs of ProgramOf use besides the network's, neither named by a word
// of the codes compared: after the network, a SET of `power` with the power it left (bit
// 0 of the stack, as a box of the block would read it), the block's end, and an OUT of
// `run` that runs unless the scan ended.
struct Probes {
  uint16_t power;
  uint16_t run;
};
Probes ProbesFor(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b);
// The block number of the block around the network.
inline constexpr uint16_t kBlockNumber = 0x0077;

// The words after a network: the probes around `closer` (with the block number; 0: none).
std::vector<uint16_t> Probing(const Probes& probes, uint16_t closer);

// The program of `network` (code word values) in a setting, as code word values.
std::vector<uint16_t> ProgramOf(const std::vector<uint16_t>& network, Setting setting, const Probes& probes);

// The words of `program` from the first instruction on (the rest unprogrammed), cold-started.
TSimInterface* Load(const Simulator& sim, const std::vector<uint16_t>& program);

// What the host writes into the bit area before a scan.
struct HostBit {
  uint16_t bit;
  bool on;
};
using ScanInput = std::vector<HostBit>;

// The state after a scan: the register image, then the DIFD memory (the private word,
// four bytes little-endian).
using Snapshot = std::vector<uint8_t>;
inline constexpr uint32_t kSnapshotSize = simvane::kRegImageSize + 4;
Snapshot Take(const TSimInterface* iface);

// Loads `program` and runs one scan per input, each after its host writes and with the
// time base paused (no time passes); the state after each scan.
std::vector<Snapshot> RunScans(const Simulator& sim, const std::vector<uint16_t>& program,
                               const std::vector<ScanInput>& inputs);

// The first byte of two snapshots that differs where the comparison of what a network
// runs looks: bits, edge images, registers and the DIFD memory; the TR bytes only when
// `trCompared`; not the power history (its bits follow the code's layout), the clock
// registers (the PC's time), nor the interpreter's own cells. -1 when none differs.
int64_t FirstDifference(const Snapshot& a, const Snapshot& b, bool trCompared);

// "bit area byte 0x21 (Y8-Y15)", "R12", ... for a snapshot offset.
std::string OffsetName(int64_t offset);

}  // namespace simrun
