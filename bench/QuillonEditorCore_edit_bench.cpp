// The section editing engine on large programs: moving the cursor through a
// long unit, one edit near the start of a full program (the whole image is
// laid out again behind it), and 1,000 PutElement edits at network 10.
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

// A program that fills the program memory, open in a section editor with the
// cursor on display column x, line y.
struct FullProgram {
  std::unique_ptr<TTvPLC> plc = std::make_unique<TTvPLC>();
  TTvEditConfig config;
  std::unique_ptr<TTvSectionEdit> edit;

  bool Open(int x, int y) {
    if (!BuildFullProgram(*plc, 100)) return false;
    edit = std::make_unique<TTvSectionEdit>(EditorHost{}, *plc, config);
    edit->SetSection(plc->MainSections.Objects(0));
    edit->UpdateViewSize();
    edit->SetCursor(x, y);
    return true;
  }
  void Count(benchmark::State& state) const {
    state.counters["networks"] = double(plc->MainSections.Objects(0)->Nets.size());
    state.counters["words used"] = plc->ProjectMem->GetProgramUsed();
  }
};

void BM_EditNearStartOfFullProgram(benchmark::State& state) {
  FullProgram program;
  if (!program.Open(0, 1)) return state.SkipWithError("program not built");
  TTvSectionEdit& edit = *program.edit;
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
  program.Count(state);
}
BENCHMARK(BM_EditNearStartOfFullProgram)->Unit(benchmark::kMillisecond);

// PutElement at network 10: the whole transaction (load, encode, commit,
// labels, laying out the image) per edit.
void BM_PutElementInFullProgram(benchmark::State& state) {
  FullProgram program;
  if (!program.Open(1, 10)) return state.SkipWithError("program not built");
  TTvSectionEdit& edit = *program.edit;
  if (edit.NetIndex != 10) return state.SkipWithError("cursor not on network 10");
  bool closed = false;
  for (auto _ : state) {
    closed = !closed;
    if (!edit.PutElement(0, closed ? quillcore::nkContactNot : quillcore::nkContact, 1, false))
      return state.SkipWithError("edit refused");
  }
  program.Count(state);
}
BENCHMARK(BM_PutElementInFullProgram)->Iterations(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
