#pragma once
// Where the vector slots of a program image lie: the vector area from its top
// slot down to the vector head (new layout: down to the vector limit at most;
// old layout: the comment area lies directly below), and the system-vector table.
#include <cstdint>
#include <vector>

#include "model/ImageLayout.h"
#include "model/TPLCMem.h"

struct VectorAreaRange {
  uint32_t top = 0;   // the highest slot
  uint32_t head = 0;  // the lowest slot; top + 2 when the area is empty
};

// False when the image's words describe no area.
inline bool VectorAreaOf(const TPLCMem& m, VectorAreaRange& area) {
  area.head = m.GetVectorHead();
  if (m.IsNewLayout()) {
    area.top = uint32_t(m.GetVectorEnd()) - 1;
    return area.top < TPLCMem::kImageSize - 1 && area.head >= m.GetVectorLimit() && area.head <= area.top + 2;
  }
  area.top = image_layout::old::kEmptyDocArea;
  return area.head > m.GetDocHead() && area.head <= area.top + 2;
}

// The offsets of the system-vector table's 54 words (new layout 304-411, old
// layout 0x6730-0x679B); withReserved keeps the word that holds no vector
// (400, old layout 0x6790).
inline std::vector<uint32_t> SystemVectorWords(const TPLCMem& m, bool withReserved = false) {
  const uint32_t first = m.IsNewLayout() ? 304 : 0x6730;
  const uint32_t reserved = m.IsNewLayout() ? 400 : 0x6790;
  std::vector<uint32_t> words;
  for (uint32_t p = first; p < first + 108; p += 2)
    if (withReserved || p != reserved) words.push_back(p);
  return words;
}
