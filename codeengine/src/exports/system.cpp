// System parameter and instruction-table query exports.
#include "frame/EngineParams.h"
#include "quillcore/Quillcore18.h"
#include "tables/OperandOrder.h"
#include "tables/Tables.h"

extern "C" {

void SetLadSysPara(int32_t rorLength, uint8_t model, uint16_t os, uint8_t flags) {
  quillcore::ApplySystemParams(rorLength, model, os, flags);
}

int32_t GetFunPaLen(uint8_t isFunction, uint8_t isSpecial, uint8_t isD32, int32_t code, uint8_t paramIndex,
                    uint8_t mode) {
  // paramIndex is the operand's position in the box; the tables take its code position.
  const int at = quillcore::CodePosition(isSpecial != 0, code, paramIndex);
  return quillcore::GetFunPaLen(isFunction != 0, isSpecial != 0, isD32 != 0, code, at, mode);
}

uint8_t ChkFunPaFloatMsg(uint8_t isFunction, uint8_t isSpecial, uint8_t, int32_t code, uint8_t paramIndex) {
  if (isFunction == 0) return 0;
  const int at = quillcore::CodePosition(isSpecial != 0, code, paramIndex);
  return quillcore::IsFloatOperand(isSpecial != 0, code, at) ? 1 : 0;
}

}  // extern "C"
