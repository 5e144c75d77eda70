// Decoding speed of the code engine over a large generated program image.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "quillcore/Quillcore18.h"

namespace {

constexpr int kImageWords = 32768;

void Put(std::vector<uint16_t>& code, size_t i, uint16_t w) {
  const uint8_t bytes[2] = {uint8_t(w >> 8), uint8_t(w & 0xFF)};
  std::memcpy(&code[i], bytes, 2);
}

// Networks of a few contacts in series, a parallel branch, coils and now and then a
// timer, until the image is nearly full; returns the start word of every network.
std::vector<int32_t> BuildImage(std::vector<uint16_t>& code) {
  code.assign(kImageWords + 128, 0xFFFF);
  std::vector<int32_t> starts;
  size_t at = 0;
  for (int n = 0; at + 40 < kImageWords; ++n) {
    starts.push_back(int32_t(at));
    Put(code, at++, uint16_t(0x4000 | (n % 256)));
    for (int i = 0; i < 2 + n % 6; ++i) Put(code, at++, uint16_t(0x8000 | ((n + i) % 256)));
    Put(code, at++, uint16_t(0xA000 | ((n + 7) % 256)));
    if (n % 5 == 0) {
      Put(code, at++, 0xFD81);
      Put(code, at++, 100);
      Put(code, at++, uint16_t(912 + 2 * (n % 200)));
    } else {
      Put(code, at++, uint16_t(0xC100 | (n % 256)));
    }
    Put(code, at++, uint16_t(0xC200 | (n % 256)));
  }
  return starts;
}

void BM_NetLenWholeImage(benchmark::State& state) {
  std::vector<uint16_t> code;
  const std::vector<int32_t> starts = BuildImage(code);
  SetLadSysPara(0, 0x04, 0x400, 0);
  for (auto _ : state) {
    for (int32_t s : starts) benchmark::DoNotOptimize(GetNetLen(code.data() + s));
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(starts.size()));
  state.counters["networks"] = double(starts.size());
}
BENCHMARK(BM_NetLenWholeImage)->Unit(benchmark::kMillisecond);

// Every network of the image drawn as node rows.
void BM_CodeTranNodeWholeImage(benchmark::State& state) {
  std::vector<uint16_t> code;
  const std::vector<int32_t> starts = BuildImage(code);
  SetLadSysPara(0, 0x04, 0x400, 0);
  static NetNodeRow rows[17];
  for (auto _ : state) {
    for (size_t i = 0; i < starts.size(); ++i) {
      const int32_t words = (i + 1 < starts.size() ? starts[i + 1] : kImageWords) - starts[i];
      int32_t rowCount = 0;
      benchmark::DoNotOptimize(CodeTranNode(code.data() + starts[i], words, rows, &rowCount));
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(starts.size()));
}
BENCHMARK(BM_CodeTranNodeWholeImage)->Unit(benchmark::kMillisecond);

// Typical networks: parallel pairs in series, a TR fan-out, a counter with two inputs.
const std::vector<std::vector<uint16_t>> kTypical = {
    {0x4000, 0xA001, 0x6002, 0xA003, 0xE200, 0xC100},
    {0x4000, 0x8001, 0xC400, 0x8002, 0xC100, 0x6400, 0x8003, 0xC101, 0x6400, 0x8004, 0xC102},
    {0x4000, 0x6001, 0xF940, 0x0005, 1424},
};

std::vector<uint16_t> AsCode(const std::vector<uint16_t>& words) {
  std::vector<uint16_t> code(words.size());
  for (size_t i = 0; i < words.size(); ++i) Put(code, i, words[i]);
  return code;
}

void BM_DecodeTypicalNetwork(benchmark::State& state) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  const std::vector<uint16_t> code = AsCode(kTypical[size_t(state.range(0))]);
  static NetNodeRow rows[17];
  for (auto _ : state) {
    int32_t rowCount = 0;
    benchmark::DoNotOptimize(CodeTranNode(code.data(), int32_t(code.size()), rows, &rowCount));
  }
}
BENCHMARK(BM_DecodeTypicalNetwork)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_EncodeTypicalNetwork(benchmark::State& state) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  const std::vector<uint16_t> code = AsCode(kTypical[size_t(state.range(0))]);
  static NetNodeRow drawn[17], rows[17];
  int32_t rowCount = 0;
  CodeTranNode(code.data(), int32_t(code.size()), drawn, &rowCount);
  std::vector<uint16_t> out(202);
  for (auto _ : state) {
    std::memcpy(rows, drawn, sizeof rows);
    int32_t words = 0;
    benchmark::DoNotOptimize(NodeTranCode(rows, rowCount, out.data(), &words));
  }
}
BENCHMARK(BM_EncodeTypicalNetwork)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// ---- Listing, search and used maps over the same image ----

