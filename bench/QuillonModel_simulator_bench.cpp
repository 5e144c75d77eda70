// The simulator bridge's tick: one simulated scan of a program area nearly
// full of compiled networks and the copy of every result into the element
// status table, with the real libSimvane.so beside the benchmark program.
// Counters: ticks per second and the networks scanned.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "model/TTvPLC.h"
#include "model/tests/support/ProgramImages.h"

namespace {

std::string ProgramFolder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path().string(); }

void BM_SimulatedTick(benchmark::State& state) {
  TTvPLC plc;
  plc.ResetProgramState(16, 0x400);
  const model_test::LaidProgram laid = model_test::LayProgram(plc, 3000, 3000);
  if (!plc.LoadSimulator(ProgramFolder().c_str())) {
    state.SkipWithError("libSimvane.so not found beside the benchmark");
    return;
  }
  plc.ResetSimuBreak();
  plc.StartSimulator();
  plc.SimColdStart = true;
  plc.SimuLoadProgram(true, false);
  plc.SimRun = true;
  for (auto _ : state) plc.SimuTick();
  state.counters["ticks/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["networks"] = double(laid.mainStarts.size() + laid.subStarts.size());
}
BENCHMARK(BM_SimulatedTick)->Unit(benchmark::kMicrosecond);

// The result copy alone.
void BM_ResultCopy(benchmark::State& state) {
  TTvPLC plc;
  plc.ResetProgramState(16, 0x400);
  if (!plc.LoadSimulator(ProgramFolder().c_str())) {
    state.SkipWithError("libSimvane.so not found beside the benchmark");
    return;
  }
  for (auto _ : state) plc.SimuCopyResults();
  state.counters["copies/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ResultCopy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
