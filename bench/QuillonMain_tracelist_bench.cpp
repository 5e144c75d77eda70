// Listing a full 204,800-byte trace ring: the Qt-free listing alone, and the
// trace window's "Record" command that appends it to its text.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <cstring>
#include <string>
#include <vector>

#include "link/TFormDebugLink.h"
#include "model/LinkTraceListing.h"
#include "model/TTvPLC.h"

namespace {

// Fills the ring with alternating request and reply records of typical sizes
// until the next one would not fit; returns the write position.
int32_t FillRing(std::vector<uint8_t>& ring) {
  std::fill(ring.begin(), ring.end(), uint8_t(0));
  size_t pos = kTraceFirstRecordPos;
  uint32_t tick = 1000;
  for (int seq = 1;; ++seq) {
    const bool sent = seq % 2 == 1;
    char label[8];
    std::snprintf(label, sizeof label, "%c%04d  ", sent ? 'S' : 'R', (seq / 2) % 10000);
    const std::string frame = "\x02" + std::string(sent ? 12 : 60, '3') + "\x03";
    const size_t size = 1 + 4 + 7 + frame.size() + 1;
    if (pos + size > ring.size()) break;
    ring[pos] = 't';
    tick += 17;
    for (int i = 0; i < 4; ++i) ring[pos + 1 + size_t(i)] = uint8_t(tick >> (8 * i));
    std::memcpy(&ring[pos + 5], label, 7);
    std::memcpy(&ring[pos + 12], frame.data(), frame.size());
    pos += size;
  }
  return int32_t(pos);
}

void BM_ListingOfAFullRing(benchmark::State& state) {
  std::vector<uint8_t> ring(kLinkTraceBytes);
  const int32_t writePos = FillRing(ring);
  size_t lines = 0;
  for (auto _ : state) {
    std::vector<std::string> out;
    link_trace::AppendListing(out, ring.data(), ring.size(), writePos, nullptr);
    lines = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["lines"] = double(lines);
}
BENCHMARK(BM_ListingOfAFullRing)->Unit(benchmark::kMillisecond);

void BM_RecordCommandOfTheTraceWindow(benchmark::State& state) {
  PLC->TracePos = FillRing(PLC->TraceRing);
  for (auto _ : state) {
    FormDebugLink->MMClearClick();
    FormDebugLink->MMCmdClick();
    benchmark::DoNotOptimize(FormDebugLink->Memo->blockCount());
  }
  state.counters["lines"] = double(FormDebugLink->Memo->blockCount());
}
BENCHMARK(BM_RecordCommandOfTheTraceWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  FormDebugLink = new TFormDebugLink();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  delete FormDebugLink;
  return 0;
}
