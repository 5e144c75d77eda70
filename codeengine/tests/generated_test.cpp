// Seeded generator runs over the decoder, the compiler, the operand checks and the
// header checks: many networks, damaged rows, operand texts and images that no
// hand-written case would think of, each held to the contract its export promises.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "frame/TranslationErrors.h"
#include "ladder/NodeGrid.h"
#include "ladder/SameDrawing.h"
#include "quillcore/Quillcore18.h"
#include "support/CodeWords.h"
#include "support/Drawing.h"

namespace quillcore {
namespace {

using test::Code;
using test::Decode;
using test::Drawing;
using test::Hex;
using test::SameDrawing;
using test::WordAt;

constexpr uint16_t kOsVersions[] = {0x300, 0x400, 0x550};
constexpr uint16_t kUntouched = 0x5A5A;

void SetOs(uint16_t os) { SetLadSysPara(0, os < 0x400 ? 3 : 4, os, 0); }

// Words that look like instructions often enough to make networks: element words,
// function and special heads, prefixes, small operands, and plain noise.
std::vector<uint16_t> RandomNetwork(std::mt19937& rng) {
  const int n = 1 + int(rng() % 24);
  std::vector<uint16_t> words(static_cast<size_t>(n));
  for (uint16_t& w : words) {
    switch (rng() % 8) {
      case 0:
        w = uint16_t(0x4000 | rng() % 0x2000);
        break;
      case 1:
        w = uint16_t(0x8000 | rng() % 0x4000);
        break;
      case 2:
        w = uint16_t(0xC000 | rng() % 0x1000);
        break;
      case 3:
        w = uint16_t(0xF000 | rng() % 0x1000);
        break;
      case 4:
        w = uint16_t(rng() % 64);
        break;
      case 5:
        w = uint16_t(0xE000 | rng() % 0x1000);
        break;
      default:
        w = uint16_t(rng());
        break;
    }
  }
  if (rng() % 2 == 0) words[0] = uint16_t(0x4000 | rng() % 256);
  return words;
}

// The length of the network at word `at` of compiled values, as GetNetLen reads it.
int32_t NetworkLength(const std::vector<uint16_t>& values, size_t at) {
  std::vector<uint16_t> rest(values.begin() + ptrdiff_t(at), values.end());
  const std::vector<uint16_t> code = Code(rest, 128);
  return GetNetLen(code.data());
}

struct CompileResult {
  int32_t error = -1;
  std::vector<uint16_t> words;  // values
  std::string broken;           // the first broken rule, empty when none
};

// Compiles rows and holds the result to NodeTranCode's contract: a refusal writes
// nothing; success writes at most 128 words that split, where the compiler numbered
// the networks, into networks its decoder draws.
CompileResult CompileChecked(NetNodeRow* rows, int32_t count) {
  CompileResult result;
  std::vector<NetNodeRow> before(rows, rows + count);
  std::vector<uint16_t> out(kMaxRows * 64, kUntouched);
  int32_t words = -1;
  result.error = NodeTranCode(rows, count, out.data(), &words);
  const auto untouchedFrom = [&out](size_t from) {
    return std::all_of(out.begin() + ptrdiff_t(from), out.end(), [](uint16_t w) { return w == kUntouched; });
  };
  if (result.error != 0) {
    if (words != 0 || !untouchedFrom(0) ||
        std::memcmp(rows, before.data(), sizeof(NetNodeRow) * size_t(count)) != 0)
      result.broken = "refused with " + std::to_string(result.error) + " but wrote";
    return result;
  }
  if (words < 0 || words > 128 || !untouchedFrom(size_t(words))) {
    result.broken = "success with " + std::to_string(words) + " words";
    return result;
  }
  for (int i = 0; i < words; ++i) result.words.push_back(WordAt(out, size_t(i)));
  std::vector<int32_t> starts;
  for (int r = 0; r < count; ++r)
    if (rows[r].rowFlags & rfFirst) starts.push_back(rows[r].startWord);
  size_t at = 0;
  for (size_t k = 0; at < size_t(words); ++k) {
    const int32_t length = NetworkLength(result.words, at);
    const int32_t expected = k + 1 < starts.size() ? starts[k + 1] - starts[k] : int32_t(size_t(words) - at);
    if (length <= 0 || length != expected) {
      result.broken = "network " + std::to_string(k) + " written as " + std::to_string(expected) +
                      " words, read as " + std::to_string(length);
      return result;
    }
    const std::vector<uint16_t> network(result.words.begin() + ptrdiff_t(at),
                                        result.words.begin() + ptrdiff_t(at) + length);
    if (const int32_t e = Decode(network).error; e != 0) {
      result.broken = "network " + std::to_string(k) + " not drawn (" + std::to_string(e) + ")";
      return result;
    }
    at += size_t(length);
  }
  return result;
}

// Decoded, compiled and decoded again: the same drawing or a refusal, for networks
// from the generator on three OS versions.
TEST(Generated, DecodedNetworksKeepTheContract) {
  std::mt19937 rng(14);
  int drawn = 0, refused = 0;
  for (int i = 0; i < 90000; ++i) {
    const uint16_t os = kOsVersions[i % 3];
    SetOs(os);
    const std::vector<uint16_t> words = RandomNetwork(rng);
    Drawing d = Decode(words);
    if (d.error != 0) continue;
    ++drawn;
    const Drawing original = d;
    const CompileResult c = CompileChecked(d.rows, d.count);
    ASSERT_EQ(c.broken, "") << "OS " << std::hex << os << ": " << Hex(words);
    if (c.error != 0) {
      ++refused;
      continue;
    }
    // A drawing of empty cells has no instruction, and only such a drawing.
    const bool empty = std::all_of(original.rows, original.rows + original.count, IsEmptyRow);
    ASSERT_EQ(c.words.empty(), empty) << "OS " << std::hex << os << ": " << Hex(words);
    if (empty) continue;
    const Drawing again = Decode(c.words);
    ASSERT_TRUE(SameDrawing(original, again))
        << "OS " << std::hex << os << ": " << Hex(words) << "-> " << Hex(c.words);
  }
  // The generator must reach the compiler, and the compiler must take nearly all of it.
  EXPECT_GT(drawn, 20000);
  EXPECT_LT(refused, drawn / 50);
}

// Drawings damaged at random bytes of their cells and row heads: the compile refuses
// without writing, or writes networks its decoder draws.
TEST(Generated, DamagedRowsCompileToDrawnNetworksOrAreRefused) {
  std::mt19937 rng(15);
  int compiled = 0, tried = 0;
  for (int i = 0; tried < 20000 && i < 200000; ++i) {
    const uint16_t os = kOsVersions[i % 3];
    SetOs(os);
    Drawing d = Decode(RandomNetwork(rng));
    if (d.error != 0) continue;
    ++tried;
    const int patches = 1 + int(rng() % 4);
    std::string what;
    for (int p = 0; p < patches; ++p) {
      const int r = int(rng() % uint32_t(d.count + 1)) % kMaxRows;
      // Mostly the cells, sometimes the head fields before the text.
      const size_t offset =
          rng() % 4 == 0 ? rng() % 12 : offsetof(NetNodeRow, cells) + rng() % sizeof d.rows[0].cells;
      const uint8_t value = rng() % 3 == 0 ? uint8_t(1u << (rng() % 8)) : uint8_t(rng());
      reinterpret_cast<uint8_t*>(&d.rows[r])[offset] = value;
      what += " row " + std::to_string(r) + " byte " + std::to_string(offset) + "=" + std::to_string(value);
    }
    const int32_t count = rng() % 8 == 0 ? int32_t(1 + rng() % kMaxRows) : d.count;
    const CompileResult c = CompileChecked(d.rows, count);
    ASSERT_EQ(c.broken, "") << "OS " << std::hex << os << std::dec << what;
    if (c.error == 0) ++compiled;
  }
  EXPECT_EQ(tried, 20000);
  EXPECT_GT(compiled, 1000);
}

// Operand texts built from the pieces operands are made of: every answer is a known
// code, and the yes/no forms agree with the code forms.
TEST(Generated, OperandChecksAnswerKnownCodesConsistently) {
  static const char* const kPieces[] = {
      "X",   "Y", "M", "S", "T", "C",  "R",   "D",     "K",     "H", "F", "E", "P", "TR", "FO",       "TMR",
      "CTR", "0", "1", "7", "9", "10", "255", "32767", "65536", "-", "+", ".", "@", " ",  "\xB0\xA1", ""};
  const auto known = [](int32_t code) { return code == 0 || (code >= 600 && code <= 636) || code == 1024; };
  std::mt19937 rng(16);
  for (int i = 0; i < 60000; ++i) {
    const uint16_t os = kOsVersions[i % 3];
    SetOs(os);
    std::string text;
    for (int n = int(rng() % 5); n >= 0; --n) text += kPieces[rng() % std::size(kPieces)];
    const int32_t kind = int32_t(rng() % 24);
    const int32_t node = CheckNodeParaCR(text.c_str(), kind);
    ASSERT_TRUE(known(node)) << text << " kind " << kind << ": " << node;
    ASSERT_EQ(CheckNodePara(text.c_str(), kind), node != 0) << text << " kind " << kind;

    const bool special = rng() % 4 == 0;
    const bool d32 = rng() % 2 == 0;
    const int32_t code = special ? int32_t(rng() % 14) : int32_t(rng() % 222);
    const int32_t index = int32_t(rng() % 17);
    const int32_t fun = CheckFunParaCR(text.c_str(), special, d32, code, index, 0, 0);
    ASSERT_TRUE(known(fun)) << text << " code " << code << " operand " << index << ": " << fun;
    ASSERT_EQ(CheckFunPara(text.c_str(), special, d32, code, index, 0), fun != 0)
        << text << " code " << code << " operand " << index;
  }
}

// Images built by the engine from generated code, then with header bytes damaged:
// the check answers 0 or 1 and the loader agrees; the repair writes only the header
// and what it builds passes the check and stays as it is when repaired again.
TEST(Generated, HeaderChecksAndRepairsKeepTheirBounds) {
  constexpr int32_t kWords = 32768;
  std::mt19937 rng(17);
  for (int i = 0; i < 300; ++i) {
    const uint16_t os = kOsVersions[i % 3];
    const uint8_t model = os < 0x400 ? 3 : 4;
    SCOPED_TRACE(testing::Message() << "round " << i << ", OS " << std::hex << os);
    std::vector<uint16_t> image(kWords, 0xFFFF);
    for (size_t w = 0x100; w < 0x100 + rng() % 400; ++w) image[w] = uint16_t(rng());
    // The repair writes back only the header it builds for the V4.0 layout.
    if (!CorrectLadCode(model, os, 0, image.data(), kWords) && os >= 0x400) {
      SetOs(os);
      ASSERT_EQ(GetLadHeadSyntax(image.data(), kWords), 0) << "the repaired header fails the check";
      std::vector<uint16_t> again = image;
      CorrectLadCode(model, os, 0, again.data(), kWords);
      ASSERT_EQ(again, image) << "a repaired image changed when repaired again";
    }
    auto* bytes = reinterpret_cast<uint8_t*>(image.data());
    for (int p = int(rng() % 6); p >= 0; --p) bytes[rng() % 512] = uint8_t(rng());
    const int32_t words = rng() % 4 == 0 ? int32_t(rng() % kWords) : kWords;
    SetOs(os);
    const int32_t header = GetLadHeadSyntax(image.data(), words);
    ASSERT_TRUE(header == 0 || header == 1) << header;
    ASSERT_EQ(SetPLCCode(image.data(), words), header == 1);
    std::vector<uint16_t> repaired = image;
    CorrectLadCode(model, os, 0, repaired.data(), words);
    ASSERT_TRUE(std::equal(repaired.begin() + 256, repaired.end(), image.begin() + 256))
        << "the repair wrote past the header";
  }
}

}  // namespace
}  // namespace quillcore
