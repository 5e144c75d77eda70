// Building the program model from a full project image and laying it back: most
// of the time a project takes to open.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "model/TTvPLC.h"
#include "model/tests/support/ProgramImages.h"

namespace {

// A 0x400-family image whose program area is nearly full of compiled networks.
struct FullImage {
  FullImage() {
    plc.ResetProgramState(16, 0x400);
    const model_test::LaidProgram laid = model_test::LayProgram(plc, 3000, 3000);
    networks = double(laid.mainStarts.size() + laid.subStarts.size());
    image.assign(plc.ProjectMem->Image, plc.ProjectMem->Image + TPLCMem::kImageSize);
  }
  void Restore() {
    plc.ClearProgram();
    std::memcpy(plc.ProjectMem->Image, image.data(), image.size());
  }
  TTvPLC plc;
  std::vector<uint8_t> image;
  double networks = 0;
};

void BM_ImageToSections(benchmark::State& state) {
  FullImage full;
  for (auto _ : state) {
    state.PauseTiming();
    full.Restore();
    state.ResumeTiming();
    benchmark::DoNotOptimize(full.plc.ImageToSections(nullptr, nullptr));
  }
  state.counters["networks"] = full.networks;
  state.counters["words used"] = full.plc.ProjectMem->GetProgramUsed();
}
BENCHMARK(BM_ImageToSections)->Unit(benchmark::kMillisecond);

void BM_SectionsToImage(benchmark::State& state) {
  FullImage full;
  full.Restore();
  full.plc.ImageToSections(nullptr, nullptr);
  for (auto _ : state) full.plc.SectionsToImage();
  state.counters["networks"] = full.networks;
}
BENCHMARK(BM_SectionsToImage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
