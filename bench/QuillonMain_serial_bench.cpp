// A download of a small project over the main form's own serial port to a
// scripted controller on a pseudo-terminal that keeps a serial line's pace
// (10 bit times a byte each way), at 9600 and 115200 baud. Counters: the
// requests of one download, the line's own time for its bytes both ways,
// the budget (that time + 15 ms a request), the download's time as a
// multiple of each, and what it takes beyond the line's time per request.
// Goal: within the budget (over_budget at most 1).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "frame/TQuillon.h"
#include "link/core/LinkProfiles.h"
#include "model/TTvPLC.h"
#include "model/tests/support/ProgramImages.h"
#include "peer/ControllerPeer.h"
#include "peer/TransferController.h"
#include "support/MainFormBench.h"

namespace {

constexpr double kRequestAllowanceMs = 15;

void BM_SerialDownload(benchmark::State& state) {
  const auto baud = uint32_t(state.range(0));
  auto controller = std::make_shared<peer::TransferController>();
  controller->cpu = 0x4FF;
  size_t answered = 0;
  const auto line = peer::ControllerPeer::OpenPty(baud);
  line->SetScript([controller, &answered](const std::string& request) {
    peer::Answer a = controller->Respond(request);
    for (const std::string& chunk : a.chunks) answered += chunk.size();
    return a;
  });
  LinkIniInf profile;
  profile.Name = "Line";
  profile.Type = "RS232";
  profile.Address = line->DevicePath();
  profile.ValueA = int(baud);
  profile.DataBits = 3;
  profile.Station = 1;
  PLC->ClearProgram();
  PLC->ResetProgramState(16, 0x4F0);
  model_test::LayProgram(*PLC, 60, 10);
  PLC->ProjectMem->UpdateChecksums(false);
  PLC->ImageToSections(nullptr, nullptr);
  if (!Quillon->OpenLink(profile)) {
    state.SkipWithError("the serial port does not open");
    return;
  }
  PLC->SetConnected(true);
  PLC->SetCPUType(0x4FF);
  PLC->RefreshStatus(false);

  size_t requests = 0, bytes = 0;
  double spentMs = 0;
  for (auto _ : state) {
    const size_t seen = line->RequestCount();
    const size_t answeredBefore = answered;
    const auto start = std::chrono::steady_clock::now();
    PLC->StartWriteToPLC(1);
    while (PLC->AwaitingReply || PLC->XferMode != xmIdle)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    spentMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (PLC->LinkResult != 0) {
      state.SkipWithError("the download did not finish");
      break;
    }
    const std::vector<std::string> sent = line->Requests();
    requests = sent.size() - seen;
    bytes = answered - answeredBefore;
    for (size_t i = seen; i < sent.size(); ++i) bytes += sent[i].size();
  }
  const double lineMs = double(bytes) * 10 * 1000 / baud;
  const double budgetMs = lineMs + kRequestAllowanceMs * double(requests);
  const double perDownloadMs = spentMs / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["requests"] = double(requests);
  state.counters["line_ms"] = lineMs;
  state.counters["budget_ms"] = budgetMs;
  state.counters["over_line"] = perDownloadMs / lineMs;
  state.counters["over_budget"] = perDownloadMs / budgetMs;
  state.counters["extra_ms_per_request"] = (perDownloadMs - lineMs) / double(std::max<size_t>(requests, 1));
  PLC->CloseLink();
  PLC->SetConnected(false);
}
// Six seconds a download at 9600 baud: a few rounds; more at 115200.
BENCHMARK(BM_SerialDownload)->Arg(9600)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SerialDownload)->Arg(115200)->Iterations(10)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  MainFormBench bench(argc, argv, "quillon-serial-bench");
  MainFormBench::Run(argc, argv);
  return 0;
}
