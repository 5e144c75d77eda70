// Element comments in the image's comment area: reading a full area into the
// project's list (a program read from a controller) and writing comments into a
// nearly full one, where every write walks the whole area for room.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "model/ImageBytes.h"
#include "model/TTvPLC.h"

namespace {

constexpr uint32_t kAreaTop = 0xFFFE;  // the closing 00 FF of the 0x400 family
constexpr uint32_t kLowerBound = 0xC000;

uint32_t PutEntry(TPLCMem& m, uint32_t at, uint16_t ref, const std::string& text) {
  m.Image[at] = 0x00;
  WriteWordLE(m.Image + at + 1, ref);
  std::memcpy(m.Image + at + 3, text.data(), text.size());
  return at + 3 + uint32_t(text.size());
}

// DocRefs of distinct elements: M0-M2001, then D0-D4095.
uint16_t NthRef(int n) { return n < 2002 ? uint16_t(2064 + n) : uint16_t(0x3000 + n - 2002); }

// Entries of 16 characters from head up with gapBetween free bytes after each,
// and room for one more entry at the top.
int FillArea(TPLCMem& m, uint32_t head, uint32_t gapBetween) {
  uint32_t p = head;
  int n = 0;
  while (p + 19 + gapBetween + 19 <= kAreaTop) {
    p = PutEntry(m, p, NthRef(n), "comment " + std::to_string(10000000 + n)) + gapBetween;
    ++n;
  }
  m.SetDocHead(uint16_t(head));
  m.UpdateChecksums(false);
  return n;
}

void BM_LoadFullCommentArea(benchmark::State& state) {
  TTvPLC plc;
  plc.ResetProgramState(16, 0x400);
  const int entries = FillArea(*plc.ProjectMem, kLowerBound, 0);
  for (auto _ : state) {
    plc.DocList.clear();
    benchmark::DoNotOptimize(plc.LoadDocsFromImage());
  }
  state.counters["entries"] = entries;
  state.counters["entries/s"] =
      benchmark::Counter(double(entries) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoadFullCommentArea)->Unit(benchmark::kMillisecond);

void BM_WriteIntoNearlyFullArea(benchmark::State& state) {
  TTvPLC plc;
  plc.ResetProgramState(16, 0x400);
  // Gaps of 4 bytes hold no entry; the room at the top does. A little room below
  // the head lets the comment pass the capacity check.
  const int entries = FillArea(*plc.ProjectMem, kLowerBound + 64, 4);
  for (auto _ : state) {
    if (!plc.SetDocText("X7", "written at top", true) || plc.ProjectMem->GetDocHead() != kLowerBound + 64)
      state.SkipWithError("the comment did not go to the top of the area");
    plc.SetDocText("X7", "", true);
  }
  state.counters["entries walked"] = entries;
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_WriteIntoNearlyFullArea)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
