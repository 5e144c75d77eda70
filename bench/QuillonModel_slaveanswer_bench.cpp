// The simulated controller's answer to one public request, from a register
// image: a mix of bit, register and mixed reads and writes. Counter: frames/s.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "model/SlaveAnswer.h"
#include "peer/PeerScript.h"
#include "simvane/Simvane.h"

namespace {

void BM_SlaveAnswer(benchmark::State& state) {
  const char* const bodies[] = {"4420X0000",          "4610D00100",   "4605DD00200", "4803X0001D00010DD00020",
                                "4702D0010012345678", "4503Y0000101", "421M0100",    "4601DRC0201"};
  std::vector<std::string> frames;
  for (const char* b : bodies) frames.push_back(peer::Frame(1, b));
  std::vector<uint8_t> image(simvane::kRegImageSize);
  std::string body;
  size_t i = 0;
  for (auto _ : state) {
    const std::string& f = frames[i++ % frames.size()];
    const TSlaveResult r =
        AnswerPublicRequest(reinterpret_cast<const uint8_t*>(f.data()), f.size(), image.data(), body);
    benchmark::DoNotOptimize(r);
    benchmark::DoNotOptimize(body.data());
  }
  state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SlaveAnswer);

}  // namespace

BENCHMARK_MAIN();
