// Info records of the program code ("FILENAME:", "FILEVER:") and the usage texts.
//
// An info record is the code of a text network: F0 7F, a word count n, 2D, then
// 2n bytes of text; its offsets are counted from ProgramStart. Reads stay inside
// the record and the image.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "model/ImageLayout.h"
#include "model/TPLCMem.h"

using namespace image_layout;

namespace {

constexpr std::string_view kFileName = "FILENAME:";
constexpr std::string_view kFileVer = "FILEVER:";
constexpr std::string_view kSect = "SECT:";
constexpr uint32_t kMaxValue = 255;
constexpr uint32_t kScanWindow = 256;
constexpr uint32_t kStampWindow = 768;

// A record at base + p: its text range [text, end) and its length in bytes.
struct InfoRecord {
  uint32_t text = 0, end = 0, length = 0;
};

bool RecordAt(const uint8_t* image, uint32_t base, uint32_t p, InfoRecord& r) {
  const uint32_t a = base + p;
  if (a + 4 > TPLCMem::kImageSize) return false;
  if (image[a] != 0xF0 || image[a + 1] != 0x7F || image[a + 3] != 0x2D) return false;
  r.length = 2 * uint32_t(image[a + 2]) + 4;
  r.text = a + 4;
  r.end = std::min<uint32_t>(a + r.length, TPLCMem::kImageSize);
  return true;
}

bool TextIs(const uint8_t* image, const InfoRecord& r, std::string_view keyword) {
  return r.end - r.text >= keyword.size() && std::memcmp(image + r.text, keyword.data(), keyword.size()) == 0;
}

}  // namespace

bool TPLCMem::ScanInfoRecord(uint32_t& cursor) {
  if (!IsNewLayout()) return false;
  const uint32_t stop = cursor + kScanWindow;
  for (uint32_t p = cursor; p < stop; ++p) {
    InfoRecord r;
    if (!RecordAt(Image, ProgramStart, p, r)) continue;
    AnsiString* target = nullptr;
    uint32_t value = 0;
    if (TextIs(Image, r, kFileName)) {
      target = &FileName;
      value = r.text + uint32_t(kFileName.size());
    } else if (TextIs(Image, r, kFileVer)) {
      target = &FileVersion;
      value = r.text + uint32_t(kFileVer.size());
    } else if (TextIs(Image, r, kSect)) {
      p += r.length - 1;
      continue;
    } else {
      return false;
    }
    const uint32_t limit = std::min(r.end, value + kMaxValue + 1);
    const void* colon = std::memchr(Image + value, ':', limit - value);
    if (colon == nullptr) continue;  // no closing ':' inside the record
    const uint32_t valueEnd = uint32_t(static_cast<const uint8_t*>(colon) - Image);
    target->assign(reinterpret_cast<const char*>(Image + value), valueEnd - value);
    cursor = p + r.length;
    return true;
  }
  return false;
}

bool TPLCMem::ReadFileInfo() {
  FileName.clear();
  FileVersion.clear();
  uint32_t cursor = 0;
  bool found = ScanInfoRecord(cursor);
  if (found) found = ScanInfoRecord(cursor);
  return found;
}

bool TPLCMem::StampFileVersion(uint16_t& position, uint16_t& length) {
  VersionStamped = false;
  if (!IsNewLayout()) return true;
  for (uint32_t p = 0; p < kStampWindow; ++p) {
    InfoRecord r;
    if (!RecordAt(Image, ProgramStart, p, r)) continue;
    if (TextIs(Image, r, kFileName) || TextIs(Image, r, kSect)) {
      p += r.length - 1;
      continue;
    }
    if (!TextIs(Image, r, kFileVer)) return false;
    const AnsiString digits = Format("%03u", unsigned(VersionCounter));
    const size_t w = FileVersion.size();
    const uint32_t at = r.text + uint32_t(kFileVer.size());
    // The digits must fit inside the record, or the code after it would change.
    if (w > 3 || at + w > r.end) return false;
    std::memcpy(Image + at, digits.data() + digits.size() - w, w);
    UpdateChecksums(false);
    VersionStamped = true;
    position = uint16_t(at);
    length = uint16_t(w);
    return true;
  }
  return true;
}

char TPLCMem::GetStatusChar() const {
  if (Image[GetSyntaxFlagOffset()] == 0) return 'N';
  const uint8_t flags = Image[IsNewLayout() ? sys::kModelFlags : old::kFlags];
  return (flags & 0x02) ? 'C' : 'A';
}

AnsiString TPLCMem::GetUsageText() const {
  return Format("U:%d F:%d S:%c (Doc U:%d F:%d)", GetProgramUsed(), GetProgramFree(), GetStatusChar(),
                GetDocUsed(), GetDocFree());
}

AnsiString TPLCMem::GetDocUsageText() const { return Format("U:%d F:%d", GetDocUsed(), GetDocFree()); }
