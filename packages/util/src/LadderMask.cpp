#include "tvutil/LadderMask.h"

#include <random>

namespace {

// XOR of the image area with pad and key; its own inverse.
void XorImage(unsigned char* image) {
  const unsigned char* pad = image + kLadderPadOffset;
  for (int i = 0; i < kLadderPadOffset; ++i) image[i] ^= pad[i % kLadderPadSize] ^ kLadderMaskKey[i % 5];
}

// A generator of our own, seeded once per thread: calls in the same second
// still give different pads, and nobody else's random sequence is disturbed.
std::mt19937& PadGenerator() {
  thread_local std::mt19937 gen{std::random_device{}()};
  return gen;
}

}  // namespace

void Randomize(unsigned char* buffer, int count) {
  if (!buffer || count <= 0) return;
  std::uniform_int_distribution<int> byte(0, 254);
  for (int i = 0; i < count; ++i) buffer[i] = (unsigned char)byte(PadGenerator());
}

void LadderMask(unsigned char* image) { XorImage(image); }

void LadderUnMask(unsigned char* image) {
  XorImage(image);
  for (int i = 0; i < kLadderPadSize; ++i) image[kLadderPadOffset + i] = 0xFF;
}
