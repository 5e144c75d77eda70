// Moving a full 0x400 project (2,000 networks) into the 0x550 family as the
// project-information command does: the limits, the system block, the new
// model, then the rebuild of tables, units, status pages and project tree.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <filesystem>
#include <vector>

#include "frame/TQuillon.h"
#include "model/TTvPLC.h"
#include "support/MainFormBench.h"

namespace {

constexpr int kNetworks = 2000;

// 2,000 networks of one contact and one coil each, in one unit.
std::vector<uint8_t> FullProject() {
  TTvPLC& plc = *PLC;
  plc.ResetProgramState(16, 0x400);
  TPLCMem& m = *plc.ProjectMem;
  uint32_t p = m.GetLadderHead();
  auto put = [&m, &p](uint16_t w) {
    m.Image[p++] = uint8_t(w >> 8);
    m.Image[p++] = uint8_t(w);
  };
  for (int n = 0; n < kNetworks; ++n) {
    put(uint16_t(0x4000 | (n % 256)));
    put(uint16_t(0xC100 | (n % 200)));
  }
  put(0xFFFF);
  put(0xFFFF);
  m.UpdateChecksums(false);
  plc.ImageToSections(nullptr, nullptr);
  return {m.Image, m.Image + TPLCMem::kImageSize};
}

// Laid once: the benchmark's runs start from the same image.
std::vector<uint8_t> image;

void BM_MoveTo550FamilyWithRebuild(benchmark::State& state) {
  TPLCMem& m = *PLC->ProjectMem;
  for (auto _ : state) {
    state.PauseTiming();
    std::copy(image.begin(), image.end(), m.Image);
    m.SetModel(16, 0x400);
    state.ResumeTiming();
    if (!Quillon->ConvertLayoutFamily(0x560, m.DetectLayoutFamily())) state.SkipWithError("refused");
    m.SetModel(16, 0x560);
    m.UpdateChecksums(false);
    Quillon->RefreshTables();
    Quillon->RefreshMainSections();
    Quillon->RefreshSubSections();
    Quillon->RefreshStatusPages();
    Quillon->RefreshProjectRoot();
  }
  state.counters["networks"] = kNetworks;
}
BENCHMARK(BM_MoveTo550FamilyWithRebuild)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  MainFormBench bench(argc, argv, "quillon-projectinfo-bench");
  Quillon->SetLinkState(1);
  image = FullProject();
  MainFormBench::Run(argc, argv);
  return 0;
}
