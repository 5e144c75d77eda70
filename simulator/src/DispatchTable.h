#pragma once
// The 256-entry dispatch table of function codes.

#include <array>
#include <cstdint>

#include "Handlers.h"

namespace simvane {

struct DispatchEntry {
  Handler handler;
  uint8_t length;  // bytes of the whole instruction with its head; 0 = the handler sets VarLength
};

extern const std::array<DispatchEntry, 256> kDispatch;

}  // namespace simvane
