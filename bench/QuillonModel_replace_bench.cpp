// Replacing a run of references across a program of 2,000 networks: the engine
// checks and rewrites every network, and each changed one is compiled and laid
// into the project image.
#include <benchmark/benchmark.h>

#include "model/TTvPLC.h"
#include "model/tests/support/ProgramImages.h"

namespace {

void BM_ReplaceAcrossTheProgram(benchmark::State& state) {
  TTvPLC plc;
  plc.ResetProgramState(16, 0x400);
  const model_test::LaidProgram laid = model_test::LayProgram(plc, 2000, 0);
  if (!plc.ImageToSections(nullptr, nullptr)) {
    state.SkipWithError("the program did not build");
    return;
  }
  for (auto _ : state) {
    // There and back again, so every round replaces the same operands.
    plc.ReplaceRefInProgram("X0", "X200", 20);
    plc.ReplaceRefInProgram("X200", "X0", 20);
  }
  state.counters["networks"] = double(laid.mainStarts.size());
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_ReplaceAcrossTheProgram)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
