// System parameter and instruction-table query exports.
#include "frame/EngineParams.h"
#include "quillcore/Quillcore18.h"

extern "C" {

void SetLadSysPara(int32_t rorLength, uint8_t model, uint16_t os, uint8_t flags) {
  quillcore::ApplySystemParams(rorLength, model, os, flags);
}

int32_t GetFunPaLen(uint8_t, uint8_t, uint8_t, int32_t, uint8_t, uint8_t) { return 0; }

uint8_t ChkFunPaFloatMsg(uint8_t, uint8_t, uint8_t, int32_t, uint8_t) { return 0; }

}  // extern "C"
