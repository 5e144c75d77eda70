#pragma once
// Where the system backup chain keeps each data area in SysBackupTable, the
// stages' states and counts, and the range texts its window shows.
#include <cstddef>
#include <cstdint>

#include "model/LinkHost.h"

namespace sys_backup {

// Job byte of each stage; even states read, odd states write.
inline constexpr uint8_t kStateProgram = 19;
inline constexpr uint8_t kStateBits = 20, kStateSpecialBits = 22, kStateRegs = 24, kStateSpecialRegs = 26,
                         kStateTC = 28, kStateFileRegs = 30, kStateEnd = 32;
inline constexpr uint16_t kNewCpuFamily = 1024;
// Older CPUs below this code keep no D registers in the register blocks and
// read the 32-bit counters 32 at a time.
inline constexpr uint16_t kOldWithD = 0x300;

// Bit cells are element addresses: X to M2001.
inline constexpr int kBitCells = 4066;
inline constexpr int kSpecialBitsFirst = 3976;  // M1912
inline constexpr int kContactsFirst = 512, kContactsEnd = 1024, kSFirst = 1064, kMFirst = 2064;
// Newer CPUs: the last bit reached by 16-point windows; the rest go one by one.
inline constexpr int kLastWindowBit = 4055;

// Register blocks of 64 words: R0-R3839, R5000-R8071, D0-D3071, D3072-D4095.
inline constexpr int kBlockWords = 64;
inline constexpr int kR5000Block = 60, kDBlock = 108, kOldBlocks = 156, kHighDBlock = 156, kNewBlocks = 172;
inline constexpr size_t kRegCell = 4066, kHighDCell = 14946;

// R3840-R4167, the timer and counter values, the file registers: their first
// cell, the element address of their first element and their cell count.
struct Area {
  size_t cell;
  uint16_t elementBase;
  size_t cells;
};
inline constexpr Area kSpecialRegs = {14050, 7936, 328};
inline constexpr Area kTimerCounter = {14378, 15240, 568};
inline constexpr Area kFileRegs = {15970, 16832, 8192};
inline constexpr int kSpecialRegCount = 328, kLastSpecialBatch = 320;
// Timer/counter index: T0 at 0, C0 at 256 (C0-C199), C200 at 512 (32-bit), end 576.
inline constexpr int kCIndex = 256, kCEnd = 456, kC32Index = 512, kTCEnd = 576;
inline constexpr int kFileRegCount = 8192;

// A job of the chain's data stages: a backup reading or a restore writing an area.
inline constexpr bool IsDataStage(uint8_t job) { return job >= kStateBits && job < kStateEnd; }

inline constexpr SysBackArea AreaOfState(uint8_t state) {
  return state <= kStateProgram ? SysBackArea::Ladder : SysBackArea(1 + (state - kStateBits) / 2);
}

}  // namespace sys_backup
