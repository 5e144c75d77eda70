#pragma once
// The request bodies that present a PLC ID to the controller: the old value
// to unlock it, then the new one (an empty new value switches it off).
#include <cstdint>

#include "editor/core/dialogs/PasswordField.h"
#include "platform/AnsiString.h"

// The first CPU type code whose controllers take 8-character PLC IDs.
inline constexpr uint16_t kLongPlcIdCpu = 1024;

// Below kLongPlcIdCpu: "242" (old) or "240" (new) and the value's first 6
// bytes; from it "25", the access word's complement as 4 hex digits, '8'
// (old) or '0' (new) and the 8 bytes.
AnsiString PlcIdRequest(uint16_t cpuType, uint16_t accessWord, bool oldValue, const PasswordBytes& value);

// The length and the empty-value byte of a PLC ID for the CPU type code.
int PlcIdLength(uint16_t cpuType);
uint8_t PlcIdFill(uint16_t cpuType);
