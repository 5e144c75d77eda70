// Opening the largest register table (4,096 entries from D0) and the
// read-only register editor with all 3,072 words, each until its first paint
// is done (the form grabbed offscreen). Aim: under 100 ms each.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <QTemporaryDir>
#include <memory>

#include "model/TPLCMem.h"
#include "model/TTvPLC.h"
#include "model/TableType.h"
#include "tables/TFormROR.h"
#include "tables/TFormUReg.h"
#include "tables/core/TTableInf.h"
#include "tables/core/TTableInfs.h"

namespace {

// Settings go to a folder of the run's own.
struct Settings {
  Settings() { qputenv("QUILLON_CONFIG_DIR", dir.path().toLocal8Bit()); }
  QTemporaryDir dir;
};

void BM_RegisterTableOpen(benchmark::State& state) {
  Settings settings;
  TTableInfs list;
  TTableInf table(&list);
  table.Type = ttUReg;
  table.SetRef("D0");
  std::vector<uint16_t> words(4096);
  for (size_t i = 0; i < words.size(); ++i) words[i] = uint16_t(i * 7);
  StoreRecordWords(table.Data, words);
  for (auto _ : state) {
    TFormUReg editor;
    editor.SetTable(&table);
    editor.show();
    benchmark::DoNotOptimize(editor.grab());
  }
  state.counters["rows"] = double(words.size());
}
BENCHMARK(BM_RegisterTableOpen)->Unit(benchmark::kMillisecond);

void BM_ROREditorOpen(benchmark::State& state) {
  Settings settings;
  PLC->ResetProgramState(16, 0x450);
  TPLCMem& image = *PLC->ProjectMem;
  image.SetRORSize(kRORMaxWords);
  for (auto _ : state) {
    TFormROR editor;
    editor.RORImage = &image;
    editor.RORCount = image.GetRORSize();
    editor.show();
    benchmark::DoNotOptimize(editor.grab());
  }
  state.counters["rows"] = double(image.GetRORSize());
}
BENCHMARK(BM_ROREditorOpen)->Unit(benchmark::kMillisecond);

}  // namespace
