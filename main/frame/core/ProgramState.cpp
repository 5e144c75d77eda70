#include "frame/core/ProgramState.h"

#include <initializer_list>

#include "model/TPLCMem.h"
#include "tvutil/MsgBox.h"

namespace {

constexpr int kMainPasswordInFile = 4489;  // "档案中存有主程序密码,请更新Quillon版本"
constexpr int kDataPasswordInFile = 4490;  // "档案中存有资料密码,请更新Quillon版本"
constexpr int kDataPasswordCaption = 4059;
constexpr int kStateChanged = 1095;  // "程序状态设定有更改,请更新Quillon版本"
constexpr int kOpenProgramCaption = 1024;
constexpr int kDownloadUnfinished = 1227;
constexpr int kBlockUnfinished = 1226;
constexpr int kEditCaption = 4249;

// Header bytes 8-18 are reserved (0xFF); byte 19 holds the state marks.
constexpr uint32_t kReservedFirst = 8, kReservedEnd = 19;
constexpr uint32_t kStateMarks = 19;
constexpr uint8_t kMarksUsed = 0x40;      // the byte carries state marks at all
constexpr uint8_t kBlockComplete = 0x80;  // no program-block import is left unfinished

// Byte 19 passes when its bits hold one of the patterns.
bool HasPattern(uint8_t b, std::initializer_list<uint8_t> patterns) {
  for (uint8_t p : patterns)
    if ((b & p) == p) return true;
  return false;
}

ProgramStateVerdict Refuse(int textId, int captionId, int flags, bool autoSave) {
  ProgramStateVerdict v;
  v.refused = true;
  v.textId = textId;
  v.captionId = captionId;
  v.flags = flags;
  v.autoSave = autoSave;
  return v;
}

}  // namespace

ProgramStateVerdict CheckProgramStateOf(const TPLCMem& m, const ProgramStateInput& in) {
  if (!m.IsNewLayout()) return {};
  if (in.mainPasswordLocked)
    return Refuse(kMainPasswordInFile, kDataPasswordCaption, MB_OK | MB_ICONSTOP, true);
  if (in.dataPasswordLocked)
    return Refuse(kDataPasswordInFile, kDataPasswordCaption, MB_OK | MB_ICONSTOP, true);

  const ProgramStateVerdict changed = Refuse(kStateChanged, kOpenProgramCaption, MB_OK | MB_ICONSTOP, true);
  for (uint32_t i = kReservedFirst; i < kReservedEnd; ++i)
    if (m.Image[i] != 0xFF) return changed;

  const uint8_t b = m.Image[kStateMarks];
  if (b == 0xFF) return {};
  if (!(b & kMarksUsed)) return Refuse(kDownloadUnfinished, kEditCaption, MB_OK | MB_ICONINFORMATION, false);
  if (b & kBlockComplete) return HasPattern(b, {0xF8, 0xE0, 0xD0}) ? ProgramStateVerdict{} : changed;
  if (!in.blockImporting) {
    ProgramStateVerdict v = Refuse(kBlockUnfinished, kEditCaption, MB_OK | MB_ICONINFORMATION, false);
    v.blockPending = true;
    return v;
  }
  return HasPattern(b, {0x78, 0x60, 0x50}) ? ProgramStateVerdict{} : changed;
}
