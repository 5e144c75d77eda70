// The message pane taking 5,000 findings spread over a unit of 1,000
// networks (one iteration adds them all; clearing is not timed), and the
// editor's search that finds nothing in a unit of 3,000 networks (one
// iteration is one whole search to the "nothing found" notice).
#include <benchmark/benchmark.h>

#include <QLayout>
#include <QListWidget>
#include <memory>

#include "editor/TFormDockMessage.h"
#include "editor/TFormLadderEdit.h"
#include "editor/core/TTvSectionEdit.h"
#include "editor/core/tests/support/EditorPrograms.h"
#include "editor/core/tests/support/EditorTestHost.h"

namespace {

using namespace editor_test;

// Series networks of 2 to 9 contacts on varying inputs.
std::vector<Words> Networks(int count) {
  std::vector<Words> nets;
  for (int i = 0; i < count; ++i) {
    Words w = SeriesNet(2 + i % 8);
    w[0] = uint16_t(0x4000 | (i % 64));
    nets.push_back(w);
  }
  return nets;
}

void BM_MessagePaneAdd5000Findings(benchmark::State& state) {
  EditorTestHost host;
  auto plc = std::make_unique<TTvPLC>();
  plc->SetHost(host.Model());
  if (!BuildProgram(*plc, 0x471, Networks(1000))) return state.SkipWithError("program not built");
  const TTvSection& unit = *plc->MainSections.Objects(0);
  TFormDockMessage pane(nullptr, *plc);
  const AnsiString text = "X12 used as a coil twice";
  for (auto _ : state) {
    for (int i = 0; i < 5000; ++i) {
      const uint16_t address = unit.Nets[size_t(i * 7 % 1000)]->Start;
      pane.AddMessage(uint32_t(0x5001 + i % 16) << 16 | address, uint32_t((i % 11) << 8), 0, text);
    }
    state.PauseTiming();
    if (pane.ListBox->count() != 5000) state.SkipWithError("a finding was not listed");
    pane.ClearAll();
    state.ResumeTiming();
  }
  state.counters["networks"] = double(unit.Nets.size());
}
BENCHMARK(BM_MessagePaneAdd5000Findings)->Unit(benchmark::kMillisecond);

void BM_SearchWithoutHitIn3000Networks(benchmark::State& state) {
  EditorTestHost host;
  auto plc = std::make_unique<TTvPLC>();
  plc->SetHost(host.Model());
  if (!BuildProgram(*plc, 0x471, Networks(3000))) return state.SkipWithError("program not built");
  TTvEditConfig config;
  TFormLadderEdit form(nullptr, host.Editor(), *plc, config);
  form.resize(1200, 800);
  form.layout()->activate();
  TTvSection& unit = *plc->MainSections.Objects(0);
  form.OpenSection(&unit);
  int searches = 0;
  for (auto _ : state) {
    if (form.FindNode(false, true, "M100", 0xCF3F, true)) state.SkipWithError("M100 was found");
    ++searches;
  }
  state.counters["networks"] = double(unit.Nets.size());
  state.counters["notices"] = double(host.boxes.size()) / searches;
}
BENCHMARK(BM_SearchWithoutHitIn3000Networks)->Unit(benchmark::kMillisecond);

}  // namespace
