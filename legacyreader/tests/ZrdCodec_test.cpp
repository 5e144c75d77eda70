// The table-driven steps against values worked out by hand with a small table,
// T[r][c] = (r + 2c) mod 6 + 1, whose asymmetry shows a row and column mixed up.

#include "ZrdCodec.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "support/ZrdWriter.h"

namespace {

using namespace wrenutil;

struct Image {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(kImageSize, 0xFF);
  void Put(int at, std::initializer_list<uint8_t> values) {
    for (uint8_t v : values) bytes[size_t(at++)] = v;
  }
  std::vector<uint8_t> Get(int at, int n) const { return {bytes.begin() + at, bytes.begin() + at + n}; }
};

ZrdParams Params(int start, int end, int base, uint8_t key, bool variant = false, bool keepZeroSum = false) {
  return {start, end, base, key, variant, keepZeroSum};
}

// Key 7: P = T[(256-7) mod 6][7 mod 6] = T[3][1] = 6 complements words 0, 6, 12...;
// Q = T[1][3] = 2 keeps the byte order of even words.
TEST(DescrambleCode, ComplementsAndSwapsByWordIndexUntilTheSecondEmptyWord) {
  Image img;
  const int base = 0x100;
  img.Put(base - 2, {0x12, 0x34});  // before START
  img.Put(base, {0x12, 0x34, 0x12, 0x34, 0x12, 0x34, 0x00, 0x00, 0x12, 0x34, 0xFF,
                 0xFF, 0x12, 0x34, 0x12, 0x34, 0xFF, 0xFF, 0x12, 0x34, 0x12, 0x34});
  DescrambleCode(img.bytes.data(), zrdtest::SimpleTable(), Params(base, base + 20, base, 7));
  EXPECT_EQ(img.Get(base - 2, 24), (std::vector<uint8_t>{0x12, 0x34,  // not in the range
                                                         0xED, 0xCB,  // w0: complemented, order kept
                                                         0x34, 0x12,  // w1: swapped
                                                         0x12, 0x34,  // w2: as it was
                                                         0x00, 0x00,  // empty word
                                                         0x12, 0x34,  // w4
                                                         0xFF, 0xFF,  // first unprogrammed word
                                                         0xED, 0xCB,  // w6
                                                         0x34, 0x12,  // w7
                                                         0xFF, 0xFF,  // the second ends the pass
                                                         0x12, 0x34,  // w9: in the range, left
                                                         0x12, 0x34}));
}

TEST(DescrambleCode, WordIndexTruncatesTowardZeroBelowTheBase) {
  // From an odd START below BASE: i - BASE = -3, -1, 1 give w = -1, 0, 0.
  Image img;
  const int base = 0x2800;
  img.Put(base - 3, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC});
  DescrambleCode(img.bytes.data(), zrdtest::SimpleTable(), Params(base - 3, base + 3, base, 7));
  EXPECT_EQ(img.Get(base - 3, 6), (std::vector<uint8_t>{0x34, 0x12, 0xA9, 0x87, 0x65, 0x43}));
}

TEST(DescrambleCode, IsItsOwnInverse) {
  std::mt19937 rng(11);
  Image img;
  for (int i = 0x100; i < 0x900; ++i) img.bytes[size_t(i)] = uint8_t(rng());
  const Image plain = img;
  const ZrdParams p = Params(0x101, 0x8FF, 0x100, 200);
  const ZrdTable t = zrdtest::RandomTable(rng);
  DescrambleCode(img.bytes.data(), t, p);
  EXPECT_NE(img.bytes, plain.bytes);
  DescrambleCode(img.bytes.data(), t, p);
  EXPECT_EQ(img.bytes, plain.bytes);
}

