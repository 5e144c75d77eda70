/*
 * Turns fuzz input into a program image, plain or engine-built, and then overwrites bytes of it.
 */
#include "EngineImage.h"

#include <algorithm>

#include "quillcore/Quillcore18.h"

namespace fuzz {

Image TakeBuiltImage(FuzzInput& in, uint8_t model, uint16_t os, uint8_t flags) {
  Image image(kImageWords, 0xFFFF);
  const uint8_t start = in.U8() % 3;
  if (start != 0) {
    Image code(in.U16() % 0x2000);
    in.CopyTo(code.data(), code.size() * 2, code.size() * 2);
    if (start == 1) {
      MovCodeToLadBuf(code.data(), int32_t(code.size()), ImageBytes(image), int32_t(kImageBytes));
    } else {
      // At most 0x1FFF words are copied, so they end before word 0x20FF.
      std::copy(code.begin(), code.end(), image.begin() + 0x100);
      CorrectLadCode(model, os, flags, image.data(), kImageWords);
    }
  }
  return image;
}

void TakePatches(FuzzInput& in, Image& image) {
  while (in.Remaining() >= 3) {
    const size_t offset = in.U16();
    // The offset is at most 65535, so at least one byte of room remains.
    in.CopyTo(ImageBytes(image) + offset, kImageBytes - offset, in.U8());
  }
}

}  // namespace fuzz
