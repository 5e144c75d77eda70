/*
 * Builds the text that presents a PLC ID, in a short or a long form chosen by the CPU type code.
 */
#include "frame/core/PlcIdRequest.h"

AnsiString PlcIdRequest(uint16_t cpuType, uint16_t accessWord, bool oldValue, const PasswordBytes& value) {
  // For CPU type 1024, access word 0x1234 and the old value, the complement 0xEDCB gives
  // "25EDCB8".
  AnsiString body = cpuType < kLongPlcIdCpu
                        ? AnsiString(oldValue ? "242" : "240")
                        : Format("25%04X%c", unsigned(uint16_t(~accessWord)), oldValue ? '8' : '0');
  // The explicit length keeps 0x00 fill bytes, which would end a C string.
  body.append(reinterpret_cast<const char*>(value.data()), size_t(PlcIdLength(cpuType)));
  return body;
}

int PlcIdLength(uint16_t cpuType) { return cpuType < kLongPlcIdCpu ? 6 : 8; }

uint8_t PlcIdFill(uint16_t cpuType) { return cpuType < kLongPlcIdCpu ? 0x00 : 0xFF; }
