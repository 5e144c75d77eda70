#pragma once
// The engine's parameters, held between calls.

#include <cstdint>

namespace quillcore {

struct EngineParams {
  int32_t rorLength = 0;   // read-only registers from R5000 (0-3072)
  uint16_t osVersion = 0;  // major in the high byte, two hex digits of minor in the low
  uint8_t ladVersion = 0;  // 0 = V2.0, 1 = V3.0, 2 = V3.0 second form, 3 = V4.0
  bool isMC = false;
  bool strictOS = false;
  bool portOption = false;
  bool compactLayout = false;
  bool newCoding = false;
  bool bit3Coding = false;
  bool needsMC = false;
};

// Zero at load; set by SetLadSysPara and the exports that take a model.
extern EngineParams gEngineParams;

// The OS version from which the code layouts of several instructions changed.
inline constexpr uint16_t kOs400 = 0x400;
inline bool OsFrom400() { return gEngineParams.osVersion >= kOs400; }

// Sets the parameters from a model code, OS word and flag byte and re-patches
// the instruction tables for the resulting OS version.
void ApplySystemParams(int32_t rorLength, uint8_t model, uint16_t os, uint8_t flags);

}  // namespace quillcore
