// The section editing engine on large programs: moving the cursor through a
// long unit, and one edit near the start of a full program (the whole image is
// laid out again behind it).
#include <benchmark/benchmark.h>

#include <memory>

#include "editor/core/TTvSectionEdit.h"
#include "editor/core/tests/support/EditorPrograms.h"

namespace {

using namespace editor_test;

void BM_MoveCursor(benchmark::State& state) {
  auto plc = std::make_unique<TTvPLC>();
  const std::vector<Words> nets(3000, SeriesNet(2));
  if (!BuildProgram(*plc, 0x400, nets)) return state.SkipWithError("program not built");
  TTvEditConfig config;
  TTvSectionEdit edit({}, *plc, config);
  edit.SetSection(plc->MainSections.Objects(0));
  edit.UpdateViewSize();
  edit.SetCursor(0, int(state.range(0)));
  bool down = true;
  for (auto _ : state) {
    edit.MoveCursor(0, down ? VK_DOWN : VK_UP);
    down = !down;
  }
  state.counters["networks"] = double(plc->MainSections.Objects(0)->Nets.size());
  state.counters["line"] = double(state.range(0));
}
BENCHMARK(BM_MoveCursor)->Arg(0)->Arg(1500)->Arg(2999)->Unit(benchmark::kMicrosecond);

void BM_EditNearStartOfFullProgram(benchmark::State& state) {
  auto plc = std::make_unique<TTvPLC>();
  if (!BuildFullProgram(*plc, 100)) return state.SkipWithError("program not built");
  TTvEditConfig config;
  TTvSectionEdit edit({}, *plc, config);
  TTvSection& unit = *plc->MainSections.Objects(0);
  edit.SetSection(&unit);
  edit.UpdateViewSize();
  edit.SetCursor(0, 1);
  bool closed = false;
  for (auto _ : state) {
    // One cell: the first contact turns normally closed and back.
    closed = !closed;
    const bool ok = edit.Transact([&](TLabelShift&) {
      edit.RowBuf[0].cells[0].kind = closed ? quillcore::nkContactNot : quillcore::nkContact;
      return true;
    });
    if (!ok) return state.SkipWithError("edit refused");
  }
  state.counters["networks"] = double(unit.Nets.size());
  state.counters["words used"] = plc->ProjectMem->GetProgramUsed();
}
BENCHMARK(BM_EditNearStartOfFullProgram)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
