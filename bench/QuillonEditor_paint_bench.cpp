// The full repaint of a ladder editor window at 1920 x 1080 while scrolling
// through a unit of 1,000 networks of 1 to 16 rows with boxes, network and
// element comments and register values shown, online (every element
// monitored). One iteration is one frame.
#include <benchmark/benchmark.h>

#include <QLayout>
#include <QScrollBar>
#include <memory>

#include "editor/LadderFonts.h"
#include "editor/TFormLadderEdit.h"
#include "editor/core/TTvSectionEdit.h"
#include "editor/core/tests/support/EditorPrograms.h"
#include "editor/core/tests/support/EditorTestHost.h"
#include "tvutil/RefCodes.h"

namespace {

using namespace editor_test;

uint16_t Register(const char* text) {
  unsigned short word = 0;
  StrToRRef(text, word);
  return word;
}

// Network i: parallel contacts of 1 to 16 rows, a timer, a counter, a MOV or a series of eight contacts.
Words NetworkOf(int i) {
  const uint16_t x = uint16_t(i % 64);
  switch (i % 5) {
    case 0: {
      Words w = {uint16_t(0x4000 | x)};
      for (int r = 1; r < 1 + i % 16; ++r) w.push_back(uint16_t(0xA000 | ((x + r) % 256)));
      w.insert(w.end(), {uint16_t(0x8000 | ((x + 1) % 256)), uint16_t(0xC100 | (i % 256))});
      return w;
    }
    case 1:
      return {uint16_t(0x4000 | x), 0xFD81, 0x0064, 0x039A, 0x6FFC, uint16_t(0xC100 | (i % 256))};
    case 2:
      return {uint16_t(0x4000 | x), 0x6008, 0xF940, 0x0005, 1424};
    case 3:
      return {uint16_t(0x4000 | x), 0xF5AC, 100, Register("R100")};
    default:
      return SeriesNet(8);
  }
}

void BM_PaintViewWhileScrolling(benchmark::State& state) {
  EditorTestHost host;
  host.connected = host.running = true;
  auto plc = std::make_unique<TTvPLC>();
  plc->SetHost(host.Model());
  std::vector<Words> nets;
  for (int i = 0; i < 1000; ++i) nets.push_back(NetworkOf(i));
  if (!BuildProgram(*plc, 0x471, nets)) return state.SkipWithError("program not built");
  TTvSection& unit = *plc->MainSections.Objects(0);
  for (int i = 0; i < 1000; i += 3) unit.Nets[size_t(i)]->SetComment(TextLines(1 + i % 4));
  for (int x = 0; x < 64; x += 2) plc->SetDocText(Format("X%d", x), Format("INPUT %d", x), false);
  for (size_t a = 0; a < 4096; a += 3) plc->ElementStatusTable[a] = 1;

  TTvEditConfig config;
  AttachQtMeasureCanvas(config);
  config.SetFontSize(9);
  config.SetViewNetComment(true);
  config.SetViewDeviceComment(true);
  config.SetViewRegData(true);
  TFormLadderEdit form(nullptr, host.Editor(), *plc, config);
  form.resize(1920, 1080);
  form.layout()->activate();
  form.OpenSection(&unit);
  QScrollBar& bar = *form.ScrollBarV;
  const int step = 7 * config.CellHeight + 5;  // a little over a quarter of a page
  int frames = 0;
  for (auto _ : state) {
    bar.setValue(bar.value() + step > bar.maximum() ? 0 : bar.value() + step);
    form.PaintView(true);
    ++frames;
  }
  state.counters["lines"] = double(form.CurEdit->TotalLines);
  state.counters["monitored"] = double(form.MonitorRefs.Count());
  state.counters["frames"] = frames;
  state.counters["width"] = form.PaintBitmap.width();
  state.counters["height"] = form.PaintBitmap.height();
}
BENCHMARK(BM_PaintViewWhileScrolling)->Unit(benchmark::kMillisecond);

}  // namespace
