// The controller link's frame path without a transport: requests framed for
// sending, and replies rebuilt from chunks, checked and handed on by RecvData.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "model/LinkFrame.h"
#include "model/TTvPLC.h"

namespace {

// A reply of the given data length to the status request, as a controller writes it.
std::string StatusReply(size_t dataLength) {
  const std::string body = "020" + std::string(dataLength, '5');
  uint8_t out[link_frame::kMaxFrame];
  const size_t n = link_frame::WriteFrame(1, reinterpret_cast<const uint8_t*>(body.data()), body.size(), out);
  return std::string(reinterpret_cast<const char*>(out), n);
}

void BM_BuildFrame(benchmark::State& state) {
  TTvPLC plc;
  const std::string body = "17" + std::string(size_t(state.range(0)) - 2, '0');
  for (auto _ : state) {
    benchmark::DoNotOptimize(plc.BuildFrame(pjPlain, body.data(), int(body.size())));
    benchmark::DoNotOptimize(plc.SendBuf[0]);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * (state.range(0) + 6));
}
BENCHMARK(BM_BuildFrame)->Arg(2)->Arg(64)->Arg(2042);

// Each reply arrives in `chunks` pieces (1 = whole).
void BM_ReceiveReply(benchmark::State& state) {
  TTvPLC plc;
  plc.Medium = lmUDP;  // no transport: replies only come in
  plc.BuildFrame(pjPlain, "02", 2);
  const std::string reply = StatusReply(size_t(state.range(0)));
  const size_t pieces = size_t(state.range(1));
  std::vector<std::string> chunks;
  for (size_t at = 0, step = (reply.size() + pieces - 1) / pieces; at < reply.size(); at += step)
    chunks.push_back(reply.substr(at, step));
  for (auto _ : state)
    for (const std::string& c : chunks)
      benchmark::DoNotOptimize(plc.RecvData(reinterpret_cast<const uint8_t*>(c.data()), int(c.size())));
  if (plc.RecvTotal != int(state.iterations())) state.SkipWithError("a reply was not handed on");
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * int64_t(reply.size()));
}
BENCHMARK(BM_ReceiveReply)->Args({8, 1})->Args({8, 3})->Args({512, 1})->Args({2039, 1})->Args({2039, 16});

void BM_AssembleAndCheck(benchmark::State& state) {
  const std::string reply = "garbage" + StatusReply(size_t(state.range(0)));
  uint8_t buffer[link_frame::kMaxFrame];
  for (auto _ : state) {
    size_t pending = 0;
    link_frame::AssembleChunk(buffer, pending, reinterpret_cast<const uint8_t*>(reply.data()), reply.size());
    benchmark::DoNotOptimize(link_frame::CheckReply(buffer, pending));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AssembleAndCheck)->Arg(8)->Arg(2039);

}  // namespace

BENCHMARK_MAIN();
