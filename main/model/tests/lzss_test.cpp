#include "model/Lzss.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

struct Vector {
  const char* name;
  std::vector<uint8_t> plain;
  std::vector<uint8_t> packed;
};

TEST(Lzss, EncodesKnownVectors) {
  const Vector kVectors[] = {
      // Eight literals fill a group; the empty last group is still written.
      {"EightLiterals", Bytes("ABCDEFGH"), {0xFF, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x00}},
      // A six-byte match reaching into the bytes it copies.
      {"OverlappingMatch", Bytes("ABCABCABC"), {0x07, 0x41, 0x42, 0x43, 0xEE, 0xF3}},
      // The ring starts zeroed, so zeros match at once.
      {"ZerosMatchTheRing", std::vector<uint8_t>(5, 0), {0x00, 0xDC, 0xF2}},
      {"Empty", {}, {}},
  };
  for (const Vector& v : kVectors) {
    EXPECT_EQ(LzssEncode(v.plain), v.packed) << v.name;
    EXPECT_EQ(LzssDecode(v.packed), v.plain) << v.name;
  }
}

TEST(Lzss, DecoderStopsAtTheEndOfItsInput) {
  EXPECT_EQ(LzssDecode(std::vector<uint8_t>{0x07, 0x41, 0x42}), Bytes("AB"));
  // A match item cut after its first byte is dropped.
  EXPECT_EQ(LzssDecode(std::vector<uint8_t>{0x07, 0x41, 0x42, 0x43, 0xEE}), Bytes("ABC"));
  EXPECT_EQ(LzssDecode(std::vector<uint8_t>{0x00}), std::vector<uint8_t>());
}

// Kinds of input that drive the coder down different paths: no matches,
// long runs, deep trees of near-equal keys (the splaying path), and data
// longer than the ring.
std::vector<uint8_t> Sample(int kind, size_t size, uint32_t seed) {
  std::mt19937 gen(seed);
  std::vector<uint8_t> out(size);
  for (size_t i = 0; i < size; ++i) {
    switch (kind) {
      case 0:
        out[i] = uint8_t(gen());
        break;
      case 1:
        out[i] = uint8_t(i / 300);
        break;
      case 2:
        out[i] = uint8_t((i % 7 == 0) ? gen() % 3 : 'a' + (i % 5));
        break;
      // Keys with one first byte in rising order make one long chain.
      case 3:
        out[i] = uint8_t(i % 2 == 0 ? 'A' : i / 2);
        break;
      default:
        out[i] = uint8_t("The trace holds frames: STX 01 30 31 ETX\r\n"[i % 42] ^ (gen() % 17 == 0));
        break;
    }
  }
  return out;
}

TEST(Lzss, RoundTripsEveryKindOfInput) {
  for (int kind = 0; kind < 5; ++kind) {
    for (size_t size : {1u, 2u, 3u, 17u, 18u, 19u, 4095u, 4096u, 4097u, 70000u}) {
      std::vector<uint8_t> plain = Sample(kind, size, uint32_t(kind * 1000 + size));
      ASSERT_EQ(LzssDecode(LzssEncode(plain)), plain) << "kind " << kind << " size " << size;
    }
  }
}

TEST(Lzss, CompressesRepetitiveData) {
  std::vector<uint8_t> plain = Sample(4, 204800, 7);
  std::vector<uint8_t> packed = LzssEncode(plain);
  EXPECT_LT(packed.size(), plain.size() / 4);
  EXPECT_EQ(LzssDecode(packed), plain);
}

}  // namespace
