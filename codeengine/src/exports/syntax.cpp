// Whole-program check exports: syntax, step ladder, used registers, version and online-edit checks.
// Those not built yet pass no check, report no findings and correct nothing.
#include <cstring>

#include "exports/stubs.h"
#include "frame/CopyIn.h"
#include "frame/EngineParams.h"
#include "frame/Workspace.h"
#include "usemap/UseMaps.h"
#include "quillcore/Quillcore18.h"

using namespace quillcore;

extern "C" {

bool GetLadIsMAMBType(const uint16_t*, int32_t) { return false; }
uint8_t GetSTPSyntax(const uint16_t*, int32_t) { return 0; }
bool GetLadSyntax(uint16_t*, int32_t, int32_t* errors, int32_t* warnings, int32_t* codes, int32_t*, char* texts,
                  int32_t) {
  NoFindings(errors, warnings, codes, texts);
  return false;
}
bool GetLadSyntaxDta(const uint16_t*, int32_t, int32_t* errors, int32_t* warnings, int32_t* codes, int32_t*,
                     char* texts, int32_t* dataCount, uint8_t*) {
  NoFindings(errors, warnings, codes, texts);
  Zero(dataCount);
  return false;
}
bool MovCodeForSyntax(const uint16_t*, int32_t) { return false; }
bool GetUsedChk(const uint16_t* image, int32_t words, uint8_t* used, uint8_t* used2) {
  Workspace& ws = EngineWorkspace();
  LoadImage(ws.image, image, words);
  ResetCheckState(ws.check);
  BuildUseMaps(ws);
  if (used != nullptr) std::memcpy(used, ws.useMaps.first, kUseCopyBytes);
  if (used2 != nullptr) std::memcpy(used2, ws.useMaps.second, kUseCopyBytes);
  return true;
}
bool GetLBLVectAddrChk(uint16_t*, int32_t) { return false; }
bool TranLadderVer(const uint16_t*, int32_t, uint32_t, int32_t* errors, int32_t* codes, int32_t*, char* texts) {
  NoFindings(errors, nullptr, codes, texts);
  return false;
}
bool TranLadderVerEx(const uint16_t* image, int32_t words, uint8_t model, uint16_t os, uint8_t flags,
                     int32_t* errors, int32_t* codes, int32_t* cells, char* texts) {
  ApplySystemParams(gEngineParams.rorLength, model, os, flags);
  return TranLadderVer(image, words, gEngineParams.osVersion, errors, codes, cells, texts);
}
int32_t GetRunEditSyntax(uint8_t, const uint16_t*, int32_t, uint8_t*, int32_t, int16_t, int16_t, const NetNodeRow*,
                         int32_t, int32_t, int32_t, char* message) {
  EmptyText(message);
  return 0;
}
bool GetRunEditCdSyntax(uint8_t, uint16_t*, int32_t, char* message) {
  EmptyText(message);
  return false;
}

}  // extern "C"
