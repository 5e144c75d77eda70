#pragma once
// The register backup file (".xrd"): 19,968 bytes without a header, the
// register file's blocks of 64 words in the order R0-R3839 (blocks 0-59),
// D0-D3071 (108-155), R5000-R8071 (60-107), each word high byte first as the
// controller sends it.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace reg_backup {

inline constexpr int kBlockWords = 64;
inline constexpr int kBlocks = 156;
inline constexpr size_t kFileBytes = size_t(kBlocks) * kBlockWords * 2;
static_assert(kFileBytes == 19968);

// The file's bytes from the register file's kBlocks x kBlockWords words.
std::vector<uint8_t> Pack(const uint16_t* words);
// The words from a file's bytes: false, words untouched, when fewer than
// kFileBytes are given; bytes past them are ignored.
bool Unpack(const uint8_t* bytes, size_t size, uint16_t* words);

}  // namespace reg_backup
