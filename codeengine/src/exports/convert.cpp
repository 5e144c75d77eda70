// MC conversion exports: V3.0 to V4.0 and the position map of an online edit.
#include "quillcore/Quillcore18.h"

extern "C" {

bool ChkMCV30ToV40Del(const uint16_t*, int32_t, int32_t*, int32_t*, int32_t*, int32_t*, char*) {
  return false;
}
bool ChgMCV30ToV40(uint16_t*, int32_t, int32_t) { return false; }
bool ChgMCV30ToV40Net(uint16_t*, int32_t, int32_t*, NetNodeRow*, int32_t*) { return false; }
uint8_t GetMCNodePosMov(const uint16_t*, int32_t, const uint16_t*, int32_t, uint8_t, int32_t,
                        int32_t, uint8_t*, uint16_t*) {
  return 0;
}

}  // extern "C"
