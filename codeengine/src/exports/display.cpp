// Display exports: operand display texts and panel hints.
#include "quillcore/Quillcore18.h"

extern "C" {

bool GetPanoHintMsg(uint8_t, uint8_t, uint8_t, int32_t, uint8_t, char*) { return false; }
bool GetPanoHintMsgEx(uint8_t, uint8_t, uint8_t, int32_t, uint8_t, char*, uint8_t, uint16_t,
                      uint8_t) {
  return false;
}
bool GetParaStrToDisp(const NetNodeRow*, int32_t, int32_t, uint8_t, char*) { return false; }
bool GetParaStrToDispAR(const NetNodeRow*, int32_t, int32_t, uint8_t, char*, int32_t*) {
  return false;
}

}  // extern "C"
