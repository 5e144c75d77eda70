// Shift+A (a contact) typed at network 500 of a unit of 1,000 networks: from
// the key event on the ladder panel to the network's code committed to the
// program. The repaint it asks for is not part of it. Between iterations the
// contact is deleted again, untimed.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <memory>

#include "editor/LadderFonts.h"
#include "editor/TFormLadderEdit.h"
#include "editor/core/TTvSectionEdit.h"
#include "editor/core/tests/support/EditorPrograms.h"
#include "editor/core/tests/support/EditorTestHost.h"
#include "tvwin/PaintPanel.h"

namespace {

using namespace editor_test;

void BM_ShiftAAtNetwork500(benchmark::State& state) {
  EditorTestHost host;
  auto plc = std::make_unique<TTvPLC>();
  plc->SetHost(host.Model());
  std::vector<Words> nets;
  for (int i = 0; i < 1000; ++i) nets.push_back(SeriesNet(1 + i % 4));
  if (!BuildProgram(*plc, 0x400, nets)) return state.SkipWithError("program not built");
  TTvSection& unit = *plc->MainSections.Objects(0);

  TTvEditConfig config;
  AttachQtMeasureCanvas(config);
  config.SetFontSize(9);
  TFormLadderEdit form(nullptr, host.Editor(), *plc, config);
  form.resize(1920, 1080);
  form.layout()->activate();
  form.OpenSection(&unit);
  TTvSectionEdit& edit = *form.CurEdit;
  int line = 0;
  for (int i = 0; i < 500; ++i) line += unit.Nets[size_t(i)]->RowCount;
  constexpr int kColumn = 5;  // on the line between the contacts and the coil
  TTvNet& net = *unit.Nets[500];
  const std::vector<uint8_t> before(net.Code, net.Code + net.Length);

  int placed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    edit.SetCursor(kColumn, line);
    state.ResumeTiming();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, "A");
    QCoreApplication::sendEvent(form.TvPaintPanel, &key);
    state.PauseTiming();
    TTvNet& now = *unit.Nets[500];
    if (std::vector<uint8_t>(now.Code, now.Code + now.Length) != before) ++placed;
    edit.SetCursor(kColumn, line);
    form.DeleteCurrent(0);
    state.ResumeTiming();
  }
  if (placed != int(state.iterations())) state.SkipWithError("the contact was not placed every time");
  state.counters["placed"] = placed;
  state.counters["networks"] = double(unit.Nets.size());
}
BENCHMARK(BM_ShiftAAtNetwork500)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
