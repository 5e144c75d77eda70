// The simulated controller served over 127.0.0.1: a TCP client asks, the
// link's transports hand the frame to the central PLC object, one simulation
// tick sends the answer, the client reads it. Counter: requests answered/s
// (goal 5,000). The real libSimvane.so beside the benchmark program.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <filesystem>
#include <string>

#include "link/LinkTransports.h"
#include "model/TTvPLC.h"
#include "peer/PeerScript.h"

namespace {

std::string ProgramFolder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path().string(); }

void BM_RequestsAnsweredOverTcp(benchmark::State& state) {
  QTcpServer server;
  LinkTransports transports(nullptr, &server);
  transports.SetReceiver([](const uint8_t* bytes, int count) { return PLC->RecvData(bytes, count); });
  ModelHost host;
  host.transport = &transports;
  PLC->SetHost(host);
  PLC->ResetProgramState(16, 0x400);
  if (!PLC->LoadSimulator(ProgramFolder().c_str())) {
    state.SkipWithError("libSimvane.so not found beside the benchmark");
    return;
  }
  PLC->ResetSimuBreak();
  PLC->StartSimulator();
  if (!PLC->OpenTCPServer()) {
    state.SkipWithError("the server can't listen");
    return;
  }
  PLC->SlaveMode = true;
  QTcpSocket client;
  client.connectToHost(QHostAddress::LocalHost, transports.ServerPort());
  client.waitForConnected(5000);
  const std::string request = peer::Frame(1, "4610D00100");
  const size_t answer = peer::Frame(1, "460" + std::string(64, '0')).size();
  for (auto _ : state) {
    client.write(request.data(), qint64(request.size()));
    client.flush();
    while (!PLC->SlaveReplyPending) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    PLC->SimuTick();
    // Both ends live on this thread: the event loop moves the answer across.
    while (size_t(client.bytesAvailable()) < answer)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    client.readAll();
  }
  state.counters["requests/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  PLC->GoOffline();
  PLC->CloseLink();
  PLC->SetHost({});
}
BENCHMARK(BM_RequestsAnsweredOverTcp)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
