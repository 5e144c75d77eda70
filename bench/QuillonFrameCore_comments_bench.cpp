// Element comments and the image's comment area with 3,000 comments: switching
// "comments in the program" on (every comment written into the area one by
// one) and relocating them (the area rebuilt from the list).
#include <benchmark/benchmark.h>

#include <string>

#include "frame/core/CommentStore.h"
#include "model/DocArea.h"
#include "model/TTvPLC.h"

namespace {

constexpr int kComments = 3000;

// 3,000 distinct elements (M0-M2001, then D0 on) with short comments, so that
// all of them fit the comment area of the 0x400 family (16 KB).
void FillList(TTvPLC& plc) {
  plc.ClearProgram();
  plc.ResetProgramState(16, 0x400);
  plc.ClearDocFlags();
  for (int i = 0; i < kComments; ++i) {
    const std::string ref = i < 2002 ? "M" + std::to_string(i) : "D" + std::to_string(i - 2002);
    plc.DocList[ref] = TvDocInf{std::to_string(i % 100), ""};
  }
}

size_t EntriesInArea(const TPLCMem& m) {
  DocAreaRange area;
  return DocAreaOf(m, area) ? ReadDocEntries(m, area).size() : 0;
}

void BM_CommentsIntoProgram(benchmark::State& state) {
  TTvPLC plc;
  FillList(plc);
  for (auto _ : state) {
    state.PauseTiming();
    EmptyCommentArea(*plc.ProjectMem);
    state.ResumeTiming();
    if (2u * plc.ProjectMem->GetDocFree() < CommentAreaNeed(plc.DocList)) state.SkipWithError("does not fit");
    for (const auto& [ref, doc] : plc.DocList)
      if (!plc.WriteDocToImage(ref, doc.Comment)) state.SkipWithError("a comment found no room");
  }
  state.counters["comments"] = double(EntriesInArea(*plc.ProjectMem));
}
BENCHMARK(BM_CommentsIntoProgram)->Unit(benchmark::kMillisecond);

void BM_RelocateComments(benchmark::State& state) {
  TTvPLC plc;
  FillList(plc);
  for (auto _ : state) {
    const CommentStoreResult r = StoreCommentsInArea(plc);
    if (!r.complete || r.stored != kComments) state.SkipWithError("not every comment was stored");
  }
  state.counters["comments"] = double(EntriesInArea(*plc.ProjectMem));
}
BENCHMARK(BM_RelocateComments)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
