// The time the check of networks offered for editing adds to opening a large project:
// every network of a full image decoded as the model decoded it before (CodeTranNode)
// and as it decodes it for the editor (CodeTranNodeEdit, which compiles the drawing back
// and, where the words differ, compares what the two codes run). Once for a project the
// engine compiled (the words come back as they are), once for networks in forms another
// tool may have written, once for box networks whose words differ from their compile
// (SET/RST chains, coils around timers, END and (+1), boxes with operands of TR bits),
// and the worst single network: 256 words and 193 instructions, 16 nested blocks and
// boxes on branches from a TR point, whose compile the comparison takes word for word.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "model/ImageBytes.h"
#include "model/TTvPLC.h"
#include "model/tests/support/ProgramImages.h"

namespace {

// A network's code bytes, padded beyond the 128 words a decode may read, and its words
// (0: as GetNetLen finds them).
struct Network {
  std::vector<uint8_t> code;
  int32_t words;
};

Network Padded(const uint8_t* code, size_t bytes) {
  Network n{std::vector<uint8_t>(code, code + bytes), 0};
  n.code.resize(std::max<size_t>(bytes, 256), 0xFF);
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

// As many box networks whose words differ from what a compile writes for their drawing.
std::vector<Network> BoxNetworksFromElsewhere(size_t count) {
  const std::vector<uint16_t> kForms[] = {
      {0x4000, 0xF882, 0x0810, 0xF8C4, 0x0811, 0xF882, 0x0812, 0xC100},          // SET/RST chain
      {0x4000, 0xC101, 0xFD81, 0x0000, 0x039A, 0xC100},                          // a coil before a timer
      {0x4000, 0xC101, 0xFCFE, 0xC100},                                          // END after a coil
      {0x4000, 0xC400, 0x8001, 0xC101, 0x6400, 0xFD81, 0x0000, 0x039A, 0xC100},  // LD TR, timer, coil
      {0x4000, 0xF496, 0x0A00, 0xEE81, 0xC100},                                  // (+1), layout, coil
      {0x4000, 0xF8C4, 0x0400, 0xC100},                                          // RST TR0
      {0x4000, 0xFCF7, 0x0400, 0xC100},                                          // level DIFD of TR0
      {0x4000, 0xF5AC, 0x0000, 0x0880, 0xC100},                                  // MOV K0 over the TR bytes
      {0x4000, 0xC405, 0xF8C4, 0x0400, 0x6405, 0xC100},                          // TR5 and an RST of TR0
  };
  std::vector<Network> nets;
  for (size_t i = 0; i < count; ++i) {
    const std::vector<uint8_t> bytes = model_test::CodeBytes(kForms[i % std::size(kForms)]);
    nets.push_back(Padded(bytes.data(), bytes.size()));
  }
  return nets;
}

// The worst network: X0 with fifteen LD blocks nested in series by ANDLD (the compile
// writes ANDs), a TR point with nine branches, three of them to a (+1) with its output
// coil, six through two 32-bit compare contacts; lines written one cell a word.
Network WorstNetwork() {
  std::vector<uint16_t> w = {0x4000, 0xC400};
  for (uint16_t x = 1; x <= 15; ++x) w.push_back(uint16_t(0x6000 + x));
  w.insert(w.end(), 15, 0xE200);
  w.push_back(0xC100);
  constexpr int kBranches = 9, kBoxBranches = 3, kLines = 115;
  int lines[kBranches] = {}, left = kLines;
  while (left > 0)
    for (int r = 0; r < kBranches && left > 0; ++r)
      if (lines[r] < (r < kBoxBranches ? 16 : 13)) ++lines[r], --left;
  for (int r = 0; r < kBranches; ++r) {
    w.insert(w.end(), {0x6400, uint16_t(0x8040 + r)});
    for (int k = 0; r >= kBoxBranches && k < 2; ++k)
      w.insert(w.end(),
               {0xF47F, 0x0121, 0x0000, uint16_t(0x0A00 + 4 * r + 8 * k), 0x0000, uint16_t(0x0A02 + 4 * r)});
    w.insert(w.end(), size_t(lines[r]), 0x8FE2);
    if (r < kBoxBranches) w.insert(w.end(), {0xF496, uint16_t(0x0A80 + 2 * r), 0x6FFC});
    w.push_back(uint16_t(0xC101 + r));
  }
  // GetNetLen reads no further than 128 words: the caller knows where this one ends.
  const std::vector<uint8_t> bytes = model_test::CodeBytes(w);
  Network n{bytes, int32_t(w.size())};
  n.code.resize(bytes.size() + 256, 0xFF);
  return n;
}

void DecodeAll(benchmark::State& state, const std::vector<Network>& nets, bool forEditing) {
  SetLadSysPara(0, 4, 0x400, 0);
  static NetNodeRow rows[17];
  int64_t refused = 0;
  for (auto _ : state) {
    refused = 0;
    for (const Network& n : nets) {
      int32_t count = 0;
      const int32_t words = n.words != 0 ? n.words : GetNetLen(CodeWords(n.code.data()));
      const int32_t error = forEditing ? CodeTranNodeEdit(CodeWords(n.code.data()), words, rows, &count)
                                       : CodeTranNode(CodeWords(n.code.data()), words, rows, &count);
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

void BM_OpenBoxNetworksFromElsewhere(benchmark::State& state) {
  static const std::vector<Network> nets = BoxNetworksFromElsewhere(CompiledProject().size());
  DecodeAll(state, nets, state.range(0) != 0);
}
BENCHMARK(BM_OpenBoxNetworksFromElsewhere)
    ->ArgName("forEditing")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

void BM_WorstNetwork(benchmark::State& state) {
  static const std::vector<Network> nets = {WorstNetwork()};
  DecodeAll(state, nets, state.range(0) != 0);
}
BENCHMARK(BM_WorstNetwork)->ArgName("forEditing")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
