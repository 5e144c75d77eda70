// The program comparison of a full project image with the controller's copy,
// 3,000 networks a side, a tenth or all of the controller's networks changed.
#include <benchmark/benchmark.h>

#include <memory>

#include "model/CompareImages.h"
#include "model/CompareReport.h"
#include "model/TTvPLC.h"
#include "model/tests/support/ProgramImages.h"

namespace {

struct ChangedImages {
  explicit ChangedImages(int everyNth) {
    plc.ResetProgramState(16, 0x400);
    const model_test::LaidProgram laid = model_test::LayProgram(plc, 3000, 0);
    networks = double(laid.mainStarts.size());
    controller = std::make_unique<TPLCMem>(*plc.ProjectMem);
    // The first instruction's element of a changed network: same length, other code.
    for (size_t i = 0; i < laid.mainStarts.size(); i += size_t(everyNth))
      controller->Image[laid.mainStarts[i] + 1] ^= 0x01;
  }
  TTvPLC plc;
  std::unique_ptr<TPLCMem> controller;
  double networks = 0;
};

void BM_CompareImages(benchmark::State& state) {
  ChangedImages images(int(state.range(0)));
  plc_compare::CompareOutcome out;
  for (auto _ : state) {
    plc_compare::CompareImages({*images.plc.ProjectMem, *images.controller, 1100, 0, 0x10000, false, nullptr},
                               out);
    const auto lines = plc_compare::NetworkLines(out.mainRecords, out.result.mainNets, out.projectMain,
                                                 [](uint16_t, plc_compare::NetLocation&) { return false; });
    benchmark::DoNotOptimize(
        plc_compare::BuildCompareReport(out.result, *images.plc.ProjectMem, *images.controller, lines, {}));
  }
  state.counters["networks"] = images.networks;
  state.counters["records"] = out.result.mainNets;
}
// Every tenth network changed, then every network.
BENCHMARK(BM_CompareImages)->Arg(10)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
