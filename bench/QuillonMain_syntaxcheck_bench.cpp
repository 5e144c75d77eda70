// The main window's whole-program syntax check of a full image (the engine's
// check, the bytes taken back, the findings listed in the message window) and
// a project search over every unit with its hit lines, in ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "editor/TFormDockMessage.h"
#include "frame/TQuillon.h"
#include "model/TTvFileSectionNet.h"
#include "model/TTvPLC.h"
#include "support/MainFormBench.h"

namespace {

constexpr int kNetsPerUnit = 40, kSubUnits = 5;

void Put(TPLCMem& m, uint32_t& p, std::initializer_list<uint16_t> words) {
  for (uint16_t w : words) {
    m.Image[p++] = uint8_t(w >> 8);
    m.Image[p++] = uint8_t(w);
  }
}

// Units of three-word networks (a contact, a series contact, a coil) until
// the program area is full; the last units are subroutines.
int LayFullProgram() {
  TTvPLC& plc = *PLC;
  plc.ResetProgramState(16, 0x400);
  TPLCMem& m = *plc.ProjectMem;
  uint32_t p = m.GetLadderHead();
  const uint32_t end = m.GetLadderHead() + 2u * (m.GetProgramCapacity() - 8);
  const int units = int((end - p) / 6 / kNetsPerUnit);
  TTvFileSectionNet names;
  int nets = 0;
  for (int u = 0; u < units; ++u) {
    if (u == units - kSubUnits) Put(m, p, {0xFFFF});
    names.Add(int16_t(p), Format("Unit%03d", u), "");
    for (int n = 0; n < kNetsPerUnit; ++n, ++nets)
      Put(m, p,
          {uint16_t(0x4000 | (nets % 256)), uint16_t(0x6000 | ((nets / 7) % 256)),
           uint16_t(0xC100 | (nets % 256))});
  }
  Put(m, p, {0xFFFF});
  m.UpdateChecksums(false);
  plc.ImageToSections(&names, nullptr);
  return nets;
}

// Closes the count dialog as soon as it shows, as a user's OK would.
class CloseDialogs : public QObject {
 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (auto* d = qobject_cast<QDialog*>(object); d && event->type() == QEvent::Show)
      QTimer::singleShot(0, d, &QDialog::accept);
    return false;
  }
};

int gNets = 0;

void BM_SyntaxCheckFullImage(benchmark::State& state) {
  for (auto _ : state) Quillon->RunSyntaxCheck(false, true);
  state.counters["networks"] = gNets;
  state.counters["lines"] = FormDockMessage ? FormDockMessage->ListBox->count() : 0;
}
BENCHMARK(BM_SyntaxCheckFullImage)->Unit(benchmark::kMillisecond);

void BM_ProjectSearchEveryUnit(benchmark::State& state) {
  for (auto _ : state) Quillon->SearchProject("X3", 0xCF3F, 0);
  state.counters["units"] = PLC->MainSections.Count() + PLC->SubSections.Count();
  state.counters["hits"] = FormDockMessage->ListBox->count();
}
BENCHMARK(BM_ProjectSearchEveryUnit)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  CloseDialogs closer;
  MainFormBench bench(argc, argv, "quillon-syntax-bench", true, &closer);
  gNets = LayFullProgram();
  Quillon->LinkState = 1;
  MainFormBench::Run(argc, argv);
  return 0;
}
