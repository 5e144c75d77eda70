#pragma once
// The repair of vector words that point at nothing: interrupt vectors of labels that
// are gone and label vectors that no label or BREAK uses.

#include <cstdint>

namespace quillcore {

struct Workspace;

struct VectorRepair {
  bool interruptVectors = false;  // an interrupt-vector word was cleared
  bool labelVectors = false;      // a vector word was cleared
};

// Clears (to 0xFFFF) every interrupt-vector word and vector word of the loaded image that
// points at no fitting label (the header check has run; does nothing while the older
// coding is in force). The image sums follow the change.
VectorRepair CheckLabelVectors(Workspace& ws);

// Writes a little-endian word of the working image (a vector word or a header word)
// and records its two bytes as image corrections; nothing when it lies outside.
void StoreVectorWord(Workspace& ws, int32_t offset, uint16_t value);

// Stores the sums of the working image after a repair of its vector words: the program sum
// and, in the V4.0 layout, the vector sum, each byte recorded as an image correction.
void StoreRepairedSums(Workspace& ws);

}  // namespace quillcore
