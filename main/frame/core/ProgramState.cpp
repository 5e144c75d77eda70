#include "frame/core/ProgramState.h"

#include <initializer_list>

#include "model/ImageLayout.h"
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

bool IsEnteredChar(uint8_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); }

// Whether an entry of the password dialog (letters and digits, upper case,
// at most eight) can match the field: with its salt taken off it reads as
// such a text laid out as this program lays it out, blanks first, then the
// characters. A field set otherwise (another scrambling, damage) opens to
// no entry.
bool PasswordCheckable(const TPLCMem& m, uint16_t field) {
  uint16_t saltAt = 0;
  if (!m.GetSaltOffset(field, saltAt)) return false;
  uint8_t salt[8] = {};
  const uint16_t word = m.Word(saltAt);
  TPLCMem::ApplySalt(uint8_t(word & 0xFF), uint8_t(word >> 8), salt);
  const auto plain = [&](int i) { return uint8_t(m.Image[field + i] - salt[i]); };
  int i = 0;
  while (i < 8 && plain(i) == ' ') ++i;
  if (i == 8) return false;
  for (; i < 8; ++i)
    if (!IsEnteredChar(plain(i))) return false;
  return true;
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
  // A password the gates can ask for is asked there; one no entry can open
  // needs another version of the tool.
  namespace sys = image_layout::sys;
  if (in.mainPasswordLocked && !PasswordCheckable(m, sys::kPassword1))
    return Refuse(kMainPasswordInFile, kDataPasswordCaption, MB_OK | MB_ICONSTOP, true);
  if (in.dataPasswordLocked && !PasswordCheckable(m, sys::kDataPassword))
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
