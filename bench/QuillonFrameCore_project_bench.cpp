// Opening and saving a full project file: 2,000 networks in 50 units, 3,000
// element comments, 50 tables, status pages and modules. Opening parses and
// stores every record and rebuilds the program model; saving builds the
// file, writes it atomically and reads it back to compare the image, as a
// save under a name does (twice: the copy beside the program and the file);
// the auto-save writes one copy without the check.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "frame/core/ProjectFile.h"
#include "frame/core/tests/support/ProjectStoresFixture.h"
#include "model/TTvPLC.h"

namespace {

using frame_test::ProjectStoresHolder;

const frame_test::FullProjectShape kShape = {1950, 50, 50, 2000, 3000, 50};

struct FullFile {
  FullFile() {
    frame_test::FullProject(holder, kShape);
    bytes = *BuildProjectFile(naming, holder.Stores());
    path = (std::filesystem::temp_directory_path() / "quillon-project-bench.qxl").string();
  }
  ~FullFile() { std::filesystem::remove(path); }

  bool Open() {
    holder.Clear();
    TProjectFileContents contents;
    if (!ParseProjectRecords(bytes.data(), bytes.size(), contents)) return false;
    StartProjectLoad(*ReadProjectHeader(bytes.data(), bytes.size()), "bench.qxl", naming, holder.Stores());
    ApplyProjectContents(contents, holder.Stores());
    return PLC->ImageToSections(&contents.Sections, &contents.NetComments);
  }

  bool SaveChecked() {
    if (!WriteProjectFileAtomic(path, naming, holder.Stores())) return false;
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return CheckProjectImage(back.data(), back.size(), PLC->ProjectMem->Image) == TImageCheck::Same;
  }

  TNamingTable naming = frame_test::DefaultNaming();
  ProjectStoresHolder holder;
  std::vector<uint8_t> bytes;
  std::string path;
};

void Counters(benchmark::State& state, const FullFile& f) {
  int nets = 0;
  for (const SectionList* list : {&PLC->MainSections, &PLC->SubSections})
    for (int i = 0; i < list->Count(); ++i)
      for (const auto& net : list->Objects(i)->Nets) nets += net->Length > 0;
  state.counters["networks"] = nets;
  state.counters["units"] = PLC->MainSections.Count() + PLC->SubSections.Count();
  state.counters["comments"] = double(PLC->DocList.size());
  state.counters["tables"] = f.holder.Tables.Count();
  state.counters["file KB"] = double(f.bytes.size()) / 1024;
}

void BM_OpenProject(benchmark::State& state) {
  FullFile f;
  for (auto _ : state) benchmark::DoNotOptimize(f.Open());
  Counters(state, f);
}
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond);

void BM_SaveProjectWithReadBack(benchmark::State& state) {
  FullFile f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f.SaveChecked());  // the copy beside the program
    benchmark::DoNotOptimize(f.SaveChecked());  // the file itself
  }
  Counters(state, f);
}
BENCHMARK(BM_SaveProjectWithReadBack)->Unit(benchmark::kMillisecond);

void BM_AutoSave(benchmark::State& state) {
  FullFile f;
  for (auto _ : state) benchmark::DoNotOptimize(WriteProjectFileAtomic(f.path, f.naming, f.holder.Stores()));
  Counters(state, f);
}
BENCHMARK(BM_AutoSave)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
