/*
 * Turns bit changes into edge bits and clears retentive or non-retentive memory. Input edges come
 * from comparing the X bytes with a copy kept between calls. M and Y go through a cycle: marking
 * compares them with a snapshot and sets edges, clearing removes those edges and takes the next
 * snapshot. The clearing functions split each region at counts read from the program.
 */
#include <algorithm>
#include <cstring>

#include "Core.h"
#include "Engine.h"

namespace simvane {
namespace {

constexpr uint32_t kXBytes = 32;
constexpr uint32_t kYFirstByte = 0x20, kYBytes = 32;
constexpr uint32_t kMFirstByte = 0x102, kMBytes = 254;

struct HostArea {
  uint32_t first;
  uint32_t bytes;
  uint8_t snapshot[kMBytes];
  uint8_t changeMask[kMBytes];
};

struct PreparationState {
  uint8_t inputCopy[kXBytes] = {};
  HostArea m{kMFirstByte, kMBytes, {}, {}};
  HostArea y{kYFirstByte, kYBytes, {}, {}};
};
PreparationState gPrep;

// Touches only the edge bits of changed bits, so other edges in the byte survive. Snapshot 0x0C
// and current 0x0A give change 0x06: rising gets 0x02, falling 0x04.
void MarkArea(HostArea& a) {
  for (uint32_t i = 0; i < a.bytes; ++i) {
    const uint8_t cur = gMemory.image[kBitArea + a.first + i];
    const uint8_t change = uint8_t(cur ^ a.snapshot[i]);
    a.changeMask[i] = change;
    if (!change) continue;
    uint8_t& rising = gMemory.image[kRisingEdges + a.first + i];
    uint8_t& falling = gMemory.image[kFallingEdges + a.first + i];
    rising = uint8_t((rising & ~change) | (change & cur));
    falling = uint8_t((falling & ~change) | (change & ~cur));
  }
}

// Relies on the mask from the last marking, not a new comparison, since the bits may have moved
// again meanwhile. Those later writes enter the snapshot and so don't count as host changes next
// time.
void ClearArea(HostArea& a) {
  for (uint32_t i = 0; i < a.bytes; ++i) {
    gMemory.image[kRisingEdges + a.first + i] &= uint8_t(~a.changeMask[i]);
    gMemory.image[kFallingEdges + a.first + i] &= uint8_t(~a.changeMask[i]);
    a.snapshot[i] = gMemory.image[kBitArea + a.first + i];
  }
}

// Clears bits first..last of the bit area (no-op when last < first).
void ClearBits(int first, int last, bool respectDisable) {
  for (int n = std::max(first, 0); n <= last && n < 4096; ++n)
    if (!respectDisable || !IsDisabled(unsigned(n))) SetBit(unsigned(n), false);
}

// Clears `count` cells of `size` bytes from cell `first` of a register region.
void ClearCells(uint32_t base, unsigned size, int first, int count) {
  // A negative count would become a huge unsigned size in the memset.
  if (count <= 0) return;
  std::memset(gMemory.image + base + size * unsigned(first), 0, size * unsigned(count));
}

}  // namespace

// The caps keep the ranges computed from these counts inside their regions.
RetentiveCounts ReadRetentiveCounts() {
  return {std::min<unsigned>(ProgramLE16(0x1E0), 3840), std::min<unsigned>(ProgramLE16(0x1E2), 1400),
          std::min<unsigned>(ProgramLE16(0x1E4), 1000), std::min<unsigned>(CodeByte(0x1E8), 200),
          std::min<unsigned>(CodeByte(0x1E9), 56)};
}

void UpdateInputEdges() {
  for (uint32_t i = 0; i < kXBytes; ++i) {
    const uint8_t cur = gMemory.image[kBitArea + i];
    const uint8_t prev = gPrep.inputCopy[i];
    gMemory.image[kRisingEdges + i] = uint8_t(~prev & cur);
    gMemory.image[kFallingEdges + i] = uint8_t(~cur & prev);
    gPrep.inputCopy[i] = cur;
  }
}

// Without this, inputs already on would show as rising edges at the next update.
void TakeInputCopy() { std::memcpy(gPrep.inputCopy, gMemory.image + kBitArea, kXBytes); }

void MarkHostChanges() {
  MarkArea(gPrep.m);
  MarkArea(gPrep.y);
}

void ClearHostChangeEdges() {
  ClearArea(gPrep.m);
  ClearArea(gPrep.y);
}

void TakeHostSnapshots() {
  for (HostArea* a : {&gPrep.m, &gPrep.y}) {
    std::memcpy(a->snapshot, gMemory.image + kBitArea + a->first, a->bytes);
    std::memset(a->changeMask, 0, sizeof a->changeMask);
  }
}

void ClearNonRetentiveRelays() {
  const RetentiveCounts k = ReadRetentiveCounts();
  const int c = int(kBitC0), m = int(kBitM0), s = int(kBitS0);
  ClearBits(c + int(k.c16), c + 199, false);
  ClearBits(c + 200 + int(k.c32), c + 255, false);
  ClearBits(int(kBitT0), int(kBitT0) + 255, false);
  // Retentive M and S relays lie at the top of their range: with k.m = 400, M0 to M999 are cleared
  // and M1000 to M1399 kept. Counters keep their lowest numbers instead.
  ClearBits(m, m + 1399 - int(k.m), true);
  ClearBits(m + 1400, m + 1911, true);
  ClearBits(s, s + 999 - int(k.s), true);
}

void ClearRetentiveRelays() {
  const RetentiveCounts k = ReadRetentiveCounts();
  ClearBits(int(kBitM0) + 1400 - int(k.m), int(kBitM0) + 1399, true);
  ClearBits(int(kBitS0) + 1000 - int(k.s), int(kBitS0) + 999, true);
}

void ClearNonRetentiveRegisters() {
  const RetentiveCounts k = ReadRetentiveCounts();
  ClearCells(kRegC0, 2, int(k.c16), 200 - int(k.c16));
  ClearCells(kRegC200, 4, int(k.c32), 56 - int(k.c32));
  ClearCells(kRegT0, 2, 0, 256);
  ClearCells(kRegR0, 2, int(k.r), 3840 - int(k.r));
}

void ClearRetentiveRegisters() {
  const RetentiveCounts k = ReadRetentiveCounts();
  ClearCells(kRegC0, 2, 0, int(k.c16));
  ClearCells(kRegC200, 4, 0, int(k.c32));
  ClearCells(kRegR0, 2, 0, int(k.r));
  // D and the block from R5000 have no configurable count and are cleared whole.
  ClearCells(kRegD0, 2, 0, 4000);
  ClearCells(kRegR5000, 2, 0, 3072);
}

}  // namespace simvane
