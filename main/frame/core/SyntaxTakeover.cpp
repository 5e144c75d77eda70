/*
 * Carries the system bytes settled by a syntax check from the checked copy into the project image,
 * and lists the words a controller must then get. Each image layout has its own offset tables,
 * used both for comparing and for copying. SettlesAChange has to be called before
 * TakeOverCheckedBytes, because the copy removes the differences it looks for.
 */
#include "frame/core/SyntaxTakeover.h"

#include <algorithm>
#include <cstring>

#include "model/TPLCMem.h"

namespace {

// New layout: bytes copied as they are, then the words copied when changed.
constexpr uint16_t kNewBytes[] = {19, 258, 492, 493, 257, 259};
// Each entry is the offset of a word's first byte, so a comparison must also look at the byte
// after it.
constexpr uint16_t kNewWords[] = {296, 298, 300, 302};
constexpr uint16_t kNewSyntaxByte = 257;
// Written after them: the header words and the check words.
constexpr uint16_t kNewHeadWrites[] = {18, 256, 258, 492};
constexpr uint16_t kNewSumWrites[] = {200, 202, 204, 206};

// Old layout: the settled bytes, the syntax byte and the mode byte whose bit 0
// follows the controller's RUN state.
constexpr uint16_t kOldBytes[] = {0x6790, 0x67EC, 0x67ED, 0x67EB, 0x67FA};
constexpr uint16_t kOldSyntaxByte = 0x67EB;
constexpr uint16_t kOldModeByte = 0x67FA;
// Words are written by their even offset: 0x67EA carries the syntax byte at 0x67EB, and 0x67EC
// carries 0x67ED too.
constexpr uint16_t kOldWrites[] = {0x6790, 0x67EA, 0x67EC, 0x67FA};

}  // namespace

bool SettlesAChange(const uint8_t* checked, const TPLCMem& image) {
  const uint8_t* m = image.Image;
  // The mask leaves out bits that may differ: mode bytes 0x41 and 0x40 under 0xFE count as equal.
  const auto differs = [&](uint16_t b, uint8_t mask) { return ((m[b] ^ checked[b]) & mask) != 0; };
  if (image.IsNewLayout()) {
    for (uint16_t b : kNewBytes)
      if (b != kNewSyntaxByte && differs(b, 0xFF)) return true;
    for (uint16_t w : kNewWords)
      if (differs(w, 0xFF) || differs(uint16_t(w + 1), 0xFF)) return true;
    return false;
  }
  for (uint16_t b : kOldBytes)
    if (b != kOldSyntaxByte && differs(b, b == kOldModeByte ? 0xFE : 0xFF)) return true;
  return false;
}

int ClampCheckLimit(int limit) { return std::clamp(limit, 0, 99); }

int ReportEntries(int errors, int warnings) {
  // Negative counts are taken as 0; 60 errors and 70 warnings give 100.
  return std::clamp(std::max(errors, 0) + std::max(warnings, 0), 0, kSyntaxReportSize);
}

std::vector<uint16_t> TakeOverCheckedBytes(const uint8_t* checked, TPLCMem& image, bool connected,
                                           bool running) {
  std::vector<uint16_t> writes;
  uint8_t* m = image.Image;
  if (image.IsNewLayout()) {
    for (uint16_t b : kNewBytes) m[b] = checked[b];
    // Remembers which words differed before the copy makes them equal, so that only those are
    // sent.
    std::vector<uint16_t> changed;
    for (uint16_t w : kNewWords)
      if (std::memcmp(m + w, checked + w, 2) != 0) {
        std::memcpy(m + w, checked + w, 2);
        changed.push_back(w);
      }
    image.UpdateChecksums(true, m[kNewSyntaxByte]);
    // Offline the list is empty, but the image has already been updated.
    if (!connected) return writes;
    writes.assign(std::begin(kNewHeadWrites), std::end(kNewHeadWrites));
    writes.insert(writes.end(), changed.begin(), changed.end());
    writes.insert(writes.end(), std::begin(kNewSumWrites), std::end(kNewSumWrites));
    return writes;
  }
  for (uint16_t b : kOldBytes) m[b] = checked[b];
  image.UpdateChecksums(true, m[kOldSyntaxByte]);
  if (!connected) return writes;
  // The copy above brought in the checked copy's RUN bit, so the controller's own state is put in
  // afterwards and the sums are computed once more.
  m[kOldModeByte] = uint8_t((m[kOldModeByte] & ~1u) | (running ? 1u : 0u));
  image.UpdateChecksums(true, m[kOldSyntaxByte]);
  return {std::begin(kOldWrites), std::end(kOldWrites)};
}
