#pragma once
// JPEG pictures (the splash and the OEM's pictures) decoded with libjpeg into
// plain RGB rows. The data is outside input: the header's size is checked
// before anything is allocated, the decoder stops at the data's end, and a
// picture that is damaged or cut short is refused rather than shown half.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace jpeg_picture {

// The largest picture taken: a side and the pixel count.
inline constexpr unsigned kMaxSide = 8192;
inline constexpr size_t kMaxPixels = size_t(4096) * 4096;

struct Picture {
  unsigned width = 0, height = 0;
  std::vector<uint8_t> rgb;  // width * 3 bytes a row, top row first
};

struct Decoded {
  bool ok = false;
  Picture picture;
  std::string error;  // why it was refused
};

// The picture the bytes hold; ok false (with the reason) for data that is
// no JPEG, damaged, cut short, empty or larger than the limits above.
Decoded Decode(std::span<const uint8_t> data);

}  // namespace jpeg_picture
