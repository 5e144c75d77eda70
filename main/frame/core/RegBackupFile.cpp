/*
 * Converts between the register file's words in memory and the bytes of a backup file. Pack and
 * Unpack walk the same table of block runs, so a change to its order changes both directions
 * together.
 */
#include "frame/core/RegBackupFile.h"

namespace reg_backup {

namespace {

// The file's runs of blocks: first block and count, in file order.
struct BlockRun {
  int first, count;
};
// Blocks 108-155 come second in the file, so word 6912 (108 x 64) lands at byte 7680 (60 x 64 x
// 2).
constexpr BlockRun kFileOrder[] = {{0, 60}, {108, 48}, {60, 48}};
static_assert(kFileOrder[0].count + kFileOrder[1].count + kFileOrder[2].count == kBlocks);

}  // namespace

std::vector<uint8_t> Pack(const uint16_t* words) {
  std::vector<uint8_t> bytes;
  bytes.reserve(kFileBytes);
  for (const BlockRun& run : kFileOrder)
    for (int i = run.first * kBlockWords; i < (run.first + run.count) * kBlockWords; ++i) {
      bytes.push_back(uint8_t(words[i] >> 8));
      bytes.push_back(uint8_t(words[i]));
    }
  return bytes;
}

bool Unpack(const uint8_t* bytes, size_t size, uint16_t* words) {
  if (size < kFileBytes) return false;
  size_t at = 0;
  for (const BlockRun& run : kFileOrder)
    for (int i = run.first * kBlockWords; i < (run.first + run.count) * kBlockWords; ++i, at += 2)
      words[i] = uint16_t(bytes[at] << 8 | bytes[at + 1]);
  return true;
}

}  // namespace reg_backup
