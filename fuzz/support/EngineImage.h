#pragma once
// 64 KB program images for the engine's image exports, taken from a fuzz
// input: an empty one, or one the engine builds around code of the input (so
// that its header passes the check and the program is walked), then patched.
#include <cstdint>
#include <vector>

#include "FuzzInput.h"

namespace fuzz {

inline constexpr int32_t kImageWords = 32768;
inline constexpr size_t kImageBytes = 65536;

// Code words, high byte first in memory.
using Image = std::vector<uint16_t>;

inline uint8_t* ImageBytes(Image& image) { return reinterpret_cast<uint8_t*>(image.data()); }

// Input: a start byte (modulo 3: 0 an empty image of 0xFF, 1 a V3.0 image
// built by MovCodeToLadBuf, 2 a V4.0 image built by CorrectLadCode with these
// parameters), for 1 and 2 a word count (16-bit, modulo 0x2000) and the code.
Image TakeBuiltImage(FuzzInput& in, uint8_t model, uint16_t os, uint8_t flags);

// Patches (offset high byte first, length, bytes) over the image while three
// bytes remain.
void TakePatches(FuzzInput& in, Image& image);

// A built image, then its patches.
inline Image TakeImage(FuzzInput& in, uint8_t model, uint16_t os, uint8_t flags) {
  Image image = TakeBuiltImage(in, model, os, flags);
  TakePatches(in, image);
  return image;
}

}  // namespace fuzz
