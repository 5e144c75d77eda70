// MC conversion exports: V3.0 to V4.0 and the position map of an online edit.
// Not built yet: each refuses and leaves its outputs empty.
#include "exports/stubs.h"
#include "quillcore/Quillcore18.h"

using namespace quillcore;

extern "C" {

bool ChkMCV30ToV40Del(const uint16_t*, int32_t, int32_t* errors, int32_t* warnings, int32_t* codes, int32_t*,
                      char* texts) {
  NoFindings(errors, warnings, codes, texts);
  return true;
}
bool ChgMCV30ToV40(uint16_t*, int32_t, int32_t) { return false; }
bool ChgMCV30ToV40Net(uint16_t*, int32_t, int32_t* newWords, NetNodeRow*, int32_t* rowCount) {
  Zero(newWords);
  Zero(rowCount);
  return false;
}
uint8_t GetMCNodePosMov(const uint16_t*, int32_t, const uint16_t*, int32_t, uint8_t, int32_t, int32_t, uint8_t*,
                        uint16_t*) {
  return 0;
}

}  // extern "C"
