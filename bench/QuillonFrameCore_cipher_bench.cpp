// The communication trace kept between runs: 204,800 bytes enciphered with
// compression at exit and deciphered at start, as the main form does it.
// Three fillings: empty, half full of frame records, and noise.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "link/core/SettingsFiles.h"
#include "model/CryptLib.h"
#include "model/Lzss.h"

namespace {

// The generator's seed is fixed, so a filling has the same bytes in each run and timings can be
// compared. Any kind other than 1 or 2 leaves the buffer all zero.
std::vector<uint8_t> Trace(int64_t kind) {
  std::vector<uint8_t> t(kLinkTraceSize, 0);
  std::mt19937 gen(1);
  if (kind == 1) {
    // The literal is split because a hex escape takes in every hex digit after it: "\x02" joined
    // to "01" would be read as one escape.
    const char frame[] =
        "\x02"
        "01"
        "46"
        "0012345678"
        "9A"
        "\x03";
    // Records start 40 bytes apart from offset 10. Each fills 23 bytes, a marker, four random
    // bytes and the 18-byte frame, so 17 zeros follow before the next.
    for (size_t at = 10; at + 40 < t.size() / 2; at += 40) {
      t[at] = 0x01;
      for (int i = 0; i < 4; ++i) t[at + 1 + size_t(i)] = uint8_t(gen());
      // The 1 taken off sizeof leaves out the literal's closing zero.
      std::copy(frame, frame + sizeof frame - 1, t.begin() + long(at) + 5);
    }
  } else if (kind == 2) {
    for (uint8_t& b : t) b = uint8_t(gen());
  }
  return t;
}

void BM_TraceEncipher(benchmark::State& state) {
  TCryptLib cipher("480317", 4725, 3092, true);
  std::vector<uint8_t> trace = Trace(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(cipher.EncryptFileData(trace));
  // The rate counts plain bytes, whatever size the result has, so the three fillings compare
  // directly.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kLinkTraceSize));
}
BENCHMARK(BM_TraceEncipher)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_TraceDecipher(benchmark::State& state) {
  TCryptLib cipher("480317", 4725, 3092, true);
  // Enciphering happens once, before the loop, with the same constructor arguments as the
  // deciphering, and stays out of the measured time.
  std::vector<uint8_t> sealed = cipher.EncryptFileData(Trace(state.range(0)));
  std::vector<uint8_t> plain;
  for (auto _ : state) {
    cipher.DecryptFileData(sealed, plain);
    benchmark::DoNotOptimize(plain.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kLinkTraceSize));
}
BENCHMARK(BM_TraceDecipher)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_LzssEncode(benchmark::State& state) {
  std::vector<uint8_t> trace = Trace(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(LzssEncode(trace));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kLinkTraceSize));
}
BENCHMARK(BM_LzssEncode)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
