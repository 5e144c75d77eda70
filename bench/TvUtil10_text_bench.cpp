// Throughput of the utilities used on every frame and table refresh: CRC-16
// of a program image, operand text reading, and masking of a 32 KB image.
#include <benchmark/benchmark.h>

#include <vector>

#include "tvutil/Crc16.h"
#include "tvutil/LadderMask.h"
#include "tvutil/OperandRef.h"

namespace {

void BM_Crc16Image(benchmark::State& state) {
  std::vector<unsigned char> image(kLadderImageSize);
  // 31 is odd, so each run of 256 bytes holds every byte value once: 0, 31, 62, and so on, with 9
  // * 31 = 279 stored as 23.
  for (size_t i = 0; i < image.size(); ++i) image[i] = (unsigned char)(i * 31);
  for (auto _ : state) benchmark::DoNotOptimize(CRC16(image.data(), image.size(), 0xFFFF));
  state.SetBytesProcessed(int64_t(state.iterations()) * kLadderImageSize);
}
BENCHMARK(BM_Crc16Image);

void BM_MaskUnmask(benchmark::State& state) {
  std::vector<unsigned char> image(kLadderImageSize, 0x55);
  for (auto _ : state) {
    // The pad is part of the image, so its refill is timed along with both mask calls. The image
    // is not reset to 0x55 between passes.
    Randomize(image.data() + kLadderPadOffset, kLadderPadSize);
    LadderMask(image.data());
    LadderUnMask(image.data());
    benchmark::DoNotOptimize(image.data());
  }
}
BENCHMARK(BM_MaskUnmask);

void BM_StrToType(benchmark::State& state) {
  const char* texts[] = {"X12", "M1912", "R5000", "DWM1880", "FFH", "-2147483648", "'AB'", "1.5E3", "P9"};
  for (auto _ : state) {
    for (const char* t : texts) {
      unsigned char type;
      uint32_t number;
      benchmark::DoNotOptimize(StrToType(t, type, number));
    }
  }
  // An item is one text, not one pass over the table: 1000 iterations over nine texts count as
  // 9000 items.
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(std::size(texts)));
}
BENCHMARK(BM_StrToType);

}  // namespace

BENCHMARK_MAIN();
