// Network and program-block files of 500 networks: building the file (block
// code enciphered network by network) and reading it back (deciphered).
// Goal: 200 ms each way, insertion into an editor not included here.
#include <benchmark/benchmark.h>

#include <vector>

#include "frame/core/NetworkFiles.h"

namespace {

constexpr int kNetworks = 500;
const AnsiString kRuntimeKey = "Qk7wZ2mN9xRt";

// Sizes run from 8 to 247 bytes and depend only on the index: network 7 gets 8 + 259 % 240 = 27
// bytes. The contents are fixed too, so building and reading work on the same data.
std::vector<TNetFileEntry> Networks(uint16_t tag) {
  std::vector<TNetFileEntry> nets;
  for (int i = 0; i < kNetworks; ++i) {
    std::vector<uint8_t> code(size_t(8 + (i * 37) % 240));
    for (size_t b = 0; b < code.size(); ++b) code[b] = uint8_t(i + b * 7);
    nets.push_back({tag, std::move(code), "network " + std::to_string(i)});
  }
  return nets;
}

void BuildLdr(benchmark::State& state) {
  const std::vector<TNetFileEntry> nets = Networks(rtNet);
  for (auto _ : state) benchmark::DoNotOptimize(BuildNetworkFile(TTagFileHeader{}, nets));
}
BENCHMARK(BuildLdr)->Unit(benchmark::kMillisecond);

void ReadLdr(benchmark::State& state) {
  // Built before the loop, so only reading is timed.
  const std::vector<uint8_t> file = BuildNetworkFile(TTagFileHeader{}, Networks(rtNet));
  for (auto _ : state)
    benchmark::DoNotOptimize(ReadNetworkFile(file.data(), file.size(), TNetFileKind::Networks));
}
BENCHMARK(ReadLdr)->Unit(benchmark::kMillisecond);

void BuildLbk(benchmark::State& state) {
  const std::vector<TNetFileEntry> plain = Networks(rtBlockNetKey2);
  for (auto _ : state) {
    // EncipherBlockCode changes the code in place, so each round starts from a fresh copy;
    // otherwise the second round would encipher already enciphered bytes. The copying is part of
    // the measured time.
    std::vector<TNetFileEntry> nets = plain;
    for (TNetFileEntry& n : nets) {
      // A cipher is made for each network from its tag and the key, and its construction is timed
      // too. ReadLbk has to use the same pair to get the code back.
      TCryptLib cipher = MakeBlockCipher(n.Tag, kRuntimeKey);
      EncipherBlockCode(cipher, n.Code);
    }
    benchmark::DoNotOptimize(BuildNetworkFile(TTagFileHeader{}, nets));
  }
}
BENCHMARK(BuildLbk)->Unit(benchmark::kMillisecond);

void ReadLbk(benchmark::State& state) {
  std::vector<TNetFileEntry> nets = Networks(rtBlockNetKey2);
  // Setup enciphers the networks just as BuildLbk does, so the timed loop has enciphered code to
  // work on.
  for (TNetFileEntry& n : nets) {
    TCryptLib cipher = MakeBlockCipher(n.Tag, kRuntimeKey);
    EncipherBlockCode(cipher, n.Code);
  }
  const std::vector<uint8_t> file = BuildNetworkFile(TTagFileHeader{}, nets);
  for (auto _ : state) {
    // The file is read anew each round, and the code comes back still enciphered. The loop below
    // deciphers it in place, so no round meets code that is already plain.
    TNetFileRead read = ReadNetworkFile(file.data(), file.size(), TNetFileKind::Blocks);
    for (TNetFileEntry& n : read.Nets) {
      TCryptLib cipher = MakeBlockCipher(n.Tag, kRuntimeKey);
      DecipherBlockCode(cipher, n.Code);
    }
    benchmark::DoNotOptimize(read);
  }
}
BENCHMARK(ReadLbk)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
