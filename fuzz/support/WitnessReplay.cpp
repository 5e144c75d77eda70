#include "WitnessReplay.h"

#include <cstdio>
#include <cstring>

#include "ScanSessions.h"

namespace fuzz {
namespace {

using namespace simvane;
using quillcore::EntryCombo;
using quillcore::UnknownKind;
using quillcore::WitnessFact;

constexpr uint16_t kLoadOn = 0x4FE2, kLoadOff = 0x5FE2;
constexpr uint16_t kMc = 0xFC88, kMce = 0xFC89, kSkp = 0xFC8A, kSkpe = 0xFC8B, kEnd = 0xFCFE;
// An LD-form compare of two constants (K0 = K0 or K0 = K1): pushes 1 or 0, in a skipped
// block too.
constexpr uint16_t kCompareHead = 0xF77F, kLoadEqual = 0x001B;
constexpr unsigned kM1918 = kBitM0 + 1918;
constexpr int kStackBits = 16;

struct Entry {
  unsigned combo = 0;
  bool stack[kStackBits] = {};
  bool flag = false;
};

void Push(std::vector<uint16_t>& p, bool on) {
  p.insert(p.end(), {kCompareHead, kLoadEqual, 0, uint16_t(on ? 0 : 1)});
}

// The sixteen bits of the stack, the first pushed highest.
void PushStack(std::vector<uint16_t>& p, const bool* stack) {
  for (int i = kStackBits - 1; i >= 0; --i) Push(p, stack[i]);
}

// The code before the network that enters it in the witness's loop and run state.
std::vector<uint16_t> Prefix(EntryCombo combo, const Entry& e) {
  std::vector<uint16_t> p;
  switch (combo) {
    case EntryCombo::Run:
      return p;
    case EntryCombo::MasterOff:
      return {kLoadOff, kMc, simrun::kBlockNumber};
    default:
      break;
  }
  p.insert(p.end(), {kLoadOn, kSkp, simrun::kBlockNumber});
  bool stack[kStackBits];
  std::copy(e.stack, e.stack + kStackBits, stack);
  if (combo == EntryCombo::SkipMcOff) {
    stack[0] = false;  // an MC makes the run state 2 only with its power off
    PushStack(p, stack);
    p.insert(p.end(), {kMc, simrun::kBlockNumber});
  } else if (combo == EntryCombo::SkipEnded) {
    Push(p, true);
    p.push_back(kEnd);
    PushStack(p, stack);
  } else {
    PushStack(p, stack);
  }
  return p;
}

std::vector<uint16_t> Suffix(EntryCombo combo, const simrun::Probes& probes) {
  return simrun::Probing(probes, combo == EntryCombo::MasterOff ? kMce
                                 : combo == EntryCombo::Run     ? 0
                                                                : kSkpe);
}

void PutBit(uint8_t* image, uint32_t area, unsigned n, bool on) {
  uint8_t& cell = image[area + (n & 0xFFF) / 8];
  const uint8_t mask = uint8_t(1u << (n % 8));
  cell = on ? uint8_t(cell | mask) : uint8_t(cell & ~mask);
}

// One scan of `network` entered as the witness says, the registers filled with `fill`
// (-1: as the cold start leaves them), side 0 for the words read, 1 for the compiled.
simrun::Snapshot ScanFrom(const std::vector<uint16_t>& network, const quillcore::RunVerdict& v,
                          const Entry& e, const simrun::Probes& probes, int side, int64_t fill) {
  const EntryCombo combo = quillcore::EntryComboOf(e.combo);
  const std::vector<uint16_t> prefix = Prefix(combo, e);
  std::vector<uint16_t> program = prefix;
  program.insert(program.end(), network.begin(), network.end());
  const std::vector<uint16_t> suffix = Suffix(combo, probes);
  program.insert(program.end(), suffix.begin(), suffix.end());
  std::string why;
  const simrun::Simulator* sim = simrun::OpenSimulatorLibrary(&why);
  TSimInterface* const iface = simrun::Load(*sim, program);
  uint8_t* const image = iface->SimRegImage;
  if (fill >= 0)
    for (uint32_t i = kRegR0; i < kDisableFlags; ++i) image[i] = uint8_t(fill >> (8 * (i % 2)));
  for (int i = 0; i < v.witnessCount; ++i) {
    const WitnessFact& f = v.witness[i];
    const unsigned n = f.meaning.index;
    switch (f.meaning.kind) {
      case UnknownKind::Bit:
        PutBit(image, kBitArea, n, f.value);
        break;
      case UnknownKind::Rising:
        PutBit(image, kRisingEdges, n, f.value);
        break;
      case UnknownKind::Falling:
        PutBit(image, kFallingEdges, n, f.value);
        break;
      case UnknownKind::Forced:
        PutBit(image, kDisableFlags, n, f.value);
        break;
      case UnknownKind::DifdPrevious:
        iface->PrivateWord = f.value ? 0x00010001u : 0u;
        break;
      case UnknownKind::History: {
        const int word = side == 0 ? f.wordA : f.wordB;
        const int bit = int(prefix.size()) + word;
        if (word >= -1 && bit >= 0) PutBit(image, kPowerHistory, unsigned(bit), f.value);
        break;
      }
      default:
        break;
    }
  }
  PutBit(image, kBitArea, kM1918, e.flag);
  image[kInterpreterFlags] = uint8_t(e.flag ? image[kInterpreterFlags] | 4 : image[kInterpreterFlags] & ~4);
  uint16_t stack = 0;
  for (int i = 0; i < kStackBits; ++i) stack = uint16_t(stack | unsigned(e.stack[i]) << i);
  image[kPowerStackCell] = uint8_t(stack);
  image[kPowerStackCell + 1] = uint8_t(stack >> 8);
  sim->PlcTimerPause();
  sim->SolveLadder(5);  // a scan without the per-scan preparation: the edge images stay as set
  return simrun::Take(iface);
}

}  // namespace

Realisation ReplayWitness(const std::vector<uint16_t>& original, const std::vector<uint16_t>& compiled,
                          const quillcore::RunVerdict& v, bool trCompared) {
  Entry e;
  for (int i = 0; i < v.witnessCount; ++i) {
    const WitnessFact& f = v.witness[i];
    if (f.meaning.kind == UnknownKind::EntryState && f.value) e.combo |= 1u << f.meaning.index;
    if (f.meaning.kind == UnknownKind::Stack && f.meaning.index < kStackBits)
      e.stack[f.meaning.index] = f.value;
    if (f.meaning.kind == UnknownKind::Flag) e.flag = f.value;
  }
  // What boxes compute from registers: as the cold start leaves them, all ones, ones, and
  // two mixtures.
  const int64_t kFills[] = {-1, 0xFFFF, 0x0001, 0x5A3C, 0x8000};
  const simrun::Probes probes = simrun::ProbesFor(original, compiled);
  for (int64_t fill : kFills) {
    const simrun::Snapshot a = ScanFrom(original, v, e, probes, 0, fill);
    const simrun::Snapshot b = ScanFrom(compiled, v, e, probes, 1, fill);
    const int64_t at = simrun::FirstDifference(a, b, trCompared);
    if (at < 0) continue;
    char where[128];
    std::snprintf(where, sizeof where, "%s: %02X became %02X", simrun::OffsetName(at).c_str(), a[size_t(at)],
                  b[size_t(at)]);
    return {true, where};
  }
  return {false, "entered as " + std::to_string(e.combo) + ", the registers filled five ways"};
}

}  // namespace fuzz
