// PutElement at network 10 of a program that fills the program memory: the
// whole transaction (load, encode, commit, labels, laying out the image) per edit.
#include <benchmark/benchmark.h>

#include <memory>

#include "editor/core/TTvSectionEdit.h"
#include "editor/core/tests/support/EditorPrograms.h"

namespace {

using namespace editor_test;

void BM_PutElementInFullProgram(benchmark::State& state) {
  auto plc = std::make_unique<TTvPLC>();
  if (!BuildFullProgram(*plc, 100)) return state.SkipWithError("program not built");
  TTvEditConfig config;
  TTvSectionEdit edit({}, *plc, config);
  TTvSection& unit = *plc->MainSections.Objects(0);
  edit.SetSection(&unit);
  edit.UpdateViewSize();
  edit.SetCursor(1, 10);  // the second contact of network 10
  if (edit.NetIndex != 10) return state.SkipWithError("cursor not on network 10");
  bool closed = false;
  for (auto _ : state) {
    closed = !closed;
    if (!edit.PutElement(0, closed ? quillcore::nkContactNot : quillcore::nkContact, 1, false))
      return state.SkipWithError("edit refused");
  }
  state.counters["networks"] = double(unit.Nets.size());
  state.counters["words used"] = plc->ProjectMem->GetProgramUsed();
}
BENCHMARK(BM_PutElementInFullProgram)->Iterations(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
