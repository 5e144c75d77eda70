// The two use-list pages over their largest tab, R (8,072 rows), with 3,000
// element comments: building the list, the grid's first paint, and a switch
// from the X tab to the R tab (list and paint). Counter: the grid's rows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <QTabBar>
#include <QTableView>
#include <memory>
#include <string>

#include "model/TTvPLC.h"
#include "monitor/TFormDockComQ.h"
#include "monitor/TFormDockUseCheck.h"
#include "monitor/UseListGrid.h"

namespace {

constexpr int kRTab = 6, kXTab = 0;

template <class Page>
struct Setup {
  Setup() {
    PLC->ResetProgramState(16, 0x400);
    PLC->DocList.clear();
    for (int i = 0; i < 3000; ++i)
      PLC->SetDoc(("R" + std::to_string(i * 2)).c_str(), "COMMENT " + std::to_string(i), "description");
    page = std::make_unique<Page>();
    page->resize(700, 600);
    page->show();
    QCoreApplication::processEvents();
    page->TabControl->setCurrentIndex(kRTab);
    QCoreApplication::processEvents();
  }
  ~Setup() {
    page.reset();
    PLC->DocList.clear();
  }
  std::unique_ptr<Page> page;
};

template <class Page>
void BM_ListBuild(benchmark::State& state) {
  Setup<Page> s;
  for (auto _ : state) s.page->BuildList();
  state.counters["rows"] = double(s.page->GridModel->rowCount());
}

template <class Page>
void BM_FirstPaint(benchmark::State& state) {
  Setup<Page> s;
  for (auto _ : state) {
    state.PauseTiming();
    s.page->BuildList();  // a fresh model reset, as after activation
    state.ResumeTiming();
    benchmark::DoNotOptimize(s.page->StringGrid->viewport()->grab());
  }
}

template <class Page>
void BM_TabSwitch(benchmark::State& state) {
  Setup<Page> s;
  for (auto _ : state) {
    state.PauseTiming();
    s.page->TabControl->setCurrentIndex(kXTab);
    state.ResumeTiming();
    s.page->TabControl->setCurrentIndex(kRTab);
    benchmark::DoNotOptimize(s.page->StringGrid->viewport()->grab());
  }
  state.counters["rows"] = double(s.page->GridModel->rowCount());
}

BENCHMARK(BM_ListBuild<TFormDockUseCheck>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListBuild<TFormDockComQ>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPaint<TFormDockUseCheck>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPaint<TFormDockComQ>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TabSwitch<TFormDockUseCheck>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TabSwitch<TFormDockComQ>)->Unit(benchmark::kMillisecond);

}  // namespace
