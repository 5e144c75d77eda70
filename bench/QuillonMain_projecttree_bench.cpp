// Refreshing the project tree's program branches and the unit menus after a
// change, for 2,000 networks in 50 units (every other network a step
// network, so that half of them get a node).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "frame/TFormDockProjView.h"
#include "frame/TQuillon.h"
#include "model/TTvPLC.h"
#include "support/MainFormBench.h"

namespace {

constexpr int kUnits = 50, kNetsPerUnit = 40, kSubUnits = 5;

void Put(TPLCMem& m, uint32_t& p, std::initializer_list<uint16_t> words) {
  for (uint16_t w : words) {
    m.Image[p++] = uint8_t(w >> 8);
    m.Image[p++] = uint8_t(w);
  }
}

// The program: units of alternating step and plain networks, the last ones
// in the subroutine area.
void LayProgram() {
  TTvPLC& plc = *PLC;
  plc.ResetProgramState(16, 0x400);
  TPLCMem& m = *plc.ProjectMem;
  uint32_t p = m.GetLadderHead();
  TTvFileSectionNet names;
  for (int u = 0; u < kUnits; ++u) {
    if (u == kUnits - kSubUnits) Put(m, p, {0xFFFF});  // end of the main program
    names.Add(int16_t(p), Format("Unit%02d", u), "");
    for (int n = 0; n < kNetsPerUnit; ++n) {
      if (n % 2)
        Put(m, p, {0x4000, uint16_t(0xC100 | (n % 200))});
      else
        Put(m, p, {0xFC84, uint16_t(1064 + (u * kNetsPerUnit + n) % 900), 0xC100});
    }
  }
  Put(m, p, {0xFFFF});
  m.UpdateChecksums(false);
  plc.ImageToSections(&names, nullptr);
}

void Counters(benchmark::State& state) {
  state.counters["units"] = PLC->MainSections.Count() + PLC->SubSections.Count();
  state.counters["networks"] = kUnits * kNetsPerUnit;
}

void BM_RefreshProgramNodes(benchmark::State& state) {
  for (auto _ : state) FormDockProjView->RefreshProgramNodes();
  Counters(state);
}
BENCHMARK(BM_RefreshProgramNodes)->Unit(benchmark::kMillisecond);

void BM_UnitMenus(benchmark::State& state) {
  for (auto _ : state) Quillon->RebuildSectionMenus();
  Counters(state);
}
BENCHMARK(BM_UnitMenus)->Unit(benchmark::kMillisecond);

void BM_RefreshMainAndSubSections(benchmark::State& state) {
  for (auto _ : state) {
    Quillon->RefreshMainSections();
    Quillon->RefreshSubSections();
  }
  Counters(state);
}
BENCHMARK(BM_RefreshMainAndSubSections)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  MainFormBench bench(argc, argv, "quillon-tree-bench");
  FormDockProjView = new TFormDockProjView();
  LayProgram();
  Quillon->ShowProjectRoot();
  MainFormBench::Run(argc, argv);
  delete FormDockProjView;
  return 0;
}
