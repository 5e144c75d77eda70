#pragma once
// The used-element maps: for every bit element, register and D register of a program,
// how the program uses it. The first map records the uses; the second records a use
// again when the first already had it, and holds the longest block that starts at an
// element (bytes 2-3, little-endian).

#include <cstdint>

namespace quillcore {

struct Workspace;

inline constexpr int kUseBitEntries = 4096;       // by DRef: X, Y, T, C, S, M
inline constexpr int kUseRegisterEntries = 8072;  // R0-R8071
inline constexpr int kUseDEntries = 4096;         // D0-D4095
inline constexpr int kUseSpareEntries = 1024;
inline constexpr int kUseRegisterArea = kUseBitEntries;
inline constexpr int kUseDArea = kUseRegisterArea + kUseRegisterEntries;
inline constexpr int kUseEntries = kUseDArea + kUseDEntries + kUseSpareEntries;
inline constexpr int kUseEntryBytes = 4;
inline constexpr int kUseCopyBytes = kUseEntryBytes * (kUseDArea + kUseDEntries);  // what the caller receives

struct UseMaps {
  uint8_t first[kUseEntries][kUseEntryBytes];
  uint8_t second[kUseEntries][kUseEntryBytes];
};
static_assert(sizeof(UseMaps) == 2 * 69152);
static_assert(kUseCopyBytes == 65056);

// Clears both maps of the workspace and, when the loaded image has a valid header, fills
// them from its program and, for a V4.0 image, its hardware configuration.
void BuildUseMaps(Workspace& ws);

}  // namespace quillcore
