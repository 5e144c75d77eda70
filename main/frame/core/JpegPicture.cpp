#include "frame/core/JpegPicture.h"

#include <csetjmp>
#include <cstdio>

// clang-format off
#include <jpeglib.h>
// clang-format on

namespace jpeg_picture {

namespace {

// libjpeg reports through these: an error jumps back out of the decoder; a
// warning (corrupt data, a premature end) marks the picture damaged.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf back;
  bool warned;
  char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr info) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  info->err->format_message(info, errors->message);
  std::longjmp(errors->back, 1);
}

void OnMessage(j_common_ptr info, int level) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  if (level < 0 && !errors->warned) {
    errors->warned = true;
    info->err->format_message(info, errors->message);
  }
}

enum class Step { Done, Failed, TooLarge, Damaged };

// The decoder's run. Only trivial objects live in this frame, so the jump
// out of libjpeg skips no destructor; rgb is sized before the scanlines.
Step Run(jpeg_decompress_struct& info, ErrorManager& errors, std::span<const uint8_t> data,
         std::vector<uint8_t>& rgb, unsigned& width, unsigned& height) {
  if (setjmp(errors.back)) return Step::Failed;
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
  jpeg_read_header(&info, TRUE);
  if (info.image_width == 0 || info.image_height == 0 || info.image_width > kMaxSide ||
      info.image_height > kMaxSide || size_t(info.image_width) * info.image_height > kMaxPixels)
    return Step::TooLarge;
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  if (info.output_components != 3) return Step::Failed;
  width = info.output_width;
  height = info.output_height;
  rgb.resize(size_t(width) * height * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = rgb.data() + size_t(info.output_scanline) * width * 3;
    if (jpeg_read_scanlines(&info, &row, 1) != 1) return Step::Damaged;
  }
  jpeg_finish_decompress(&info);
  return errors.warned ? Step::Damaged : Step::Done;
}

}  // namespace

Decoded Decode(std::span<const uint8_t> data) {
  Decoded result;
  if (data.empty()) {
    result.error = "no data";
    return result;
  }
  jpeg_decompress_struct info{};
  ErrorManager errors{};
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnError;
  errors.base.emit_message = OnMessage;
  std::vector<uint8_t> rgb;
  unsigned width = 0, height = 0;
  const Step step = Run(info, errors, data, rgb, width, height);
  jpeg_destroy_decompress(&info);
  switch (step) {
    case Step::Done:
      result.ok = true;
      result.picture = {width, height, std::move(rgb)};
      break;
    case Step::TooLarge:
      result.error = "picture too large";
      break;
    case Step::Damaged:
      result.error = errors.message[0] ? errors.message : "damaged picture";
      break;
    case Step::Failed:
      result.error = errors.message[0] ? errors.message : "not a picture";
      break;
  }
  return result;
}

}  // namespace jpeg_picture
