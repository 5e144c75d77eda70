// JPEG pictures decoded with libjpeg: the built-in splash, and data that is
// damaged, cut short, too large or no picture at all refused.
#include "frame/core/JpegPicture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

using namespace jpeg_picture;

namespace {

std::vector<uint8_t> Splash() {
  std::ifstream in(QUILLON_TEST_DATA "/../../../../../resources/splash.jpg", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(JpegPicture, TheSplashDecodesTo300By200) {
  const std::vector<uint8_t> data = Splash();
  ASSERT_GT(data.size(), 1000u);
  const Decoded d = Decode(data);
  ASSERT_TRUE(d.ok) << d.error;
  EXPECT_EQ(d.picture.width, 300u);
  EXPECT_EQ(d.picture.height, 200u);
  EXPECT_EQ(d.picture.rgb.size(), 300u * 200u * 3u);
  // The top is the gradient's light end, bluer than it is red.
  EXPECT_GT(d.picture.rgb[2], d.picture.rgb[0]);
}

TEST(JpegPicture, BadDataIsRefused) {
  const std::vector<uint8_t> splash = Splash();
  ASSERT_GT(splash.size(), 1000u);
  std::vector<uint8_t> truncated(splash.begin(), splash.begin() + std::ptrdiff_t(splash.size() / 2));
  std::vector<uint8_t> headerOnly(splash.begin(), splash.begin() + 200);
  std::vector<uint8_t> damaged = splash;
  for (size_t i = splash.size() / 2; i < splash.size() / 2 + 64; ++i) damaged[i] = 0xFF;
  // A baseline frame header claiming 60000 x 60000 pixels, and nothing after.
  const std::vector<uint8_t> huge = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0xEA, 0x60, 0xEA, 0x60,
                                     0x03, 0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01};
  const struct {
    const char* name;
    std::vector<uint8_t> data;
  } cases[] = {
      {"empty", {}},
      {"text", {'n', 'o', 't', ' ', 'j', 'p', 'e', 'g'}},
      {"truncated", truncated},
      {"header only", headerOnly},
      {"damaged", damaged},
      {"huge", huge},
  };
  for (const auto& c : cases) {
    const Decoded d = Decode(c.data);
    EXPECT_FALSE(d.ok) << c.name;
    EXPECT_FALSE(d.error.empty()) << c.name;
    EXPECT_TRUE(d.picture.rgb.empty()) << c.name;
  }
}
