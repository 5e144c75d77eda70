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

}  // namespace

BENCHMARK_MAIN();
