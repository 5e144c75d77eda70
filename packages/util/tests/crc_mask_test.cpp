/*
 * Checks CRC16 against known values and a bit-by-bit calculation, then the masking of ladder
 * images. LadderMask XORs the bytes before the pad with the pad, stored in the image itself, and
 * with a repeating five-byte key. LadderUnMask undoes this and fills the pad with 0xFF, so a pad
 * must be in place before masking.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "tvutil/Crc16.h"
#include "tvutil/LadderMask.h"

namespace {

const unsigned char* Bytes(const char* s) { return reinterpret_cast<const unsigned char*>(s); }

TEST(Crc16, KnownCheckValues) {
  struct Case {
    const char* text;
    unsigned short initial;
    unsigned short want;
  };
  // The empty text has no byte to process, so its initial value 0x1234 comes back unchanged.
  const Case cases[] = {
      {"123456789", 0xFFFF, 0x4B37},  // CRC-16/MODBUS
      {"123456789", 0x0000, 0xBB3D},  // CRC-16/ARC
      {"abc", 0xFFFF, 0x5749},
      {"", 0x1234, 0x1234},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CRC16(Bytes(c.text), std::strlen(c.text), c.initial), c.want) << c.text;
}

TEST(Crc16, MatchesBitwiseDefinitionAndChains) {
  std::mt19937 gen(7);
  std::vector<unsigned char> data(1000);
  for (auto& b : data) b = (unsigned char)gen();
  uint16_t r = 0xFFFF;
  for (unsigned char b : data) {
    r ^= b;
    // Bits leave at the low end, and 0xA001 is XORed in whenever the bit shifted out is 1.
    for (int i = 0; i < 8; ++i) r = (r & 1) ? uint16_t((r >> 1) ^ 0xA001) : uint16_t(r >> 1);
  }
  EXPECT_EQ(CRC16(data.data(), data.size(), 0xFFFF), r);
  // Split computation gives the same register.
  EXPECT_EQ(CRC16(data.data() + 400, 600, CRC16(data.data(), 400, 0xFFFF)), r);
  // A record followed by its CRC, low byte first, checks to 0.
  data.push_back(uint8_t(r & 0xFF));
  data.push_back(uint8_t(r >> 8));
  // VD2CheckNodeEx relies on this zero result.
  EXPECT_EQ(CRC16(data.data(), data.size(), 0xFFFF), 0);
}

std::vector<unsigned char> RandomImage(unsigned seed) {
  std::mt19937 gen(seed);
  std::vector<unsigned char> image(kLadderImageSize);
  for (auto& b : image) b = (unsigned char)gen();
  return image;
}

TEST(LadderMask, RoundTripForAnyPad) {
  const std::vector<unsigned char> original = RandomImage(1);
  for (unsigned seed : {2u, 3u, 4u}) {
    std::vector<unsigned char> image = original;
    Randomize(image.data() + kLadderPadOffset, kLadderPadSize);
    LadderMask(image.data());
    // Compares only up to the pad, which no longer matches the original once randomized.
    EXPECT_NE(0, std::memcmp(image.data(), original.data(), kLadderPadOffset));
    LadderUnMask(image.data());
    EXPECT_EQ(0, std::memcmp(image.data(), original.data(), kLadderPadOffset)) << seed;
    for (int i = kLadderPadOffset; i < kLadderImageSize; ++i) ASSERT_EQ(image[size_t(i)], 0xFF) << i;
  }
}

TEST(LadderMask, KeyAndPadPositions) {
  std::vector<unsigned char> image(kLadderImageSize, 0);
  // With a zero image and pad byte i equal to i, each masked byte shows pad XOR key directly; byte
  // 0 gets 0x5A so that its pad value is not zero.
  for (int i = 0; i < kLadderPadSize; ++i) image[size_t(kLadderPadOffset + i)] = (unsigned char)i;
  image[kLadderPadOffset] = 0x5A;
  LadderMask(image.data());
  EXPECT_EQ(image[0], 0x5A ^ 'Q');
  EXPECT_EQ(image[0x100], 0x5A ^ 'Z');       // pad byte 0, key byte 0x100 mod 5 = 1
  EXPECT_EQ(image[7], 7 ^ 'M');              // key byte 7 mod 5 = 2
  EXPECT_EQ(image[kLadderPadOffset], 0x5A);  // the pad itself stays clear
}

TEST(LadderMask, SameImageTwoPadsDifferButUnmaskAlike) {
  std::vector<unsigned char> a(kLadderImageSize, 0xFF), b = a;
  Randomize(a.data() + kLadderPadOffset, kLadderPadSize);
  Randomize(b.data() + kLadderPadOffset, kLadderPadSize);  // same second: still a new pad
  LadderMask(a.data());
  LadderMask(b.data());
  // The images were equal before masking, so the difference comes from the pads alone.
  EXPECT_NE(a, b);
  LadderUnMask(a.data());
  LadderUnMask(b.data());
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, std::vector<unsigned char>(kLadderImageSize, 0xFF));
}

TEST(Randomize, NeverYieldsFFAndRespectsCount) {
  std::vector<unsigned char> buf(100000, 0xEE);
  Randomize(buf.data(), 99999);
  // Evenly spread bytes would hit 0xFF about 390 times in 99999, so its absence is no accident.
  for (size_t i = 0; i < 99999; ++i) ASSERT_NE(buf[i], 0xFF) << i;
  EXPECT_EQ(buf[99999], 0xEE);
  unsigned char one = 0xEE;
  Randomize(&one, 0);
  // Zero and negative counts must write nothing.
  Randomize(&one, -5);
  EXPECT_EQ(one, 0xEE);
}

}  // namespace
