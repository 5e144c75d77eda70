// Cross-reference table of a full program: one call with room for the whole text, and
// the calls a caller makes with a small buffer, each rebuilding the table.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "quillcore/Quillcore18.h"

namespace {

// Times GetCrossRefViewT on one generated program in two ways: a single call with a 4 MiB buffer,
// and a loop of calls with 4096 bytes. Each benchmark builds its image and calls SetLadSysPara
// before the timed loop, so neither is measured. Put stores the high byte first whatever the
// host's byte order.
void Put(std::vector<uint16_t>& code, size_t i, uint16_t w) {
  const uint8_t bytes[2] = {uint8_t(w >> 8), uint8_t(w & 0xFF)};
  std::memcpy(&code[i], bytes, 2);
}

// The largest old-layout program: networks of contacts, coils and MOV boxes.
std::vector<uint16_t> BuildImage() {
  constexpr size_t kWords = 8087;
  std::vector<uint16_t> code(kWords, 0xFFFF);
  size_t at = 0;
  // The longest network takes 5 words, so the last one ends at word 8077 at the latest and the
  // rest of the buffer stays 0xFFFF.
  for (int n = 0; at + 12 < kWords - 2; ++n) {
    Put(code, at++, uint16_t(0x4000 | (n % 256)));
    Put(code, at++, uint16_t(0x8000 | ((n * 7) % 256)));
    if (n % 3 == 0) {
      Put(code, at++, 0xFCAC);
      Put(code, at++, uint16_t(2560 + 2 * (n % 3000)));
      Put(code, at++, uint16_t(2560 + 2 * ((n + 1) % 3000)));
    } else {
      Put(code, at++, uint16_t(0xC100 | (n % 256)));
    }
  }
  std::vector<uint16_t> image(32768);
  MovCodeToLadBuf(code.data(), int32_t(kWords), reinterpret_cast<uint8_t*>(image.data()), 65536);
  return image;
}

void BM_CrossRefOneCall(benchmark::State& state) {
  const std::vector<uint16_t> image = BuildImage();
  SetLadSysPara(0, 0x03, 0x300, 0);
  std::vector<char> out(4 << 20);
  int32_t length = 0;
  for (auto _ : state) {
    length = 0;
    benchmark::DoNotOptimize(GetCrossRefViewT(image.data(), 32768, 0, 66, int32_t(out.size()), nullptr,
                                              nullptr, out.data(), &length));
  }
  state.counters["bytes"] = double(length);
}
BENCHMARK(BM_CrossRefOneCall)->Unit(benchmark::kMillisecond);

void BM_CrossRefIn4KCalls(benchmark::State& state) {
  const std::vector<uint16_t> image = BuildImage();
  SetLadSysPara(0, 0x03, 0x300, 0);
  std::vector<char> out(4096);
  int calls = 0;
  for (auto _ : state) {
    int32_t position = 0;
    calls = 0;
    // position carries over from call to call and restarts at 0 in each iteration; the first
    // nonzero result ends the loop.
    while (GetCrossRefViewT(image.data(), 32768, 0, 66, int32_t(out.size()), nullptr, nullptr, out.data(),
                            &position) == 0)
      ++calls;
  }
  // The call that ended the loop was not counted: three zero results and a final nonzero one make
  // 4.
  state.counters["calls"] = double(calls + 1);
}
BENCHMARK(BM_CrossRefIn4KCalls)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
