/*
 * Builds small ladder programs around a network's words, runs them in the dynamically loaded
 * simulator and finds where two runs part. ProbesFor picks the spare relays, ProgramOf wraps the
 * network for a setting, RunScans loads the result and collects one snapshot per scan, and
 * FirstDifference and OffsetName turn two snapshots into a place to report. The simulator must be
 * opened first, since Load and RunScans call through its function pointers. Its state lives in the
 * interface those pointers give, so each Load wipes what the previous program left.
 */
#include "ScanSessions.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace simrun {

namespace {

using namespace simvane;

// The words of the blocks around the network.
constexpr uint16_t kLoadOn = 0x4FE2;   // LD of bit 4066, always on
constexpr uint16_t kLoadOff = 0x5FE2;  // LD NOT of it
constexpr uint16_t kMc = 0xFC88, kMce = 0xFC89, kSkp = 0xFC8A, kSkpe = 0xFC8B;
constexpr uint16_t kSetLevel = 0xF482;  // SET of a bit, level form
constexpr uint16_t kOutCoil = 0xC000;

// The TR bits 1024-1063: bytes 128-132 of the bit area and of the two edge images.
constexpr uint32_t kTrFirstByte = kBitTR0 / 8, kTrLastByte = (kBitTR0 + 39) / 8;
// R4128-R4135: the clock, which follows the PC's time.
constexpr uint32_t kClockFirst = kRegR3840 + 2 * (4128 - 3840), kClockEnd = kClockFirst + 16;

// Both ends count: the last byte is itself a TR byte.
bool InTrBytes(uint32_t offset, uint32_t area) {
  return offset >= area + kTrFirstByte && offset <= area + kTrLastByte;
}

template <typename T>
bool BindTo(void* handle, const char* name, T& fn, std::string* why) {
  fn = reinterpret_cast<T>(dlsym(handle, name));
  if (fn == nullptr && why) *why = std::string("libSimvane.so lacks ") + name;
  return fn != nullptr;
}

}  // namespace

// The handle is never closed, because the returned pointers lead into the library.
const Simulator* OpenSimulatorLibrary(std::string* why) {
  static Simulator sim;
  static bool opened = false;
  if (opened) return &sim;
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::string library = (self.parent_path() / kLibraryFileName).string();
  // RTLD_NOW makes an unresolved symbol fail here, where it can be reported, and not in the middle
  // of a scan.
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    if (why) *why = dlerror();
    return nullptr;
  }
  if (!BindTo(handle, "GetPlcInterface", sim.GetPlcInterface, why) ||
      !BindTo(handle, "SolveLadder", sim.SolveLadder, why) ||
      !BindTo(handle, "PlcTimerPause", sim.PlcTimerPause, why))
    return nullptr;
  // Set only after all three functions are bound, so a failed attempt is tried again on the next
  // call.
  opened = true;
  return &sim;
}

const char* SettingName(Setting s) {
  switch (s) {
    case Setting::Running:
      return "running";
    case Setting::MasterOff:
      return "after an MC with power off";
    default:
      return "in a skipped block";
  }
}

Probes ProbesFor(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b) {
  // Any word may name a bit: as a one-word instruction's operand or as a box's bit number.
  const auto named = [&](uint16_t bit) {
    // The low 12 bits hold the operand, so an OUT word 0xC000 | bit counts as naming that bit. A
    // data word that happens to match merely costs a candidate.
    for (const std::vector<uint16_t>* code : {&a, &b})
      for (uint16_t w : *code)
        if ((w & 0x0FFF) == bit) return true;
    return false;
  };
  uint16_t found[2] = {0, 0};
  int n = 0;
  for (uint16_t m = 1000; m < 1900 && n < 2; ++m)
    if (!named(uint16_t(kBitM0 + m))) found[n++] = uint16_t(kBitM0 + m);
  return {found[0], found[1]};
}

std::vector<uint16_t> Probing(const Probes& probes, uint16_t closer) {
  // The SET has to come before the closer, while the power the network left is still that of its
  // block.
  std::vector<uint16_t> p = {kSetLevel, probes.power};
  if (closer != 0) p.insert(p.end(), {closer, kBlockNumber});
  p.insert(p.end(), {kLoadOn, uint16_t(kOutCoil | probes.run)});
  return p;
}

std::vector<uint16_t> ProgramOf(const std::vector<uint16_t>& network, Setting setting, const Probes& probes) {
  std::vector<uint16_t> p;
  // The inverted always-on contact gives MC no power, which turns the block off; SKP below needs
  // power to skip. The closer chosen further down must match the opener.
  if (setting == Setting::MasterOff) p.insert(p.end(), {kLoadOff, kMc, kBlockNumber});
  if (setting == Setting::Skipped) p.insert(p.end(), {kLoadOn, kSkp, kBlockNumber});
  p.insert(p.end(), network.begin(), network.end());
  const std::vector<uint16_t> after = Probing(probes, setting == Setting::MasterOff ? kMce
                                                      : setting == Setting::Skipped ? kSkpe
                                                                                    : 0);
  p.insert(p.end(), after.begin(), after.end());
  return p;
}

