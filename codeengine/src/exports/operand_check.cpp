// Operand check exports: contact, coil and function operand texts.
#include "quillcore/Quillcore18.h"

namespace {
constexpr int32_t kRejected = 600;
}

extern "C" {

bool CheckNodePara(const char*, int32_t) { return true; }
int32_t CheckNodeParaCR(const char*, int32_t) { return kRejected; }
bool CheckFunPara(const char*, uint8_t, uint8_t, int32_t, uint8_t, int32_t) { return true; }
int32_t CheckFunParaCR(const char*, uint8_t, uint8_t, int32_t, uint8_t, int32_t, int32_t) {
  return kRejected;
}
bool CheckNodeParaEx(const char*, int32_t, uint8_t, uint16_t, uint8_t) { return true; }
int32_t CheckNodeParaCREx(const char*, int32_t, int32_t, uint8_t, uint16_t, uint8_t) {
  return kRejected;
}
bool CheckFunParaEx(const char*, uint8_t, uint8_t, int32_t, uint8_t, int32_t, uint8_t, uint16_t,
                    uint8_t) {
  return true;
}
int32_t CheckFunParaCREx(const char*, uint8_t, uint8_t, int32_t, uint8_t, int32_t, int32_t,
                         uint8_t, uint16_t, uint8_t) {
  return kRejected;
}

}  // extern "C"
