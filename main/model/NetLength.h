#pragma once
// The engine's length of the network at an image offset.
#include <cstdint>
#include <cstring>

#include "model/ImageBytes.h"
#include "model/TPLCMem.h"
#include "quillcore/Quillcore18.h"

// Words of the network that starts at p; 0 at an end mark or where none starts.
// The engine reads up to 128 words at a network start; near the image's end the
// missing words read as end marks.
inline int32_t NetLenAt(const TPLCMem& m, uint32_t p) {
  constexpr uint32_t kHead = 256;
  if (p + kHead <= TPLCMem::kImageSize) return GetNetLen(CodeWords(m.Image + p));
  alignas(2) uint8_t head[kHead];
  std::memset(head, 0xFF, sizeof head);
  if (p < TPLCMem::kImageSize) std::memcpy(head, m.Image + p, TPLCMem::kImageSize - p);
  return GetNetLen(CodeWords(head));
}
