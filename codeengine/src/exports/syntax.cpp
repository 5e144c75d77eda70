// Whole-program check exports: syntax, step ladder, used registers, version and online-edit checks.
#include <cstring>

#include "check/Findings.h"
#include "exports/stubs.h"
#include "frame/CopyIn.h"
#include "frame/EngineParams.h"
#include "frame/Workspace.h"
#include "image/ImageHeader.h"
#include "messages/MessageLists.h"
#include "quillcore/Quillcore18.h"
#include "steps/StepCheck.h"
#include "syntax/LabelVectors.h"
#include "syntax/Prescan.h"
#include "syntax/ProgramCheck.h"
#include "syntax/RunEdit.h"
#include "usemap/UseMaps.h"

using namespace quillcore;

namespace {

// Size of a full correction table. GetLadSyntaxDta clears this many bytes, so the caller's data
// buffer must hold them all.
constexpr int kCorrectionBytes = kMaxCorrections * int(sizeof(ImageCorrection));

// Loads the image (the reference image too when both), resets the check state and takes
// the caller's limits (only the error limit when warnings is null).
void BeginCheck(Workspace& ws, const uint16_t* image, int32_t words, bool both, const int32_t* errors,
                const int32_t* warnings) {
  // Without both, the reference image keeps what an earlier call loaded.
  if (both)
    LoadBothImages(ws, image, words);
  else
    LoadImage(ws.image, image, words);
  ResetCheckState(ws.check);
  // The limits are set after the reset so that it cannot undo them. A null pointer is passed on as
  // a limit of 0.
  ws.check.errorLimit = LimitFromCaller(errors ? *errors : 0);
  ws.check.warningLimit = LimitFromCaller(warnings ? *warnings : 0);
}

// Hands out the report and the counts.
void EndCheck(const Workspace& ws, int32_t* errors, int32_t* warnings, int32_t* codes, int32_t* cells,
              char* texts) {
  CopyReport(ws.check, codes, cells, texts, FindingMessage);
  // The same pointers brought the limits in, so BeginCheck must have read them before the counts
  // overwrite them here.
  if (errors) *errors = ws.check.errors;
  if (warnings) *warnings = ws.check.warnings;
}

}  // namespace

