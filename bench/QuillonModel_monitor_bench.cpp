// One monitoring round over loopback TCP: the central PLC object packs its
// requests from 500 monitored registers, a scripted controller on 127.0.0.1
// answers them, and each reply is decoded and the next request sent until
// the round ends. Counters: requests and milliseconds per round.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>

#include "model/QuietLinkForms.h"
#include "model/TTvPLC.h"
#include "model/TextFormat.h"
#include "peer/ControllerPeer.h"
#include "peer/FakeController.h"
#include "peer/RegisterController.h"
#include "platform/StringList.h"

namespace {

// A TCP client to the controller, the only transport and form the link needs here.
class LoopbackLink final : public ModelTransport, public QuietLinkForms {
 public:
  // Connects once, blocking, to the loopback address. A failed socket or connect leaves connected_
  // false instead of throwing, so the caller has to check connected() before using the link.
  explicit LoopbackLink(uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ >= 0) connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~LoopbackLink() override {
    if (fd_ >= 0) ::close(fd_);
  }
  bool connected() const { return connected_; }
  // Hands the next chunk the controller sent to the link; false when none came.
  bool Receive(TTvPLC& plc) {
    pollfd p{fd_, POLLIN, 0};
    // Waits at most 2000 ms; a timeout and a poll error both come back as false, so a silent
    // controller cannot hang the round.
    if (::poll(&p, 1, 2000) <= 0) return false;
    uint8_t chunk[2048];
    // TCP keeps no message boundaries, so a chunk may end in the middle of a reply; 0 means the
    // peer closed the connection.
    const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    plc.RecvData(chunk, int(n));
    return true;
  }

  // The constructor has already connected, so opening only reports that result. Close does
  // nothing, and the socket lives until the destructor.
  bool Open(TLinkMedium) override { return connected_; }
  void Close(TLinkMedium) override {}
  bool Write(TLinkMedium, const uint8_t* bytes, size_t count) override {
    // A partly accepted request counts as a failure. MSG_NOSIGNAL turns a write to a closed peer
    // into an error instead of a SIGPIPE that would end the process.
    return ::send(fd_, bytes, count, MSG_NOSIGNAL) == ssize_t(count);
  }
  bool Active(TLinkMedium) const override { return connected_; }
  void Rebind(TLinkMedium) override {}
  bool HasModemLine(const AnsiString&) const override { return false; }
  bool OpenModemLine(const AnsiString&) override { return false; }

  // This count is how the timing loop learns that a round has ended.
  void MonitorRoundDone() override { ++rounds; }

  int rounds = 0;

 private:
  int fd_ = -1;
  bool connected_ = false;
};

void BM_MonitorRound(benchmark::State& state) {
  const int references = int(state.range(0));
  auto controller = std::make_shared<peer::FakeController>();
  controller->cpu = 1100;
  auto registers = std::make_shared<peer::RegisterController>(controller);
  // Each register holds its own number, which gives the final check a known value.
  for (int i = 0; i < references; ++i) registers->SetWord('>', unsigned(i), uint16_t(i));
  auto peer = peer::ControllerPeer::ListenTcp();
  peer->SetScript([registers](const std::string& q) { return registers->Respond(q); });
  // Declared before plc, which therefore is destroyed first: the host hands plc bare pointers to
  // this link.
  LoopbackLink link(peer->Port());
  if (!link.connected()) {
    state.SkipWithError("no controller on 127.0.0.1");
    return;
  }
  auto plc = std::make_unique<TTvPLC>();
  ModelHost host;
  host.transport = &link;
  host.linkForms = &link;
  plc->SetHost(host);
  plc->OpenTCPClient();
  plc->SetConnected(true);
  plc->SetCPUType(1100);
  plc->StatusValid = true;
  TStringList refs;
  for (int i = 0; i < references; ++i) refs.Add(Format("R%d", i));
  plc->AddMonitorList(&refs);

  int64_t requests = 0;
  double ms = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    // Taken before anything is sent, so that a change in link.rounds marks the end of this round.
    const int rounds = link.rounds;
    const int32_t sent = plc->SentTotal;
    // Starts a request only when none is outstanding; otherwise the pending reply carries the
    // round on.
    if (!plc->AwaitingReply) plc->SendMonitorRequest();
    while (link.rounds == rounds)
      if (!link.Receive(*plc)) {
        state.SkipWithError("the controller stopped answering");
        break;
      }
    requests += plc->SentTotal - sent;
    ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  plc->RemoveMonitorList(&refs);
  plc->CloseLink();
  state.counters["requests_per_round"] = double(requests) / double(state.iterations());
  state.counters["ms_per_round"] = ms / double(state.iterations());
  // R0 is expected at entry 4096: with 500 references, entry 4595 must hold 499.
  if (plc->ElementStatusTable[4096 + size_t(references) - 1] != uint16_t(references - 1))
    state.SkipWithError("the last register's value did not arrive");
}
BENCHMARK(BM_MonitorRound)->Arg(500)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
