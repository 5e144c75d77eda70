// JPEG pictures (jpeg_picture::Decode, main/frame/core): the splash and the
// OEM's pictures, outside input read with libjpeg.
//
// Input: the bytes of a picture file, as they are.
//
// Contracts: the data is read only inside its bytes; a picture taken has a
// size within the limits and exactly width x height x 3 bytes; a refused one
// has a reason and no pixels; the same bytes decode the same way twice.
#include <cstring>
#include <memory>

#include "frame/core/JpegPicture.h"
#include "support/Contract.h"
#include "support/Exact.h"

namespace {

void Run(const uint8_t* data, size_t size) {
  const std::unique_ptr<uint8_t[]> exact = fuzz::ExactCopy(data, size);
  const jpeg_picture::Decoded d = jpeg_picture::Decode({exact.get(), size});
  if (d.ok) {
    const jpeg_picture::Picture& p = d.picture;
    fuzz::Check(p.width > 0 && p.height > 0, "a picture without pixels is taken");
    fuzz::Check(p.width <= jpeg_picture::kMaxSide && p.height <= jpeg_picture::kMaxSide &&
                    size_t(p.width) * p.height <= jpeg_picture::kMaxPixels,
                "a picture past the limits is taken");
    fuzz::Check(p.rgb.size() == size_t(p.width) * p.height * 3, "the pixels don't fill the picture");
  } else {
    fuzz::Check(!d.error.empty(), "a refusal without a reason");
    fuzz::Check(d.picture.rgb.empty(), "a refused picture keeps pixels");
  }
  const jpeg_picture::Decoded again = jpeg_picture::Decode({exact.get(), size});
  fuzz::Check(again.ok == d.ok && again.picture.rgb == d.picture.rgb, "the same bytes decode otherwise");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
