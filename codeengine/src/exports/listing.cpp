// Listing exports: mnemonics, labels, breakpoints, MPARA counts and cross reference.
#include "quillcore/Quillcore18.h"

extern "C" {

int32_t GetNetNMneLen(const uint16_t*, int32_t) { return 0; }
int32_t GetNetNMne(const uint16_t*, int32_t, int32_t, char*) { return 0; }
bool GetNetNdLabStr(const NetNodeRow*, int32_t, char*) { return false; }
bool GetNetMcLabStr(const uint16_t*, int32_t, char*) { return false; }
bool GetNetNdCJLabStr(const NetNodeRow*, int32_t, char*, int16_t*) { return false; }
bool GetNetMcCJLabStr(const uint16_t*, int32_t, char*, int16_t*) { return false; }
int32_t GetBreakCnt(const uint16_t*, int16_t) { return 0; }
int32_t GetBreakAddress(const uint16_t*, int16_t, int16_t*) { return 0; }
int32_t GetMPARACntPSONo(const uint16_t*, int16_t, int16_t*) { return 0; }
uint8_t GetCrossRefViewT(const uint16_t*, int32_t, uint8_t, int32_t, int32_t, const UnitList*,
                         const UnitList*, char*, int32_t*) {
  return 0;
}

}  // extern "C"
