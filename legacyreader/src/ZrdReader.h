#pragma once
// Reading a ".ZRD" file that is already in memory: the whole of ProcReadZRD but the
// file and table I/O. Also the entry point for fuzzing.

#include <cstdint>
#include <span>

#include "ZrdTable.h"
#include "wrenutil/Wrenutil.h"

namespace wrenutil {

// The largest file that can matter: header, blocks A and B, 255 blocks in each code part.
inline constexpr int kMaxUsefulFileSize = 64 + 2 * 128 + 2 * 255 * 128;

// Fills image (kImageSize bytes: first all 0xFF, then the file's parts) from the bytes of
// a file and returns kZrdOk or the ZrdError of the first fault, never kZrdCannotOpen.
// table null: no usable format table, so the file fails its check (kZrdCheckFailed).
ZrdError ReadZrd(std::span<const uint8_t> file, const ZrdTable* table, uint8_t* image);

}  // namespace wrenutil
