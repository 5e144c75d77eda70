// The program comparison of a full project image with the controller's copy,
// 3,000 networks a side, a tenth or all of the controller's networks changed.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "model/CompareImages.h"
#include "model/CompareReport.h"
#include "model/TTvPLC.h"
#include "model/tests/support/ProgramImages.h"

namespace {

constexpr int kNetworks = 3000;

// 3,000 distinct short networks (LD X, OUT Y) on each side; every nth of the
// controller's changed in its contact: same length, other code.
struct ChangedImages {
  explicit ChangedImages(int everyNth) {
    plc.ResetProgramState(16, 0x400);
    TPLCMem& m = *plc.ProjectMem;
    SetLadSysPara(m.GetRORSize(), m.GetModelGeneration(), plc.GetLadOSVersion(), plc.GetLadFlags());
    uint32_t p = m.GetProgramStart();
    std::vector<uint32_t> starts;
    for (int n = 0; n < kNetworks; ++n) {
      const std::vector<uint8_t> code =
          model_test::CompileNet({uint16_t(0x4000 | n % 256), uint16_t(0xC100 | (n / 256) % 256)});
      starts.push_back(p);
      std::memcpy(m.Image + p, code.data(), code.size());
      p += uint32_t(code.size());
    }
    m.Image[p] = m.Image[p + 1] = 0xFF;
    m.SubStart = uint16_t(p + 2);
    m.ProgramEnd = uint16_t(p + 2);
    m.Image[p + 2] = m.Image[p + 3] = 0xFF;
    controller = std::make_unique<TPLCMem>(m);
    for (size_t i = 0; i < starts.size(); i += size_t(everyNth)) controller->Image[starts[i] + 1] ^= 0x01;
    networks = double(starts.size());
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
