// Whole-program check exports: syntax, step ladder, used registers, version and online-edit checks.
#include "quillcore/Quillcore18.h"

extern "C" {

bool GetLadIsMAMBType(const uint16_t*, int32_t) { return true; }
uint8_t GetSTPSyntax(const uint16_t*, int32_t) { return 0; }
bool GetLadSyntax(uint16_t*, int32_t, int32_t*, int32_t*, int32_t*, int32_t*, char*, int32_t) {
  return false;
}
bool GetLadSyntaxDta(const uint16_t*, int32_t, int32_t*, int32_t*, int32_t*, int32_t*, char*,
                     int32_t*, uint8_t*) {
  return false;
}
bool MovCodeForSyntax(const uint16_t*, int32_t) { return false; }
bool GetUsedChk(const uint16_t*, int32_t, uint8_t*, uint8_t*) { return false; }
bool GetLBLVectAddrChk(uint16_t*, int32_t) { return true; }
bool TranLadderVer(const uint16_t*, int32_t, uint32_t, int32_t*, int32_t*, int32_t*, char*) {
  return false;
}
bool TranLadderVerEx(const uint16_t*, int32_t, uint8_t, uint16_t, uint8_t, int32_t*, int32_t*,
                     int32_t*, char*) {
  return false;
}
int32_t GetRunEditSyntax(uint8_t, const uint16_t*, int32_t, uint8_t*, int32_t, int16_t, int16_t,
                         const NetNodeRow*, int32_t, int32_t, int32_t, char*) {
  return 1;
}
bool GetRunEditCdSyntax(uint8_t, uint16_t*, int32_t, char*) { return false; }

}  // extern "C"