// Listing of every network of the image.
void BM_ListingWholeImage(benchmark::State& state) {
  std::vector<uint16_t> code;
  const std::vector<int32_t> starts = BuildImage(code);
  SetLadSysPara(0, 0x04, 0x400, 0);
  static char out[64 * 1024];
  for (auto _ : state) {
    for (size_t i = 0; i < starts.size(); ++i) {
      const int32_t words = (i + 1 < starts.size() ? starts[i + 1] : kImageWords) - starts[i];
      benchmark::DoNotOptimize(GetNetNMne(code.data() + starts[i], words, int32_t(i), out));
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(starts.size()));
}
BENCHMARK(BM_ListingWholeImage)->Unit(benchmark::kMillisecond);

// Every match of X10 (contacts, coils and box operands by reference) in every network,
// each network searched from its start until nothing more matches.
void BM_SearchWholeImage(benchmark::State& state) {
  std::vector<uint16_t> code;
  const std::vector<int32_t> starts = BuildImage(code);
  SetLadSysPara(0, 0x04, 0x400, 0);
  int64_t matches = 0;
  for (auto _ : state) {
    matches = 0;
    for (size_t i = 0; i < starts.size(); ++i) {
      const int32_t words = (i + 1 < starts.size() ? starts[i + 1] : kImageWords) - starts[i];
      int32_t row = 0, column = -1, index = 0;
      char text[32], text2[32];
      while (GetSchNetNode(code.data() + starts[i], words, row, column, index, "X10", 0xC43F, 0, &row,
                           &column, &index, text, text2))
        ++matches;
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(starts.size()));
  state.counters["matches"] = double(matches);
}
BENCHMARK(BM_SearchWholeImage)->Unit(benchmark::kMillisecond);

// The image's networks as the main program of a V4.0 image, as many as its program area
// (up to byte 0x9FFF) holds; returns how many.
size_t BuildV4Image(std::vector<uint16_t>& image) {
  std::vector<uint16_t> code;
  const std::vector<int32_t> starts = BuildImage(code);
  image.assign(kImageWords, 0xFFFF);
  uint8_t* b = reinterpret_cast<uint8_t*>(image.data());
  constexpr int32_t kFirstWord = 256, kLastWord = 0x9FFF / 2;
  size_t n = 0;
  while (n + 1 < starts.size() && kFirstWord + starts[n + 1] + 2 <= kLastWord) ++n;
  std::memcpy(b + 2 * kFirstWord, code.data(), size_t(starts[n]) * 2);
  auto le = [b](int at, uint16_t v) {
    b[at] = uint8_t(v & 0xFF);
    b[at + 1] = uint8_t(v >> 8);
  };
  const uint16_t end = uint16_t(2 * (kFirstWord + starts[n]));
  b[256] = 0x40;  // V4.0 layout below OS 0x500
  b[257] = 1;
  le(266, 0x0200);
  le(268, uint16_t(end + 2));
  le(270, uint16_t(end + 2));
  le(272, 0xA000);
  le(274, 0xA7FF);
  le(276, 0xA800);
  le(278, 0xA800);
  le(280, 0xBFFF);
  le(282, 0xC000);
  le(284, 0xFFFF);
  le(286, 0xFFFE);
  le(478, 0);
  const uint8_t signature[4] = {0x55, 0xAA, 0x00, 0xFF};
  std::memcpy(b + 508, signature, 4);
  return n;
}

void BM_UsedChkWholeImage(benchmark::State& state) {
  std::vector<uint16_t> image;
  const size_t networks = BuildV4Image(image);
  SetLadSysPara(0, 0x04, 0x400, 0);
  static uint8_t used[65056], used2[65056];
  for (auto _ : state) benchmark::DoNotOptimize(GetUsedChk(image.data(), kImageWords, used, used2));
  int usedElements = 0;
  for (size_t e = 0; e < sizeof used; e += 4)
    usedElements += (used[e] | used[e + 1] | used[e + 2] | used[e + 3]) != 0;
  state.counters["networks"] = double(networks);
  state.counters["used"] = double(usedElements);
}
BENCHMARK(BM_UsedChkWholeImage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
