// Listing exports: mnemonics, labels, breakpoints, MPARA counts and cross reference.
// Not built yet: each answers "nothing" and leaves its texts empty.
#include "exports/stubs.h"
#include "quillcore/Quillcore18.h"

using namespace quillcore;

extern "C" {

int32_t GetNetNMneLen(const uint16_t*, int32_t) { return 0; }
int32_t GetNetNMne(const uint16_t*, int32_t, int32_t, char* out) {
  EmptyText(out);
  return 0;
}
bool GetNetNdLabStr(const NetNodeRow*, int32_t, char* label) {
  EmptyText(label);
  return false;
}
bool GetNetMcLabStr(const uint16_t*, int32_t, char* label) {
  EmptyText(label);
  return false;
}
bool GetNetNdCJLabStr(const NetNodeRow*, int32_t, char* label, int16_t*) {
  EmptyText(label);
  return false;
}
bool GetNetMcCJLabStr(const uint16_t*, int32_t, char* label, int16_t*) {
  EmptyText(label);
  return false;
}
int32_t GetBreakCnt(const uint16_t*, int16_t) { return 0; }
int32_t GetBreakAddress(const uint16_t*, int16_t, int16_t*) { return 0; }
int32_t GetMPARACntPSONo(const uint16_t*, int16_t, int16_t* counts) {
  if (counts != nullptr)
    for (int i = 0; i < 4; ++i) counts[i] = 0;
  return 0;
}
uint8_t GetCrossRefViewT(const uint16_t*, int32_t, uint8_t, int32_t, int32_t, const UnitList*, const UnitList*,
                         char*, int32_t*) {
  return 0;
}

}  // extern "C"
