// One refresh of a full diagnosis page (92 items: hexadecimal words of both
// address spaces and R4042) shown offscreen, against a link that answers at
// once. Counters: requests per refresh; the time is the UI thread's work
// outside the waits, since the link does not wait.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <memory>

#include "model/TTvPLC.h"
#include "monitor/TFormDockSysCdMoniPage.h"
#include "monitor/core/DiagRefs.h"

namespace {

class InstantLink final : public DiagLink {
 public:
  int requests = 0;
  bool Connected() const override { return true; }
  unsigned CPUType() const override { return 1024; }
  bool Busy() const override { return false; }
  bool SendAndWait(const AnsiString&) override {
    ++requests;
    return true;
  }
  AnsiString ReplyFrame() const override {
    return "\x02"
           "0101"
           "0"
           "1A2B"
           "00\x03";
  }
  bool ReadRegister(const AnsiString&, uint16_t& value) override {
    ++requests;
    value = 4042;
    return true;
  }
  bool WriteRegister(const AnsiString&, uint16_t) override { return true; }
};

struct Setup {
  Setup() {
    PLC->ResetProgramState(16, 0x400);
    window = std::make_unique<TFormDockSysCdMoniPage>();
    window->Link = &link;
    window->TimerRefresh->stop();
    window->resize(900, 500);
    window->show();
    TTvSysCdMoniPage* page = window->AddPage("Bench");
    int n = 0;
    for (int group = 0; group < 4; ++group)
      for (int row = 1; row < kPageRows; ++row, ++n) {
        const AnsiString ref = n % 23 == 0  ? AnsiString("R4042")
                               : n % 2 == 0 ? FormatDiagRef(dkAddr, uint32_t(0x1000 + 2 * n))
                                            : FormatDiagRef(dkAddrR, uint32_t(0x100 + 2 * n));
        TTvSysCdMoniItem* item = page->AddItem(ref, 3 * group, row);
        if (item) item->Format = uint8_t(n % 5);
      }
    QCoreApplication::processEvents();
  }
  InstantLink link;
  std::unique_ptr<TFormDockSysCdMoniPage> window;
};

void DiagPageRefresh(benchmark::State& state) {
  static Setup setup;
  int before = setup.link.requests;
  for (auto _ : state) {
    setup.window->TimerRefreshTimer();
    QCoreApplication::processEvents();
  }
  state.counters["requests_per_refresh"] =
      double(setup.link.requests - before) / double(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(DiagPageRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
