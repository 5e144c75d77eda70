// Image exports: header, image building and version conversion.
#include "quillcore/Quillcore18.h"

#include <cstring>

#include "operand/OperandText.h"

using namespace quillcore;

extern "C" {

int32_t GetLadHeadSyntax(const uint16_t*, int32_t) { return 1; }
bool SetPLCCode(const uint16_t*, int32_t) { return true; }
bool MovCodeToLadBuf(const uint16_t*, int32_t, uint8_t*, int32_t) { return false; }
bool CorrectLadCode(uint8_t, uint16_t, uint8_t, uint16_t*, int32_t) { return true; }
bool ChkFunPaC32Bits(const char* text) {
  return text && IsC32CounterText(std::string_view(text, strnlen(text, 256)), CurrentOperandEnv());
}
uint16_t GetLadVer(const uint16_t*, int32_t) { return 0; }
bool ChgLadV30ToV20(uint16_t*, int32_t) { return false; }
bool ChgLadV20ToV30(uint16_t*, int32_t) { return false; }

}  // extern "C"
