// MC conversion exports: V3.0 to V4.0 and the position map of an online edit.
#include "check/Findings.h"
#include "convert/ConvertV40.h"
#include "convert/NodePosMap.h"
#include "exports/stubs.h"
#include "frame/CopyIn.h"
#include "frame/Workspace.h"
#include "image/ImageHeader.h"
#include "messages/MessageLists.h"
#include "quillcore/Quillcore18.h"
#include "tables/Patching.h"

using namespace quillcore;

extern "C" {

// The version conversions work on a copy in the engine workspace and write it back to the caller
// only after the conversion has succeeded, so a refused one leaves the caller's buffers as they
// were. The check for dropped instructions reads the image and reports through optional counters
// and the report arrays. The position map hands both images of an online edit straight to
// MapEditedNodes.
bool ChkMCV30ToV40Del(const uint16_t* image, int32_t words, int32_t* errors, int32_t* warnings,
                      int32_t* codes, int32_t* cells, char* texts) {
  Workspace& ws = EngineWorkspace();
  ResetCheckState(ws.check);
  LoadImage(ws.image, image, words);
  const bool found = FindDroppedInstructions(ws);
  CopyReport(ws.check, codes, cells, texts, FindingMessage);
  if (errors) *errors = ws.check.errors;
  if (warnings) *warnings = ws.check.warnings;
  return found;
}

// A true result covers two cases: the image was converted and written back, or its header failed
// the check and nothing was written. False means the conversion itself did not go through.
bool ChgMCV30ToV40(uint16_t* image, int32_t words, int32_t) {
  Workspace& ws = EngineWorkspace();
  LoadBothImages(ws, image, words);
  ResetCheckState(ws.check);
  if (CheckImageHeader(ws) != 0) return true;
  if (ConvertImageToV40(ws) != Conversion::Converted) return false;
  WriteImageBack(ws.image, image, words);
  return true;
}

bool ChgMCV30ToV40Net(uint16_t* code, int32_t words, int32_t* newWords, NetNodeRow* rows, int32_t* rowCount) {
  Workspace& ws = EngineWorkspace();
  Zero(newWords);
  Zero(rowCount);
  SelectCodeVariant();
  LoadImage(ws.image, code, words);
  int32_t grown = 0, made = 0;
  const Conversion c = ConvertNetworkToV40(ws, ClampWords(words), &grown, &made);
  if (c != Conversion::Converted) {
    // Both counts were zeroed on entry, so a failure reports 0. Only a refusal puts
    // kNetworkRefused into newWords, which lets the caller tell it from the other failures.
    if (c == Conversion::Refused && newWords) *newWords = kNetworkRefused;
    return false;
  }
  // The new length is written, not the length passed in, so code must have room for grown words.
  WriteImageBack(ws.image, code, grown);
  WriteRowsBack(ws.rows, rows, made);
  if (newWords) *newWords = grown;
  if (rowCount) *rowCount = made;
  return true;
}

uint8_t GetMCNodePosMov(const uint16_t* oldImage, int32_t oldWords, const uint16_t* newImage,
                        int32_t newWords, uint8_t editKind, int32_t row, int32_t column, uint8_t* marks,
                        uint16_t* map) {
  const EditedCode edit{oldImage, oldWords, newImage, newWords, editKind, row, column};
  return MapEditedNodes(EngineWorkspace(), edit, marks, map);
}

}  // extern "C"
