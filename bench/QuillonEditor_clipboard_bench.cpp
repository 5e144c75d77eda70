// Copy of 1,000 selected networks to the system clipboard through the window
// list: the private data of every network and the picture of the first eight,
// in one clipboard entry. One iteration is one Copy.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMimeData>
#include <memory>

#include "editor/LadderFonts.h"
#include "editor/TFormLadderEdit.h"
#include "editor/TTvSectionList.h"
#include "editor/core/EditorCodes.h"
#include "editor/core/NetClipboard.h"
#include "editor/core/TTvSectionEdit.h"
#include "editor/core/tests/support/EditorPrograms.h"
#include "editor/core/tests/support/EditorTestHost.h"

namespace {

using namespace editor_test;

// Opens a generated unit in a real editor window, selects all its networks and times list.Copy()
// alone. The selection is held in each network's EditFlags, so it is made once and serves every
// iteration. The counters are read from the clipboard after the loop and describe the last copy.
void BM_CopyThousandNetworks(benchmark::State& state) {
  EditorTestHost host;
  auto plc = std::make_unique<TTvPLC>();
  plc->SetHost(host.Model());
  std::vector<Words> nets;
  // Odd i gives a series and even i a parallel network: i = 3 makes SeriesNet(5), i = 2 makes
  // ParallelNet(3).
  for (int i = 0; i < 1000; ++i) nets.push_back(i % 2 ? SeriesNet(2 + i % 8) : ParallelNet(1 + i % 16));
  if (!BuildProgram(*plc, 0x471, nets)) return state.SkipWithError("program not built");
  TTvSection& unit = *plc->MainSections.Objects(0);
  // Every third network, 334 in all, gets a comment of one to four lines.
  for (int i = 0; i < 1000; i += 3) unit.Nets[size_t(i)]->SetComment(TextLines(1 + i % 4));

  TTvEditConfig config;
  AttachQtMeasureCanvas(config);
  config.SetFontSize(9);
  TTvSectionList list(nullptr, nullptr, host.Editor(), *plc, config);
  list.OpenNewEdit(&unit);
  TFormLadderEdit& window = *list.Windows.front();
  window.show();
  QApplication::setActiveWindow(&window);
  QElapsedTimer wait;
  wait.start();
  // Activation arrives through the event loop, so events are pumped until the window reports
  // itself active or 5 seconds have passed.
  while (!window.IsActiveForm() && wait.elapsed() < 5000)
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  if (!window.IsActiveForm()) return state.SkipWithError("no active editor window");
  window.CurEdit->SetNetSelectMode(true);
  for (int i = 0; i < 1000; ++i) unit.Nets[size_t(i)]->EditFlags[efSelected] = 1;

  for (auto _ : state) {
    if (!list.Copy()) return state.SkipWithError("copy refused");
  }
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  state.counters["networks"] = double(SelectedNets(unit).size());
  state.counters["bytes"] = double(data->data(QString::fromLatin1(kNetClipboardFormat)).size());
  // Without an image on the clipboard the cast gives a null QImage, and both picture counters show
  // 0.
  const QImage picture = qvariant_cast<QImage>(data->imageData());
  state.counters["picture_w"] = picture.width();
  state.counters["picture_h"] = picture.height();
  list.CloseAll();
}
BENCHMARK(BM_CopyThousandNetworks)->Unit(benchmark::kMillisecond);

}  // namespace
