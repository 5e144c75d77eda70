#pragma once
#include <array>
#include <cstdint>

namespace simvane {

// 1 for each function code the simulator reports as implemented.
extern const std::array<uint8_t, 256> kFunctionFlags;

}  // namespace simvane
