#pragma once
// The dispatch rows of the function codes: one row per code byte.

#include <array>
#include <cstdint>

#include "Handlers.h"

namespace simvane {

struct DispatchRow {
  const char* mnemonic;  // the instruction's name; "" where the code names no instruction
  Handler handler;
  uint8_t length;       // bytes of the whole instruction with its head; 0 = the handler sets VarLength
  uint8_t implemented;  // 1 = reported to the host as implemented (SimFunctionFlags)
};

extern const std::array<DispatchRow, 256> kDispatch;

// SimFunctionFlags: the implemented column of the rows as one byte per code.
extern const std::array<uint8_t, 256> kFunctionFlags;

}  // namespace simvane
