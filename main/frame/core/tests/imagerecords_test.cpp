/*
 * Checks how a project image is packed into tagged records and read back, for the layout split
 * over two records and the older single one. Writing goes through MakeImageRecords, which picks
 * tags and layout by the OS number. Reading a split image needs AddFirst before AddSecond, since
 * only the second call delivers the image. The mask depends on a pad stored behind the image, so
 * both have to travel together.
 */
#include "frame/core/ImageRecords.h"

#include <gtest/gtest.h>

#include "tvutil/LadderMask.h"

namespace {

std::vector<uint8_t> Image() {
  std::vector<uint8_t> image(kProjectImageSize);
  // The i * 7 part repeats every 256 bytes; adding i >> 8 makes neighbouring pages differ, so a
  // shifted page is noticed. Byte 0 is 0 and byte 256 is 1.
  for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(i * 7 + (i >> 8));
  return image;
}

struct SplitCase {
  uint16_t os;
  uint16_t first, second;
};

TEST(ImageRecords, SplitImagesByOsFamily) {
  // The OS numbers lie on both sides of the limits 0x500 and 0x550, where the pair of tags
  // changes.
  const SplitCase kCases[] = {
      {0x400, 0x180A, 0x180B}, {0x4F0, 0x180A, 0x180B}, {0x500, 0x181A, 0x181B},
      {0x54F, 0x181A, 0x181B}, {0x550, 0x182A, 0x182B}, {0x600, 0x182A, 0x182B},
  };
  std::vector<uint8_t> image = Image();
  for (const SplitCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.os);
    std::vector<TTagRecord> records = MakeImageRecords(image.data(), c.os);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Tag, c.first);
    EXPECT_EQ(records[0].Payload.size(), 40960u);
    EXPECT_EQ(records[1].Tag, c.second);
    EXPECT_EQ(records[1].Payload.size(), 24832u);

    std::vector<uint8_t> all = records[0].Payload;
    all.insert(all.end(), records[1].Payload.begin(), records[1].Payload.end());
    // The sum runs over both payloads joined, 40960 + 24832 = 65792 bytes, in their masked form.
    // It therefore can't be checked from one record alone.
    uint16_t sum = ImageSum(all.data(), all.size());
    EXPECT_EQ(records[1].Check, sum);
    if (c.first == rtImage40A)
      EXPECT_FALSE(records[0].Check);
    else
      EXPECT_EQ(records[0].Check, sum);
    // The image is masked; the pad at the end is stored plain.
    EXPECT_NE(std::vector<uint8_t>(all.begin(), all.begin() + 256),
              std::vector<uint8_t>(image.begin(), image.begin() + 256));

    TSplitImageReader reader;
    reader.AddFirst(records[0].Payload.data(), records[0].Payload.size());
    std::vector<uint8_t> back(kProjectImageSize, 0);
    ASSERT_TRUE(reader.AddSecond(records[1].Payload.data(), records[1].Payload.size(), back.data()));
    EXPECT_EQ(back, image);
  }
}

TEST(ImageRecords, UnmaskRestoresTheImageAndClearsThePad) {
  std::vector<uint8_t> buffer = Image();
  buffer.resize(kSplitBufferSize);
  for (size_t i = 0; i < kSplitPadSize; ++i) buffer[kProjectImageSize + i] = uint8_t(i * 13);
  std::vector<uint8_t> plain(buffer.begin(), buffer.begin() + kProjectImageSize);
  // The mask XORs an image byte with a pad byte and a key byte, both picked by position. For
  // 0xF006, which is 61446, that is pad byte 6, holding 6 * 13 = 78, and key byte 61446 % 5 = 1.
  MaskImage64(buffer.data());
  EXPECT_EQ(buffer[0], uint8_t(plain[0] ^ 0 ^ 'Q'));
  EXPECT_EQ(buffer[0xF006], uint8_t(plain[0xF006] ^ (6 * 13) ^ kLadderMaskKey[0xF006 % 5]));
  // Unmasking needs the pad's old contents, so the pad may be set to 0xFF only once the image is
  // restored.
  UnmaskImage64(buffer.data());
  EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + kProjectImageSize), plain);
  EXPECT_EQ(std::vector<uint8_t>(buffer.begin() + kProjectImageSize, buffer.end()),
            std::vector<uint8_t>(256, 0xFF));
}

TEST(ImageRecords, OldLayoutIsOneLadderMaskedRecord) {
  std::vector<uint8_t> image = Image();
  std::vector<TTagRecord> records = MakeImageRecords(image.data(), 0x3F0);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Tag, rtProgramImage);
  ASSERT_EQ(records[0].Payload.size(), 32768u);
  EXPECT_EQ(records[0].Check, ImageSum(records[0].Payload.data(), records[0].Payload.size()));
  // LadderUnMask works in place, so it gets a copy; the record itself must stay masked for
  // ReadProgramImageRecord below.
  std::vector<uint8_t> unmasked = records[0].Payload;
  LadderUnMask(unmasked.data());
  // Only the first 0x7F00 bytes are image; the last 256 of the 32768 are not compared with it and
  // read back as 0xFF.
  EXPECT_EQ(std::vector<uint8_t>(unmasked.begin(), unmasked.begin() + 0x7F00),
            std::vector<uint8_t>(image.begin(), image.begin() + 0x7F00));

  std::vector<uint8_t> back(kProjectImageSize, 0);
  ReadProgramImageRecord(records[0].Payload.data(), records[0].Payload.size(), back.data());
  EXPECT_EQ(std::vector<uint8_t>(back.begin(), back.begin() + 0x7F00),
            std::vector<uint8_t>(image.begin(), image.begin() + 0x7F00));
  EXPECT_EQ(back[0x7F00], 0xFF);
  EXPECT_EQ(back[0x8000], 0);  // beyond the record: untouched
}

TEST(ImageRecords, PadsDifferBetweenWrites) {
  std::vector<uint8_t> image = Image();
  // The same image gives different bytes on each write, so stored payloads can't be compared to
  // tell whether an image changed.
  EXPECT_NE(MakeImageRecords(image.data(), 0x550)[1].Payload,
            MakeImageRecords(image.data(), 0x550)[1].Payload);
}

TEST(ImageRecords, PiecesBeyondTheBufferAreDropped) {
  TSplitImageReader reader;
  std::vector<uint8_t> image(kProjectImageSize, 0x55);
  EXPECT_FALSE(reader.AddSecond(image.data(), 100, image.data()));  // no A record
  EXPECT_EQ(image[0], 0x55);
  // 70000 bytes exceed what both pieces hold together. The surplus must be dropped without an
  // error, and nothing may be written past the end of image.
  std::vector<uint8_t> big(70000, 0);
  reader.AddFirst(big.data(), big.size());
  EXPECT_TRUE(reader.AddSecond(big.data(), big.size(), image.data()));
}

}  // namespace
