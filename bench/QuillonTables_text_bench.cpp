// The text table editor's work on every keystroke for the largest text a
// table holds (8 KB packed): check and preview, packing, and both together
// as the editor runs them, in each format.
#include <benchmark/benchmark.h>

#include <vector>

#include "tables/core/TextTableContent.h"

namespace {

constexpr uint16_t kOS = 0x400;

// A report with texts, fields, byte runs and breaks (ASCII), or texts,
// fields, bit fields and position codes (QVD), one item group a line, as long
// as its packed form fits a table (raw: with its line breaks).
AnsiString LargestText(TextPreviewFormat format = pfASCII) {
  const char* line = format == pfQVD
                         ? "'Tank ',\"2R100\",' level ',\"6.2R200\",' mm',12S,\"1X0B\",3P,\r\n"
                         : "'Tank ',\"2R100\",' level ',\"6.2R200\",' mm',5X,\"4D10H\",2X0D0A,/,\r\n";
  AnsiString text;
  while (CheckTextTable(format, text + line, kOS).state != TextTableState::Invalid) text += line;
  return text;
}

void BM_Preview(benchmark::State& state) {
  const AnsiString text = LargestText();
  for (auto _ : state) {
    std::vector<AnsiString> lines;
    benchmark::DoNotOptimize(PreviewAsciiFormat(text, lines, kOS));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_Preview)->Unit(benchmark::kMicrosecond);

void BM_Encode(benchmark::State& state) {
  const AnsiString text = LargestText();
  for (auto _ : state) benchmark::DoNotOptimize(EncodeTextTable(text));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_Encode)->Unit(benchmark::kMicrosecond);

// The refresh of one keystroke: check, preview and pack in the format.
void BM_Keystroke(benchmark::State& state) {
  const auto format = TextPreviewFormat(state.range(0));
  const AnsiString text = LargestText(format);
  bool accepted = false;
  for (auto _ : state) {
    const TextTableCheck check = CheckTextTable(format, text, kOS);
    accepted = check.state != TextTableState::Invalid;
    benchmark::DoNotOptimize(check.words.data());
  }
  if (!accepted) state.SkipWithError("the text should be accepted");
  state.SetLabel(format == pfASCII ? "ASCII" : format == pfQVD ? "QVD" : "none (raw)");
}
BENCHMARK(BM_Keystroke)->Arg(pfASCII)->Arg(pfQVD)->Arg(pfNone)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
