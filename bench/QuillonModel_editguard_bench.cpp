// The time the check of networks offered for editing adds to opening a large project:
// every network of a full image decoded as the model decoded it before (CodeTranNode)
// and as it decodes it for the editor (CodeTranNodeEdit, which compiles the drawing back
// and compares). Once for a project the engine compiled (the words come back as they
// are), once for networks in forms another tool may have written (the rewrites of the
// engine's table at work).
#include <benchmark/benchmark.h>

#include <iterator>
#include <vector>

#include "model/ImageBytes.h"
#include "model/TTvPLC.h"
#include "model/tests/support/ProgramImages.h"

namespace {

using Network = std::vector<uint8_t>;  // code bytes, padded to the 128 words a decode may read

Network Padded(const uint8_t* code, size_t bytes) {
  Network n(code, code + bytes);
  n.resize(256, 0xFF);
  return n;
}

// The networks of a 0x400-family image whose program area is nearly full.
std::vector<Network> CompiledProject() {
  TTvPLC plc;
  plc.ResetProgramState(16, 0x400);
  const model_test::LaidProgram laid = model_test::LayProgram(plc, 3000, 3000);
  std::vector<Network> nets;
  for (const std::vector<uint16_t>* starts : {&laid.mainStarts, &laid.subStarts})
    for (uint16_t start : *starts) {
      const uint8_t* code = plc.ProjectMem->Image + start;
      nets.push_back(Padded(code, 2 * size_t(GetNetLen(CodeWords(code)))));
    }
  return nets;
}

// As many networks, each in a form the compile writes otherwise and the engine makes equal.
std::vector<Network> ProjectFromElsewhere(size_t count) {
  const std::vector<uint16_t> kForms[] = {
      {0x4000, 0x8001, 0x6002, 0x8003, 0xE400, 0xC100},          // ORLD without a row
      {0x4000, 0x8001, 0xC400, 0xC100, 0x6400, 0x8003, 0xC101},  // TR pair for the output anchor
      {0x4000, 0xC400, 0x8001, 0x6400, 0x8002, 0xE400, 0xC100},  // TR pair for two blocks
      {0x4000, 0x6001, 0xE400, 0x8002, 0x8FE4, 0xC100},          // LD and ORLD for OR, a line
  };
  std::vector<Network> nets;
  for (size_t i = 0; i < count; ++i) {
    const std::vector<uint8_t> bytes = model_test::CodeBytes(kForms[i % std::size(kForms)]);
    nets.push_back(Padded(bytes.data(), bytes.size()));
  }
  return nets;
}

void DecodeAll(benchmark::State& state, const std::vector<Network>& nets, bool forEditing) {
  SetLadSysPara(0, 4, 0x400, 0);
  static NetNodeRow rows[17];
  int64_t refused = 0;
  for (auto _ : state) {
    refused = 0;
    for (const Network& n : nets) {
      int32_t count = 0;
      const int32_t words = GetNetLen(CodeWords(n.data()));
      const int32_t error = forEditing ? CodeTranNodeEdit(CodeWords(n.data()), words, rows, &count)
                                       : CodeTranNode(CodeWords(n.data()), words, rows, &count);
      refused += error != 0;
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(nets.size()));
  state.counters["networks"] = double(nets.size());
  state.counters["not drawn"] = double(refused);
}

void BM_OpenCompiledProject(benchmark::State& state) {
  static const std::vector<Network> nets = CompiledProject();
  DecodeAll(state, nets, state.range(0) != 0);
}
BENCHMARK(BM_OpenCompiledProject)->ArgName("forEditing")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OpenProjectFromElsewhere(benchmark::State& state) {
  static const std::vector<Network> nets = ProjectFromElsewhere(CompiledProject().size());
  DecodeAll(state, nets, state.range(0) != 0);
}
BENCHMARK(BM_OpenProjectFromElsewhere)->ArgName("forEditing")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
