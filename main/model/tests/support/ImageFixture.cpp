/*
 * Turns sparse hex text into full 64 KB program images and words the differences between two
 * images, so that a test can compare whole images and still fail with a short message.
 */
#include "support/ImageFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace model_test {

std::vector<uint8_t> LoadImageFixture(const std::string& name, int modelClass) {
  std::vector<uint8_t> image(0x10000, 0xFF);
  std::ifstream in(std::string(QUILLON_TEST_DATA) + "/" + name);
  // A missing file fails the test without stopping it; the image returned is then all 0xFF.
  EXPECT_TRUE(in.good()) << name;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("c16 ", 0) == 0 || line.rfind("c64 ", 0) == 0) {
      if (std::stoi(line.substr(1, 2)) != modelClass) continue;
      line = line.substr(4);
    }
    std::istringstream fields(line);
    std::string offsetText;
    fields >> offsetText;
    if (offsetText.empty() || offsetText.back() != ':') {
      ADD_FAILURE() << name << ": bad line \"" << line << "\"";
      continue;
    }
    // The conversion stops at the colon, so "0400:" gives 0x400, and the bytes after it go to
    // successive offsets.
    size_t at = std::stoul(offsetText, nullptr, 16);
    std::string byteText;
    while (fields >> byteText) {
      if (at >= image.size()) {
        ADD_FAILURE() << name << ": past the image in \"" << line << "\"";
        break;
      }
      image[at++] = uint8_t(std::stoul(byteText, nullptr, 16));
    }
  }
  return image;
}

std::string DescribeDifferences(const uint8_t* expected, const uint8_t* actual, size_t size) {
  std::string out;
  int shown = 0;
  // Stops after eight differences, so equal images give an empty text.
  for (size_t i = 0; i < size && shown < 8; ++i) {
    if (expected[i] == actual[i]) continue;
    char buf[64];
    std::snprintf(buf, sizeof buf, "[%04zX] want %02X got %02X; ", i, expected[i], actual[i]);
    out += buf;
    ++shown;
  }
  return out;
}

}  // namespace model_test
