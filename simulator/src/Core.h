#pragma once
// The simulator's memory and interpreter state, and the byte and bit helpers every
// part of the engine uses. Everything lives in static storage for the process.

#include <cstddef>
#include <cstdint>

#include "simvane/Simvane.h"

namespace simvane {

// The register image and the program area, one directly behind the other.
struct SimMemory {
  uint8_t image[kRegImageSize];
  uint8_t program[kProgramAreaSize];
};
static_assert(offsetof(SimMemory, program) == kRegImageSize);

extern SimMemory gMemory;
extern TSimInterface gInterface;

enum RunState : uint8_t { kRun = 0, kSkip = 1, kMasterOff = 2, kEndScan = 3, kSkipOutputs = 4 };

// Executed instructions allowed per scan; a program that loops longer ends its scan.
inline constexpr uint32_t kScanBudget = 10'000'000;

struct DecodedOperand;

struct EngineState {
  uint32_t pc = kProgramStart;      // next byte to read in the program area
  uint32_t headPc = kProgramStart;  // head of the instruction being executed
  uint16_t headWord = 0;
  uint16_t powerStack = 0;
  uint8_t runState = kRun;
  bool abortScan = false;  // budget spent, end of area or no way to go on
  uint32_t budget = kScanBudget;
  // Operand words of the executing function as the pre-decoder left them; none when
  // the instruction runs from the code as it stands.
  const DecodedOperand* operands = nullptr;
  uint32_t operandCount = 0;
};
extern EngineState gEngine;

// ---- image cells (little-endian) ----
inline uint16_t Get16(uint32_t off) { return uint16_t(gMemory.image[off] | gMemory.image[off + 1] << 8); }
inline void Set16(uint32_t off, uint16_t v) {
  gMemory.image[off] = uint8_t(v);
  gMemory.image[off + 1] = uint8_t(v >> 8);
}
inline uint32_t Get32(uint32_t off) { return Get16(off) | uint32_t(Get16(off + 2)) << 16; }
inline void Set32(uint32_t off, uint32_t v) {
  Set16(off, uint16_t(v));
  Set16(off + 2, uint16_t(v >> 16));
}

// ---- code words (big-endian); reads past the area give unprogrammed 0xFF ----
inline uint8_t CodeByte(uint32_t pos) { return pos < kProgramAreaSize ? gMemory.program[pos] : 0xFF; }
inline uint16_t ReadWordBE(uint32_t pos) { return uint16_t(CodeByte(pos) << 8 | CodeByte(pos + 1)); }
// Little-endian 16-bit entries of the program area (header fields, jump-target entries).
inline uint16_t ProgramLE16(uint32_t pos) { return uint16_t(CodeByte(pos) | CodeByte(pos + 1) << 8); }

// ---- bits of the bit area and its parallel images ----
inline bool GetBitAt(uint32_t area, unsigned n) {
  n &= 0xFFF;
  return (gMemory.image[area + (n >> 3)] >> (n & 7)) & 1;
}
inline void SetBitAt(uint32_t area, unsigned n, bool v) {
  n &= 0xFFF;
  uint8_t& b = gMemory.image[area + (n >> 3)];
  const uint8_t m = uint8_t(1u << (n & 7));
  b = v ? uint8_t(b | m) : uint8_t(b & ~m);
}
inline bool GetBit(unsigned n) { return GetBitAt(kBitArea, n); }
inline void SetBit(unsigned n, bool v) { SetBitAt(kBitArea, n, v); }
inline bool IsDisabled(unsigned n) { return GetBitAt(kDisableFlags, n); }
inline void SetEdges(unsigned n, bool rising, bool falling) {
  SetBitAt(kRisingEdges, n, rising);
  SetBitAt(kFallingEdges, n, falling);
}

// Special relays by their bit number.
inline constexpr unsigned RelayM(unsigned m) { return kBitM0 + m; }
inline constexpr unsigned kM1912 = RelayM(1912), kM1914 = RelayM(1914), kM1915 = RelayM(1915),
                          kM1916 = RelayM(1916), kM1917 = RelayM(1917), kM1918 = RelayM(1918),
                          kM1919 = RelayM(1919), kM1920 = RelayM(1920), kM1921 = RelayM(1921),
                          kM1922 = RelayM(1922), kM1923 = RelayM(1923), kM1924 = RelayM(1924),
                          kM1925 = RelayM(1925), kM1952 = RelayM(1952), kM1954 = RelayM(1954),
                          kM1955 = RelayM(1955), kM1957 = RelayM(1957), kM1968 = RelayM(1968),
                          kM1969 = RelayM(1969), kM1973 = RelayM(1973), kM1974 = RelayM(1974),
                          kM1975 = RelayM(1975), kM2001 = RelayM(2001);

// Power-history bit of the code word at a program byte address; -1 when the address
// lies before the first instruction (no history there).
inline int HistoryIndex(uint32_t address) {
  return address < kProgramStart ? -1 : int((address - kProgramStart) / 2);
}
bool HistoryBit(int index);
void SetHistoryBit(int index, bool v);

// Power of the current network (bit 0 of the power stack).
inline bool Power() { return gEngine.powerStack & 1; }
inline void SetPower(bool on) { gEngine.powerStack = uint16_t((gEngine.powerStack & ~1u) | (on ? 1u : 0u)); }
inline void PushPower(bool on) { gEngine.powerStack = uint16_t(gEngine.powerStack << 1 | (on ? 1u : 0u)); }

// The function result bits 4092-4095 := n (high nibble of bit-area byte 0x1FF).
inline void SetFunctionResult(unsigned n) {
  uint8_t& b = gMemory.image[kBitArea + 0x1FF];
  b = uint8_t((b & 0x0F) | (n & 15) << 4);
}

// The header counts of the program area that select the retentive ranges.
struct RetentiveCounts {
  unsigned r, m, s, c16, c32;
};
RetentiveCounts ReadRetentiveCounts();

}  // namespace simvane
