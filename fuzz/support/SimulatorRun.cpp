#include "SimulatorRun.h"

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ScanSessions.h"
#include "WorkFolder.h"
#include "frame/WordBE.h"
#include "simvane/Simvane.h"

namespace fuzz {
namespace {

using namespace simvane;

constexpr int kScans = 64;
// Bits 4066-4091 are on from the library's start and after a cold start; the code
// generator reads them as always on (SHORT) and always off (OPEN) contacts.
constexpr unsigned kAlwaysOnFirst = 4066, kAlwaysOnLast = 4091;
constexpr uint32_t kTrFirstByte = kBitTR0 / 8, kTrLastByte = (kBitTR0 + 39) / 8;
constexpr unsigned kM1918 = kBitM0 + 1918, kM1919 = kBitM0 + 1919;

const simrun::Simulator* gSim = nullptr;

// splitmix64: a small generator whose whole state is the seed.
struct Random {
  uint64_t state;
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint8_t Byte() { return uint8_t(Next()); }
  bool OneIn(unsigned n) { return Next() % n == 0; }
};

bool InTrBytes(uint32_t offset, uint32_t area) {
  return offset >= area + kTrFirstByte && offset <= area + kTrLastByte;
}

// An image in one of four styles, so that conditions on zero, small counts and clear bits
// come up as often as random words: random bytes; registers of small values; cleared
// registers; bits mostly off. Breakpoints and the interpreter's cells stay clear, the
// power history too (its bits follow the code's layout), and a few bits are disabled in
// one image of four (never a TR bit: the compiler's scratch is no element a user can
// force). The always-on bits are on, as every scan finds them.
std::vector<uint8_t> MakeImage(Random& random, int style) {
  std::vector<uint8_t> image(kRegImageSize, 0);
  for (uint32_t i = 0; i < kRegR0; ++i) image[i] = random.Byte();
  if (style == 3)
    for (uint32_t i = 0; i < kRegR0; ++i) image[i] &= uint8_t(random.Byte() & random.Byte());
  for (uint32_t i = kRegR0; i < kDisableFlags; i += 2) {
    const uint16_t v = style == 1 ? uint16_t(random.Next() % 24) : style == 2 ? 0 : uint16_t(random.Next());
    image[i] = uint8_t(v);
    image[i + 1] = uint8_t(v >> 8);
  }
  if (style == 0)
    for (uint32_t i = kDisableFlags; i < kPowerHistory; ++i)
      if (!InTrBytes(i, kDisableFlags))
        image[i] = uint8_t(random.Byte() & random.Byte() & random.Byte() & random.Byte());
  for (uint32_t i = kRisingEdges; i < kBreakpointBlock; ++i) image[i] = random.Byte();
  for (unsigned bit = kAlwaysOnFirst; bit <= kAlwaysOnLast; ++bit) image[bit / 8] |= uint8_t(1u << (bit % 8));
  return image;
}

void SetImageBit(uint8_t* image, unsigned bit, bool on) {
  uint8_t& cell = image[kBitArea + bit / 8];
  cell = on ? uint8_t(cell | (1u << (bit % 8))) : uint8_t(cell & ~(1u << (bit % 8)));
}

// What the host does before one scan: the inputs drawn anew (mostly off, so that one-scan
// pulses and held levels both come up), now and then the TR bits, M1918 and M1919 and a
// few other relays, and some milliseconds for the timers.
struct HostScan {
  uint8_t inputs[32];
  bool trBytes;
  uint8_t tr[kTrLastByte - kTrFirstByte + 1];
  bool m1918, m1919;
  uint16_t relays[3];
  uint16_t ms;
};

std::vector<HostScan> MakeScans(Random& random) {
  std::vector<HostScan> scans(kScans);
  for (HostScan& h : scans) {
    for (uint8_t& x : h.inputs) x = uint8_t(random.Byte() & random.Byte());
    h.trBytes = random.OneIn(8);
    for (uint8_t& t : h.tr) t = random.Byte();
    h.m1918 = random.OneIn(3);
    h.m1919 = random.OneIn(4);
    for (uint16_t& r : h.relays) r = uint16_t(kBitM0 + random.Next() % 2002);
    h.ms = uint16_t(random.Next() % 40);
  }
  return scans;
}

struct Run {
  std::vector<uint16_t> program;
  std::vector<uint8_t> image;
  uint32_t privateWord;
  const std::vector<HostScan>* scans;
};

// The state after each scan of a run.
std::vector<simrun::Snapshot> Scans(const Run& run) {
  TSimInterface* const sim = simrun::Load(*gSim, run.program);
  std::memcpy(sim->SimRegImage, run.image.data(), kRegImageSize);
  sim->PrivateWord = run.privateWord;
  std::vector<simrun::Snapshot> out;
  for (const HostScan& h : *run.scans) {
    uint8_t* const image = sim->SimRegImage;
    std::memcpy(image + kBitArea, h.inputs, sizeof h.inputs);
    if (h.trBytes) std::memcpy(image + kBitArea + kTrFirstByte, h.tr, sizeof h.tr);
    SetImageBit(image, kM1918, h.m1918);
    SetImageBit(image, kM1919, h.m1919);
    for (uint16_t r : h.relays) SetImageBit(image, r, !((image[kBitArea + r / 8] >> (r % 8)) & 1));
    const uint16_t acc = uint16_t(image[kMsAccumulators] | image[kMsAccumulators + 1] << 8);
    image[kMsAccumulators] = uint8_t(acc + h.ms);
    image[kMsAccumulators + 1] = uint8_t((acc + h.ms) >> 8);
    gSim->PlcTimerPause();
    gSim->SolveLadder(kModeOneScan);
    out.push_back(simrun::Take(sim));
  }
  return out;
}

}  // namespace

std::vector<uint16_t> Values(const std::vector<uint16_t>& code) {
  std::vector<uint16_t> out;
  out.reserve(code.size());
  for (const uint16_t& w : code) out.push_back(quillcore::ReadWordBE(reinterpret_cast<const uint8_t*>(&w)));
  return out;
}

void OpenSimulator() {
  if (gSim) return;
  std::string why;
  gSim = simrun::OpenSimulatorLibrary(&why);
  if (!gSim) {
    std::fprintf(stderr, "%s\n", why.c_str());
    std::exit(1);
  }
  if (chdir(WorkFolder("roundtrip").c_str()) != 0) {
    std::perror("work folder");
    std::exit(1);
  }
}

int SimulatorStep(const std::vector<uint16_t>& code, size_t at) {
  OpenSimulator();
  // LD X0 with X0 on, then the instruction; a breakpoint on each of the 20 words after
  // its head stops the scan where the simulator goes on.
  std::vector<uint16_t> program = {0x4000};
  const std::vector<uint16_t> values = Values(code);
  program.insert(program.end(), values.begin() + std::ptrdiff_t(std::min(at, values.size())), values.end());
  TSimInterface* const sim = simrun::Load(*gSim, program);
  uint8_t* const image = sim->SimRegImage;
  image[kBitArea] |= 1;
  constexpr uint32_t head = kProgramStart + 2;
  const auto put16 = [image](uint32_t offset, uint16_t value) {
    image[offset] = uint8_t(value);
    image[offset + 1] = uint8_t(value >> 8);
  };
  put16(kBreakCount, uint16_t(kMaxBreakpoints));
  for (uint32_t i = 0; i < kMaxBreakpoints; ++i) put16(kBreakAddresses + 2 * i, uint16_t(head + 2 + 2 * i));
  gSim->PlcTimerPause();
  gSim->SolveLadder(kModeOneScan);
  const bool stopped = (image[kBreakState] | image[kBreakState + 1]) != 0;
  const int step = stopped ? int(image[kBreakAddress] | image[kBreakAddress + 1] << 8) - int(head) : 0;
  std::memset(image + kBreakpointBlock, 0, kBreakpointBlockSize);
  return step;
}

BehaviourDifference CompareBehaviour(const std::vector<uint16_t>& original,
                                     const std::vector<uint16_t>& compiled, uint64_t seed, bool trCompared) {
  OpenSimulator();
  Random random{seed};
  int style = 0;
  const std::vector<uint16_t> read = Values(original), written = Values(compiled);
  const simrun::Probes probes = simrun::ProbesFor(read, written);
  for (simrun::Setting setting : simrun::kSettings) {
    const std::vector<HostScan> scans = MakeScans(random);
    Run a{simrun::ProgramOf(read, setting, probes), MakeImage(random, style++ % 4), uint32_t(random.Next()),
          &scans};
    Run b = a;
    b.program = simrun::ProgramOf(written, setting, probes);
    const std::vector<simrun::Snapshot> before = Scans(a), after = Scans(b);
    for (size_t s = 0; s < before.size(); ++s) {
      const int64_t at = simrun::FirstDifference(before[s], after[s], trCompared);
      if (at < 0) continue;
      // A difference the original shows against itself is the PC's doing (its clock).
      if (simrun::FirstDifference(before[s], Scans(a)[s], trCompared) >= 0) break;
      char where[160];
      std::snprintf(where, sizeof where, "%s, scan %zu, %s: %02X became %02X", simrun::SettingName(setting),
                    s, simrun::OffsetName(at).c_str(), before[s][size_t(at)], after[s][size_t(at)]);
      return {true, where};
    }
  }
  return {};
}

}  // namespace fuzz
