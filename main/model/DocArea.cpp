#include "model/DocArea.h"

#include <cstring>

#include "model/ImageBytes.h"
#include "model/ImageLayout.h"

using namespace image_layout;

namespace {

bool EndsText(uint8_t b) { return b == 0x00 || b == 0xFF; }

// The run of 0xFF from p, at most up to end.
uint32_t FreeRunEnd(const TPLCMem& m, uint32_t p, uint32_t end) {
  while (p < end && m.Image[p] == 0xFF) ++p;
  return p;
}

}  // namespace

bool DocAreaOf(const TPLCMem& m, DocAreaRange& area) {
  const uint32_t head = m.GetDocHead();
  const uint32_t end = m.IsNewLayout() ? uint32_t(m.GetDocEnd()) + 1 : uint32_t(m.GetVectorHead());
  // The old layout's system data begin where its vector area ends.
  const uint32_t limit = m.IsNewLayout() ? TPLCMem::kImageSize : old::kSysHeadValue;
  if (head < DocLowerBound(m) || head + 2 > end || end > limit) return false;
  area.head = head;
  area.scanEnd = end - 2;
  return true;
}

uint32_t DocLowerBound(const TPLCMem& m) {
  if (!m.IsNewLayout()) return m.ProgramEnd;
  return kFamilies[size_t(FamilyOf(m.OSVersion))].docStart;
}

std::vector<DocEntry> ReadDocEntries(const TPLCMem& m, const DocAreaRange& area) {
  std::vector<DocEntry> entries;
  uint32_t p = area.head;
  while (p < area.scanEnd) {
    const uint8_t b = m.Image[p];
    if (b == 0xFF) {
      p = FreeRunEnd(m, p, area.scanEnd);
    } else if (b == 0x00) {
      if (p + 3 > area.scanEnd) break;
      uint32_t t = p + 3;
      while (t < area.scanEnd && !EndsText(m.Image[t])) ++t;
      entries.push_back({p, t, ReadWordLE(m.Image + p + 1)});
      p = t;
    } else {
      ++p;  // a stray byte between entries: neither an entry nor room
    }
  }
  return entries;
}

bool PutDocEntry(TPLCMem& m, uint16_t ref, const AnsiString& text, uint32_t& at) {
  DocAreaRange area;
  if (!DocAreaOf(m, area)) return false;
  // A 0x00 or 0xFF byte would end the text early and break the walk.
  size_t length = 0;
  while (length < text.size() && !EndsText(uint8_t(text[length]))) ++length;
  const uint32_t need = uint32_t(length) + 3;

  bool found = false;
  for (uint32_t p = area.head; p < area.scanEnd && !found;) {
    const uint8_t b = m.Image[p];
    if (b == 0xFF) {
      const uint32_t runEnd = FreeRunEnd(m, p, area.scanEnd);
      if (runEnd - p >= need) {
        at = runEnd - need;
        found = true;
      }
      p = runEnd;
    } else if (b == 0x00) {
      p += 3;
      while (p < area.scanEnd && !EndsText(m.Image[p])) ++p;
    } else {
      ++p;
    }
  }
  if (!found) {
    // The area grows downwards; a free run at the head is part of the room.
    const uint32_t headRoom = FreeRunEnd(m, area.head, area.scanEnd) - area.head;
    const int64_t newHead = int64_t(area.head) + headRoom - need;
    if (newHead < int64_t(DocLowerBound(m))) return false;
    at = uint32_t(newHead);
    m.SetDocHead(uint16_t(at));
  }
  m.Image[at] = 0x00;
  WriteWordLE(m.Image + at + 1, ref);
  std::memcpy(m.Image + at + 3, text.data(), length);
  return true;
}

std::vector<std::pair<uint32_t, uint32_t>> EraseDocEntries(TPLCMem& m, uint16_t ref) {
  std::vector<std::pair<uint32_t, uint32_t>> erased;
  DocAreaRange area;
  if (!DocAreaOf(m, area)) return erased;
  for (const DocEntry& e : ReadDocEntries(m, area)) {
    if (e.ref != ref) continue;
    std::memset(m.Image + e.at, 0xFF, e.textEnd - e.at);
    erased.emplace_back(e.at, e.textEnd);
  }
  return erased;
}
