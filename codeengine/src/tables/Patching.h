#pragma once
// Patching of the working instruction tables for the OS version and code variant.
// The patches are idempotent: the same OS version and variant give the same tables.

#include <cstdint>

namespace quillcore {

// Re-patch the working tables for an OS version word. Below OS 0x400 this also
// applies the code variant of EngineParams::newCoding.
void RepatchForOs(uint16_t osVersion);

// BSHF's codes (16-bit, 32-bit) in the newer and in the older coding.
inline constexpr uint8_t kBshfNewCode = 0x28, kBshfNewCode32 = 0x29;
inline constexpr uint8_t kBshfOldCode = 0x04, kBshfOldCode32 = 0x05;

// Patch the codes that changed with the newer coding, by EngineParams::newCoding.
void SelectCodeVariant();

// Set or clear the default of high-byte bit 3 on the nine codes whose default
// follows the code variant (the header check applies it from bit3Coding alone).
void SetBit3Defaults(bool on);

}  // namespace quillcore
