// The status page refresh after a monitoring pass: a full page (92 items of
// every kind) shown offscreen, 1,000 references of another view in the
// merged monitoring list, values moving between passes. Counters: cells
// signalled to the view per refresh, and how many of them were reference
// cells (none expected).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>
#include <memory>

#include "model/OperandHelpers.h"
#include "model/TTvPLC.h"
#include "monitor/StatusGridModel.h"
#include "monitor/TFormDockStatusPage.h"
#include "tvutil/OperandRef.h"

namespace {

// One kind per group row in turn: bits, timers, counters, registers of
// every width and format.
const char* const kKinds[] = {"X", "Y", "M", "S", "T", "C", "R", "D", "WX", "DWY", "DD", "DR", "C2"};

uint16_t* CellOf(const AnsiString& ref) {
  unsigned char type = 0;
  uint32_t number = 0;
  uint16_t addr = 0;
  if (!StrToType(ref.c_str(), type, number) || !TypeToElementAddr(addr, type, number)) return nullptr;
  return &PLC->ElementStatusTable.at(addr);
}

struct Setup {
  Setup() {
    ModelHost host;
    host.link = PLC;
    PLC->SetHost(host);
    PLC->ResetProgramState(16, 0x400);
    PLC->SetConnected(true);
    PLC->SetCPUType(0x400);
    for (int i = 0; i < 1000; ++i) others.Add("R" + std::to_string(1000 + i));
    PLC->AddMonitorList(&others);
    window = std::make_unique<TFormDockStatusPage>();
    window->resize(900, 500);
    window->show();
    TTvStatusPage* page = window->AddPage("Bench");
    int n = 0;
    for (int group = 0; group < 4; ++group)
      for (int row = 1; row < kPageRows; ++row, ++n) {
        const AnsiString ref = AnsiString(kKinds[n % std::size(kKinds)]) + std::to_string(10 + 2 * n);
        TTvStatusItem* item = page->AddItem(ref, 3 * group, row);
        if (item) item->Format = uint8_t(n % 5);
        if (item) refs.push_back(item->RefText);
      }
    window->ActionRefreshExecute();
    QCoreApplication::processEvents();  // shown and activated before the passes
  }
  ~Setup() {
    window.reset();
    PLC->RemoveMonitorList(&others);
    PLC->SetConnected(false);
    PLC->SetHost({});
  }
  TStringList others;
  std::unique_ptr<TFormDockStatusPage> window;
  std::vector<AnsiString> refs;
};

void BM_RefreshFullPage(benchmark::State& state) {
  Setup s;
  const int moving = int(state.range(0));  // items whose value changes per pass
  uint16_t tick = 0;
  int64_t refreshes = 0, cells = 0, refCells = 0;
  QObject::connect(s.window->GridModel, &QAbstractItemModel::dataChanged, [&](const QModelIndex& at) {
    ++cells;
    if (at.column() % 3 == 0) ++refCells;
  });
  for (auto _ : state) {
    state.PauseTiming();
    ++tick;
    for (int i = 0; i < moving && i < int(s.refs.size()); ++i)
      if (uint16_t* cell = CellOf(s.refs[size_t(i)])) *cell = uint16_t(*cell + tick);
    state.ResumeTiming();
    s.window->StartRefresh();
    s.window->TimerRefreshTimer();
    QCoreApplication::processEvents();  // the repaint of what changed
    ++refreshes;
  }
  state.counters["cells/refresh"] = double(cells) / double(refreshes);
  state.counters["refcells"] = double(refCells);
  state.counters["merged"] = double(PLC->MonitorRefs.Count());
}
BENCHMARK(BM_RefreshFullPage)->Arg(0)->Arg(20)->Arg(92)->Unit(benchmark::kMicrosecond);

}  // namespace
