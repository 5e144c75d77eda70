// Moving a project between the layout families of its image: the limits of
// the two newest families, checked before anything in the image changes,
// and the move of the system block itself.
#include "frame/TQuillon.h"
#include "frame/core/FamilyLimits.h"
#include "model/TTvPLC.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBox.h"

namespace {

constexpr uint16_t kFamily500 = 0x500, kFamily550 = 0x550;
constexpr int kProjectInfoCaption = 4492;  // "项目信息"

family_limits::Usage UsageOf(const TPLCMem& image) {
  family_limits::Usage u;
  u.programWords = image.GetProgramUsed();
  u.vectorBytes = int(image.GetVectorEnd()) - int(image.GetVectorHead());
  u.docWords = image.GetDocUsed();
  u.rorWords = image.GetRORSize();
  return u;
}

}  // namespace

bool TQuillon::FitsLayoutFamily(uint16_t targetOS, bool withROR) {
  const auto exceeded = family_limits::FirstExceeded(targetOS, UsageOf(*PLC->ProjectMem), withROR);
  if (!exceeded) return true;
  MsgBoxStr(Format(LoadStr(exceeded->messageId).c_str(), exceeded->shown), kProjectInfoCaption,
            MB_OK | MB_ICONSTOP);
  return false;
}

bool TQuillon::ConvertLayoutFamily(uint16_t targetOS, uint16_t family) {
  if (!FitsLayoutFamily(targetOS, true)) return false;
  TPLCMem& image = *PLC->ProjectMem;
  if (targetOS < kFamily500 && family < kFamily500) return true;
  if (targetOS >= kFamily550) {
    if (family < kFamily550) image.ConvertToLayout550();
  } else if (targetOS >= kFamily500) {
    if (family >= kFamily550 || family < kFamily500) image.ConvertToLayout500();
  } else {
    image.ConvertToLayout400();
  }
  return true;
}
