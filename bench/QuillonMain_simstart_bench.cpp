// The simulation start command's work on the real main form: the library
// bound and a full program area copied in, and 50 data tables written to the
// simulated controller in list order (the 4099 question answered Yes).
// Goal: 300 ms a start.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <string>

#include "frame/InstanceLock.h"
#include "frame/TQuillon.h"
#include "model/TTvPLC.h"
#include "model/TableType.h"
#include "model/tests/support/ProgramImages.h"
#include "simvane/Simvane.h"
#include "tvutil/MsgBoxHook.h"

namespace {

std::string ProgramFolder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path().string(); }

void BM_SimulationStart(benchmark::State& state) {
  QTemporaryDir root;
  const QString program = root.path() + "/program";
  QDir().mkpath(program);
  QFile::copy(QString::fromStdString(ProgramFolder()) + "/Modules.ini", program + "/Modules.ini");
  qputenv("QUILLON_PROGRAM_DIR", program.toLocal8Bit());
  qputenv("QUILLON_CONFIG_DIR", (root.path() + "/config").toLocal8Bit());
  const TMsgBoxAnswer previous = SetMsgBoxAnswer([](QMessageBox&) { return QMessageBox::Yes; });
  {
    TQuillon form;
    form.SimulatorDir = ProgramFolder();
    PLC->ClearProgram();
    PLC->ResetProgramState(16, 0x400);
    model_test::LayProgram(*PLC, 3000, 3000);
    form.LinkState = 1;
    for (int i = 0; i < 50; ++i) {
      TTableInf* t =
          form.Tables.NewTable(tfNoDialog, ttUReg, "T" + std::to_string(i), "D" + std::to_string(40 * i));
      const int32_t bytes = 2 * 32;
      t->Data.WriteBuffer(&bytes, 4);
      for (uint16_t w = 0; w < 32; ++w) t->Data.WriteBuffer(&w, 2);
    }
    for (auto _ : state) {
      if (!form.StartSimulation(false)) {
        state.SkipWithError("libSimvane.so not found beside the benchmark");
        break;
      }
      state.PauseTiming();
      PLC->GoOffline();
      state.ResumeTiming();
    }
    if (PLC->SimInterface()) {
      PLC->SimInterface()->SimRegImage[simvane::kRegD0 + 2 * 1991] = 0;
      form.StartSimulation(false);
    }
    state.counters["tables"] = double(form.Tables.Count());
    // The last table's last word reached the simulated controller (D1991 = 31).
    const uint8_t* d = PLC->SimInterface() ? PLC->SimInterface()->SimRegImage + simvane::kRegD0 : nullptr;
    state.counters["last word"] = d ? double(d[2 * 1991] | d[2 * 1991 + 1] << 8) : -1;
    PLC->GoOffline();
    PLC->ClearProgram();
  }
  ReleaseInstanceLock();  // its folder goes with the benchmark
  SetMsgBoxAnswer(previous);
}
BENCHMARK(BM_SimulationStart)->Unit(benchmark::kMillisecond);

}  // namespace
