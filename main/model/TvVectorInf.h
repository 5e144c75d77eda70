#pragma once
// One label, system vector or unnamed vector slot of the program.
#include <cstdint>

#include "platform/AnsiString.h"

struct TvVectorInf {
  AnsiString Name;  // empty for an unnamed slot
  int32_t UseCount = 0;
  uint16_t Slot = 0;   // image offset of the 2-byte slot
  uint16_t Value = 0;  // image offset of the target network; 0 = used, not defined
};
