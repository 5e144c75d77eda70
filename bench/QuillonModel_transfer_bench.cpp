// Whole-program transfers of a full 0x400 image (256 blocks of 256 bytes) to
// and from a controller over TCP on 127.0.0.1: the reply-driven chains with
// their framing, hex texts and the controller's round trips; and the program
// comparison's read of the whole 64 KB. Aim: 1 s each.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "model/ImageLayout.h"
#include "model/TTvPLC.h"
#include "peer/ControllerPeer.h"
#include "peer/TransferController.h"
#include "support/LinkTestHost.h"

namespace {

namespace sys = image_layout::sys;

// A link to a controller holding the same full image as the project.
struct Bench {
  Bench() {
    peer = peer::ControllerPeer::ListenTcp();
    peer->SetScript([c = controller](const std::string& r) { return c->Respond(r); });
    plc.SetHost(link.Host());
    link.Attach(plc);
    link.ConnectTcp(peer->Port());
    plc.ResetProgramState(16, 0x400);
    TPLCMem& m = *plc.ProjectMem;
    // Every phase at its limit: 24 ROR blocks, 158 ladder, 64 comment and 8 vector blocks.
    m.SetRORSize(24 * 128);
    // Text networks of four code words fill the ladder area to its last block.
    static constexpr uint8_t kNet[12] = {0xF0, 0x7F, 0x04, 0x2D, 'Q', 'U', 'I', 'L', 'L', 'O', 'N', '!'};
    uint32_t at = sys::kBlockSize;
    for (; at + 2 * sizeof kNet + 2 < sys::kBlockSize + 157 * 256; at += sizeof kNet)
      std::copy(std::begin(kNet), std::end(kNet), m.Image + at);
    m.Image[at] = m.Image[at + 1] = 0xFF;  // end of the main program
    m.SubStart = uint16_t(at + 2);
    m.ProgramEnd = uint16_t(at + 2 + sizeof kNet);
    std::copy(std::begin(kNet), std::end(kNet), m.Image + m.SubStart);
    m.SetSubRoutineStart(m.SubStart);
    m.SetProgramEnd(m.ProgramEnd);
    m.SetDocHead(m.GetDocStart());
    m.SetVectorHead(m.GetVectorLimit());
    m.UpdateChecksums(false);
    plc.ImageToSections(nullptr, nullptr);
    std::copy(m.Image, m.Image + TPLCMem::kImageSize, controller->memory.begin());
    plc.OpenTCPClient();
    plc.SetConnected(true);
    controller->cpu = 0x4FF;
    plc.SetCPUType(0x4FF);
    plc.RefreshStatus(false);
  }
  // Takes replies until none is awaited; the requests the controller saw.
  size_t Run() {
    const size_t before = peer->RequestCount();
    for (int pumps = 0; plc.AwaitingReply && pumps < 100000; ++pumps) link.Pump(0);
    return peer->RequestCount() - before;
  }

  std::shared_ptr<peer::TransferController> controller = std::make_shared<peer::TransferController>();
  std::unique_ptr<peer::ControllerPeer> peer;
  model_test::LinkTestHost link;
  TTvPLC plc;
};

void BM_DownloadFullImage(benchmark::State& state) {
  Bench b;
  size_t requests = 0;
  for (auto _ : state) {
    b.plc.StartWriteToPLC(1);
    requests = b.Run();
    if (b.plc.XferMode != xmIdle || b.plc.LinkResult != 0) {
      state.SkipWithError("the download did not finish");
      break;
    }
  }
  state.counters["requests"] = double(requests);
}
BENCHMARK(BM_DownloadFullImage)->Unit(benchmark::kMillisecond);

void BM_ReadFullImage(benchmark::State& state) {
  Bench b;
  size_t requests = 0;
  for (auto _ : state) {
    b.plc.StartReadFromPLC(1);
    requests = b.Run();
    if (b.plc.XferMode != xmIdle || b.plc.LinkResult != 0) {
      state.SkipWithError("the read did not finish");
      break;
    }
  }
  state.counters["requests"] = double(requests);
}
BENCHMARK(BM_ReadFullImage)->Unit(benchmark::kMillisecond);

// The program comparison's read: the controller's 64 KB of program memory
// into a buffer filled with 0xFF, 256 requests of 256 bytes.
void BM_ReadProgramMemoryForComparison(benchmark::State& state) {
  Bench b;
  std::vector<uint8_t> memory(TPLCMem::kImageSize);
  size_t requests = 0;
  for (auto _ : state) {
    std::fill(memory.begin(), memory.end(), uint8_t(0xFF));
    const size_t before = b.peer->RequestCount();
    if (!b.plc.ReadPLCMemory(0x4FF, 0, memory.data(), TPLCMem::kImageSize)) {
      state.SkipWithError("the read failed");
      break;
    }
    requests = b.peer->RequestCount() - before;
  }
  state.counters["requests"] = double(requests);
}
BENCHMARK(BM_ReadProgramMemoryForComparison)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