TSimInterface* Load(const Simulator& sim, const std::vector<uint16_t>& program) {
  TSimInterface* const iface = sim.GetPlcInterface();
  uint8_t* const area = iface->SimProgramArea;
  std::memset(area, 0, kProgramStart);
  // Words past the program read as 0xFFFF, so nothing of a longer earlier program remains behind
  // it.
  std::memset(area + kProgramStart, 0xFF, kProgramAreaSize - kProgramStart);
  // A program too long for the area is cut at its end.
  const size_t words = std::min<size_t>(program.size(), (kProgramAreaSize - kProgramStart) / 2);
  for (size_t i = 0; i < words; ++i) {
    // High byte first: 0x4FE2 is stored as 4F, E2.
    area[kProgramStart + 2 * i] = uint8_t(program[i] >> 8);
    area[kProgramStart + 2 * i + 1] = uint8_t(program[i]);
  }
  iface->PrivateWord = 0;
  sim.SolveLadder(kModeColdStart);
  return iface;
}

Snapshot Take(const TSimInterface* iface) {
  // A copy, since the next scan overwrites the image in place.
  Snapshot s(iface->SimRegImage, iface->SimRegImage + kRegImageSize);
  for (int k = 0; k < 4; ++k) s.push_back(uint8_t(iface->PrivateWord >> (8 * k)));
  return s;
}

std::vector<Snapshot> RunScans(const Simulator& sim, const std::vector<uint16_t>& program,
                               const std::vector<ScanInput>& inputs) {
  // Loaded once, so edges, registers and relays carry over from scan to scan.
  TSimInterface* const iface = Load(sim, program);
  std::vector<Snapshot> out;
  out.reserve(inputs.size());
  for (const ScanInput& in : inputs) {
    for (const HostBit& b : in) {
      uint8_t& cell = iface->SimRegImage[kBitArea + b.bit / 8];
      // Bit 10 is mask 0x04 in byte 1. When an input names a bit twice, the later entry wins.
      const uint8_t mask = uint8_t(1u << (b.bit % 8));
      cell = b.on ? uint8_t(cell | mask) : uint8_t(cell & ~mask);
    }
    sim.PlcTimerPause();
    sim.SolveLadder(kModeOneScan);
    out.push_back(Take(iface));
  }
  return out;
}

int64_t FirstDifference(const Snapshot& a, const Snapshot& b, bool trCompared) {
  const uint32_t n = uint32_t(std::min(a.size(), b.size()));
  for (uint32_t i = 0; i < n; ++i) {
    if (a[i] == b[i]) continue;
    // Tested first, as the exclusions below apply only to the register image.
    if (i >= kRegImageSize) return i;  // the DIFD memory
    if (!trCompared && (InTrBytes(i, kBitArea) || InTrBytes(i, kRisingEdges) || InTrBytes(i, kFallingEdges)))
      continue;
    if (i >= kPowerHistory && i < kRisingEdges) continue;
    if (i >= kClockFirst && i < kClockEnd) continue;
    if (i >= kPowerStackCell && i < kRegImageSize) continue;
    return i;
  }
  // Snapshots of unequal length differ at the end of the shorter one, even if all compared bytes
  // agree.
  return a.size() == b.size() ? -1 : int64_t(n);
}

// Expects an offset that FirstDifference found, not its -1, which would fall into the bit area
// branch.
std::string OffsetName(int64_t offset) {
  char text[96];
  const auto bits = [&](const char* area, uint32_t base) {
    const uint32_t byte = uint32_t(offset) - base;
    // Byte 0x021 of an area is shown with bits 264-271.
    std::snprintf(text, sizeof text, "%s byte 0x%03X (bits %u-%u)", area, byte, 8 * byte, 8 * byte + 7);
  };
  if (offset >= int64_t(kRegImageSize))
    std::snprintf(text, sizeof text, "the DIFD memory");
  else if (offset < kRegR0)
    bits("bit area", kBitArea);
  else if (offset >= kRisingEdges && offset < kFallingEdges)
    bits("rising-edge image", kRisingEdges);
  else if (offset >= kFallingEdges && offset < kBreakpointBlock)
    bits("falling-edge image", kFallingEdges);
  else
    std::snprintf(text, sizeof text, "register image byte 0x%04X", unsigned(offset));
  return text;
}

}  // namespace simrun
