#pragma once
// Patching of the working instruction tables for the OS version and code variant.

#include <cstdint>

namespace quillcore {

// Re-patch the working tables for an OS version word. Below OS 0x400 this also
// applies the code variant of EngineParams::newCoding.
void RepatchForOs(uint16_t osVersion);

// Patch the codes of the instructions whose code changed with the newer coding,
// by EngineParams::newCoding.
void SelectCodeVariant();

}  // namespace quillcore
