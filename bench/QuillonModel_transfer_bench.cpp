// Whole-program transfers of a full 0x400 image (256 blocks of 256 bytes) to
// and from a controller over TCP on 127.0.0.1: the reply-driven chains with
// their framing, hex texts and the controller's round trips; and the program
// comparison's read of the whole 64 KB. The controller is the scripted one in
// this process, or the simulated one (the simulator library behind
// testing/peer's program) in a process of its own. Aim: 1 s each.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/ImageLayout.h"
#include "model/TTvPLC.h"
#include "peer/ControllerPeer.h"
#include "peer/PeerProcess.h"
#include "peer/TransferController.h"
#include "support/LinkTestHost.h"

namespace {

namespace sys = image_layout::sys;

// A link to the controller at port, the newest CPU, and a project of a full image.
struct Bench {
  explicit Bench(uint16_t port) {
    plc.SetHost(link.Host());
    link.Attach(plc);
    link.ConnectTcp(port);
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
    plc.OpenTCPClient();
    plc.SetConnected(true);
    plc.SetCPUType(0x4FF);
    plc.RefreshStatus(false);
  }
  // Takes replies until none is awaited; the requests written meanwhile.
  size_t Run() {
    const size_t before = link.written.size();
    for (int pumps = 0; plc.AwaitingReply && pumps < 100000; ++pumps) link.Pump(0);
    return link.written.size() - before;
  }

  model_test::LinkTestHost link;
  TTvPLC plc;
};

// The scripted controller in this process, holding the same full image as the project.
struct LocalBench {
  LocalBench() : peer(Listen(controller)), bench(peer->Port()) {
    const TPLCMem& m = *bench.plc.ProjectMem;
    std::copy(m.Image, m.Image + TPLCMem::kImageSize, controller->memory.begin());
  }
  static std::unique_ptr<peer::ControllerPeer> Listen(const std::shared_ptr<peer::TransferController>& c) {
    c->cpu = 0x4FF;
    auto p = peer::ControllerPeer::ListenTcp();
    p->SetScript([c](const std::string& r) { return c->Respond(r); });
    return p;
  }

  std::shared_ptr<peer::TransferController> controller = std::make_shared<peer::TransferController>();
  std::unique_ptr<peer::ControllerPeer> peer;
  Bench bench;
};

// The simulated controller's process, working in a folder of its own.
struct SimulatedBench {
  SimulatedBench() : process(Launch(folder)), bench(process->Port()) {}
  ~SimulatedBench() {
    process.reset();
    std::filesystem::remove_all(folder);
  }
  static std::unique_ptr<peer::PeerProcess> Launch(std::string& folder) {
    std::string pattern = (std::filesystem::temp_directory_path() / "simbenchXXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    folder = pattern;
    return peer::PeerProcess::Start(std::string(QUILLON_BIN_DIR) + "/quillon_simcontroller", {}, folder);
  }

  std::string folder;
  std::unique_ptr<peer::PeerProcess> process;
  Bench bench;
};

void Download(benchmark::State& state, Bench& b) {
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

void BM_DownloadFullImage(benchmark::State& state) {
  LocalBench local;
  Download(state, local.bench);
}
BENCHMARK(BM_DownloadFullImage)->Unit(benchmark::kMillisecond);

void BM_DownloadFullImageToSimulatedController(benchmark::State& state) {
  SimulatedBench simulated;
  Download(state, simulated.bench);
}
BENCHMARK(BM_DownloadFullImageToSimulatedController)->Unit(benchmark::kMillisecond);

void BM_ReadFullImage(benchmark::State& state) {
  LocalBench local;
  Bench& b = local.bench;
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
  LocalBench local;
  Bench& b = local.bench;
  std::vector<uint8_t> memory(TPLCMem::kImageSize);
  size_t requests = 0;
  for (auto _ : state) {
    std::fill(memory.begin(), memory.end(), uint8_t(0xFF));
    const size_t before = local.peer->RequestCount();
    if (!b.plc.ReadPLCMemory(0x4FF, 0, memory.data(), TPLCMem::kImageSize)) {
      state.SkipWithError("the read failed");
      break;
    }
    requests = local.peer->RequestCount() - before;
  }
  state.counters["requests"] = double(requests);
}
BENCHMARK(BM_ReadProgramMemoryForComparison)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