TEST(RestoreField, SubtractsOffsetBytesThenExchangesByTableColumn) {
  // Key 7: row c = 1 gives offsets 2, 6, 12, 14, 18, 24 from START, column d = 3 the
  // exchanges with positions 5, 4, 3, 2, 1. Key 8 (7 + 1 in a variant file): row 2 gives
  // offsets 3, 8, 9, 12, 17, 18, column 2. Key 255 + 1 = 256: row 4, column 0.
  const int start = 0x1000, field = kImgField2;
  Image img;
  img.Put(start + 2, {0x05});
  img.Put(start + 3, {0x83});  // -125 counts as 125
  img.Put(start + 6, {0xFE});  // -2 counts as 2
  img.Put(start + 8, {0x21, 0x00});
  img.Put(start + 12, {0x80});
  img.Put(start + 14, {0x00});
  img.Put(start + 17, {0x44, 0x10});
  img.Put(start + 24, {0x7F});
  struct Case {
    const char* name;
    uint8_t key;
    bool variant, keepZeroSum;
    std::array<uint8_t, 6> want;
  };
  const Case cases[] = {
      {"plain", 7, false, false, {0x1E, 0xB0, 0x41, 0xE0, 0xE1, 0x0B}},
      {"a byte whose sum is 0 stays", 7, false, true, {0x1E, 0xB0, 0x41, 0xF0, 0xE1, 0x0B}},
      {"variant counts the key on", 7, true, true, {0xAC, 0x30, 0xC1, 0x93, 0x50, 0xFF}},
      {"variant key 255 goes to 256", 255, true, false, {0x1E, 0x30, 0x41, 0xEF, 0x50, 0x0F}},
  };
  for (const Case& c : cases) {
    Image work = img;
    work.Put(field, {0x10, 0x20, 0x30, 0x41, 0xF0, 0x60});
    ASSERT_TRUE(RestoreField(work.bytes.data(), field, zrdtest::SimpleTable(),
                             Params(start, start, 0x100, c.key, c.variant, c.keepZeroSum)));
    EXPECT_EQ(work.Get(field, 6), std::vector<uint8_t>(c.want.begin(), c.want.end())) << c.name;
  }
}

TEST(RestoreField, RefusesReadsOutsideTheImageAndLeavesTheField) {
  // Row 1 of the table reads up to START + 24.
  const std::vector<uint8_t> stored = {1, 2, 3, 4, 5, 6};
  for (int start : {kImageSize - 24, kImageSize}) {
    Image img;
    img.Put(kImgField1, {1, 2, 3, 4, 5, 6});
    EXPECT_FALSE(
        RestoreField(img.bytes.data(), kImgField1, zrdtest::SimpleTable(), Params(start, start, 0x100, 7)));
    EXPECT_EQ(img.Get(kImgField1, 6), stored);
  }
  Image img;
  EXPECT_TRUE(RestoreField(img.bytes.data(), kImgField1, zrdtest::SimpleTable(),
                           Params(kImageSize - 25, 0, 0x100, 7)));
}

TEST(CheckBytes, SumBlockAAndCodeAsTheVariantSays) {
  Image img;
  for (int i = 0; i < 128; ++i) img.bytes[size_t(kImgBlockA + i)] = 0;
  img.Put(kImgBlockA, {0x12, 0x77, 0x34});       // even positions count for H, position 1 never
  img.Put(kImgBlockA + 33, {0x56, 0x11, 0x0F});  // odd positions 33..123 count without H
  img.Put(kImgBlockA + 123, {0xC3, 0, 0, 0x9A});
  const int start = 0x2000;
  for (int j = 0; j < 128; ++j) img.bytes[size_t(start + j)] = uint8_t(j * 7 + 3);

  // H: s1 = 0xF1, f = T[1][3] = 2, s2 = 58 (odd j 3..125), u = T[1][4] = 4, v = T[4][1] = 1.
  // No H: s1 = 40, f = T[2][2] = 1, s2 = 108 (even j 4..62), u = T[2][0] = 3, v = T[0][2] = 5.
  const ZrdTable t = zrdtest::SimpleTable();
  auto withH = CheckBytes(img.bytes.data(), t, Params(start, start, 0, 0, true));
  auto withoutH = CheckBytes(img.bytes.data(), t, Params(start, start, 0, 0, false));
  ASSERT_TRUE(withH && withoutH);
  EXPECT_EQ(*withH, (std::array<uint8_t, 2>{43, 9}));
  EXPECT_EQ(*withoutH, (std::array<uint8_t, 2>{148, 23}));
}

TEST(CheckBytes, NothingWhenTheCodeSumWouldLeaveTheImage) {
  Image img;
  const ZrdTable t = zrdtest::SimpleTable();
  // 64 bytes before the end: the variant sums odd bytes up to START + 127 - f, the other
  // even bytes below START + 64.
  EXPECT_FALSE(CheckBytes(img.bytes.data(), t, Params(kImageSize - 64, 0, 0, 0, true)));
  EXPECT_TRUE(CheckBytes(img.bytes.data(), t, Params(kImageSize - 64, 0, 0, 0, false)));
}

}  // namespace