extern "C" {

bool GetLadIsMAMBType(const uint16_t* image, int32_t words) {
  Workspace& ws = EngineWorkspace();
  LoadImage(ws.image, image, words);
  ResetCheckState(ws.check);
  // An image whose header is refused answers true without being scanned.
  if (CheckImageHeader(ws) != 0) return true;
  FlowList flow;
  Prescan(ws, flow);
  // The flow list is dropped; the answer is read from the global engine parameters after the scan.
  return gEngineParams.needsMC;
}

uint8_t GetSTPSyntax(const uint16_t* image, int32_t words) {
  Workspace& ws = EngineWorkspace();
  LoadImage(ws.image, image, words);
  ResetCheckState(ws.check);
  if (CheckImageHeader(ws) != 0) return 0;
  // The step check runs here without the program check before it, so the passed state is set by
  // hand after the reset.
  ws.check.passed = true;
  return RunStepCheck(ws);
}

bool GetLadSyntax(uint16_t* image, int32_t words, int32_t* errors, int32_t* warnings, int32_t* codes,
                  int32_t* cells, char* texts, int32_t omitMask) {
  Workspace& ws = EngineWorkspace();
  BeginCheck(ws, image, words, true, errors, warnings);
  // This must follow BeginCheck, whose reset covers the check state that holds the mask.
  ws.check.omitMask = uint32_t(omitMask);
  const bool passed = RunProgramCheck(ws);
  EndCheck(ws, errors, warnings, codes, cells, texts);
  // The image goes back whether or not the check passed, so changes made to it reach the caller
  // along with the findings.
  WriteImageBack(ws.image, image, words);
  return passed;
}

// The caller's image is not written here. Corrections are handed out as a sorted table instead,
// and the reference image is not reloaded.
bool GetLadSyntaxDta(const uint16_t* image, int32_t words, int32_t* errors, int32_t* warnings, int32_t* codes,
                     int32_t* cells, char* texts, int32_t* dataCount, uint8_t* data) {
  Workspace& ws = EngineWorkspace();
  BeginCheck(ws, image, words, false, errors, warnings);
  const bool passed = RunProgramCheck(ws);
  EndCheck(ws, errors, warnings, codes, cells, texts);
  const int n = ws.check.correctionCount;
  // The count is given even when it is 0, but data is then left untouched.
  if (dataCount) *dataCount = n;
  if (n > 0 && data) {
    // Clearing the whole table first leaves the entries after the last correction zero.
    std::memset(data, 0, kCorrectionBytes);
    CopySortedCorrections(ws.check, data, kMaxCorrections);
  }
  return passed;
}

bool MovCodeForSyntax(const uint16_t* code, int32_t words) {
  // The export's own buffers: an image and results nobody reads.
  static uint16_t image[kImageWords];
  // Static because the buffers are large, the image alone being 64 KB. All calls share them, so
  // two calls must not overlap.
  static int32_t codes[kMaxFindings];
  static int32_t cells[kMaxFindings];
  static char texts[kMaxFindings * kFindingTextBytes];
  static uint8_t data[kCorrectionBytes];
  static uint8_t used[kUseCopyBytes];
  static uint8_t used2[kUseCopyBytes];
  if (!MovCodeToLadBuf(code, words, reinterpret_cast<uint8_t*>(image), kImageBytes)) return false;
  int32_t errors = kMaxFindings, warnings = kMaxFindings, count = 0;
  // This result is dropped, but the call writes its image back, so the next check starts from the
  // image as this one left it.
  GetLadSyntax(image, kImageWords, &errors, &warnings, codes, cells, texts, 0);
  // The first check replaced the limits with its counts, so both must be set again before the
  // second.
  errors = kMaxFindings;
  warnings = kMaxFindings;
  const bool passed =
      GetLadSyntaxDta(image, kImageWords, &errors, &warnings, codes, cells, texts, &count, data);
  std::memset(used, 0, sizeof used);
  std::memset(used2, 0, sizeof used2);
  // The same image then goes through the register maps; the result returned is still that of the
  // second syntax check.
  GetUsedChk(image, kImageWords, used, used2);
  return passed;
}

// The header is not checked and the result is always true. Each buffer given must hold
// kUseCopyBytes bytes; a null one is skipped.
bool GetUsedChk(const uint16_t* image, int32_t words, uint8_t* used, uint8_t* used2) {
  Workspace& ws = EngineWorkspace();
  LoadImage(ws.image, image, words);
  ResetCheckState(ws.check);
  BuildUseMaps(ws);
  if (used != nullptr) std::memcpy(used, ws.useMaps.first, kUseCopyBytes);
  if (used2 != nullptr) std::memcpy(used2, ws.useMaps.second, kUseCopyBytes);
  return true;
}

bool GetLBLVectAddrChk(uint16_t* image, int32_t words) {
  Workspace& ws = EngineWorkspace();
  LoadBothImages(ws, image, words);
  ResetCheckState(ws.check);
  // A refused header also returns true, but with the caller's image unwritten, so true alone does
  // not prove a repair.
  if (CheckImageHeader(ws) != 0) return true;
  const VectorRepair r = CheckLabelVectors(ws);
  const bool changed = r.interruptVectors || r.labelVectors;
  // Either kind of repair is enough to write the whole image back; otherwise the caller's buffer
  // stays as it was.
  if (changed) WriteImageBack(ws.image, image, words);
  return changed;
}

bool TranLadderVer(const uint16_t* image, int32_t words, uint32_t target, int32_t* errors, int32_t* codes,
                   int32_t* cells, char* texts) {
  Workspace& ws = EngineWorkspace();
  BeginCheck(ws, image, words, true, errors, nullptr);
  // Only the low 16 bits of target count: 0x10400 is checked as 0x0400. The export returns true
  // whatever is found, so callers must look at the error count.
  RunVersionCheck(ws, uint16_t(target));
  EndCheck(ws, errors, nullptr, codes, cells, texts);
  return true;
}

bool TranLadderVerEx(const uint16_t* image, int32_t words, uint8_t model, uint16_t os, uint8_t flags,
                     int32_t* errors, int32_t* codes, int32_t* cells, char* texts) {
  ApplySystemParams(gEngineParams.rorLength, model, os, flags);
  // The target is read after the parameters are applied, because an os of 0 takes the model's
  // version: low nibble 3 gives 0x300.
  return TranLadderVer(image, words, gEngineParams.osVersion, errors, codes, cells, texts);
}

int32_t GetRunEditSyntax(uint8_t option, const uint16_t* image, int32_t words, uint8_t* block, int32_t length,
                         int16_t a, int16_t b, const NetNodeRow* rows, int32_t rowCount, int32_t c, int32_t d,
                         char* message) {
  Workspace& ws = EngineWorkspace();
  LoadBothImages(ws, image, words);
  // LoadRows clamps the row count itself, so the raw value can be passed.
  LoadRows(ws.rows, rows, rowCount);
  ResetCheckState(ws.check);
  const BoxEdit edit{option != 0, block, length, uint16_t(a), uint16_t(b), c, d};
  // -1 stands for no reason. Any value from 0 up, 0 included, selects a message text below.
  int reason = -1;
  const int32_t result = RunEditBoxCheck(ws, edit, &reason);
  if (reason >= 0)
    CopyRunEditText(reason, message);
  else
    EmptyText(message);
  return result;
}

bool GetRunEditCdSyntax(uint8_t strict, uint16_t* image, int32_t words, char* message) {
  Workspace& ws = EngineWorkspace();
  // Emptied first, so the caller has a valid string even if the check writes no message.
  EmptyText(message);
  LoadBothImages(ws, image, words);
  ResetCheckState(ws.check);
  const bool allowed = RunEditProgramCheck(ws, strict != 0, message);
  // The image is written back for a refused edit as well as for an allowed one.
  WriteImageBack(ws.image, image, words);
  return allowed;
}

}  // extern "C"
