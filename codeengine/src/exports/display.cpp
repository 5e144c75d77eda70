// Display exports: operand display texts and panel hints.
// Not built yet: each refuses with an empty text.
#include "exports/stubs.h"
#include "frame/EngineParams.h"
#include "quillcore/Quillcore18.h"

using namespace quillcore;

extern "C" {

bool GetPanoHintMsg(uint8_t, uint8_t, uint8_t, int32_t, uint8_t, char* out) {
  EmptyText(out);
  return false;
}
bool GetPanoHintMsgEx(uint8_t isFunction, uint8_t isSpecial, uint8_t isD32, int32_t code, uint8_t paramIndex,
                      char* out, uint8_t model, uint16_t os, uint8_t flags) {
  ApplySystemParams(gEngineParams.rorLength, model, os, flags);
  return GetPanoHintMsg(isFunction, isSpecial, isD32, code, paramIndex, out);
}
bool GetParaStrToDisp(const NetNodeRow*, int32_t, int32_t, uint8_t, char* out) {
  EmptyText(out);
  return false;
}
bool GetParaStrToDispAR(const NetNodeRow*, int32_t, int32_t, uint8_t, char* out, int32_t* attribute) {
  EmptyText(out);
  Zero(attribute);
  return false;
}

}  // extern "C"
