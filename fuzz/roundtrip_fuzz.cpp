// Decode -> compile -> decode of arbitrary networks, and the compiled words
// run beside the original ones in the simulator.
//
// Input: model, OS word (high byte first) and flags for SetLadSysPara, then the
// code words of a network, high byte first. A network the decoder accepts must
// compile back to the same drawing or be refused with an error; the compiler
// must never emit code its own decoder refuses; compiled words other than the
// original must leave the same register and bit images after a scan (TR bits
// aside) on a few dozen images. At exit the counts of what became of the
// networks are printed.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "support/Contract.h"
#include "support/EngineRoundTrip.h"
#include "support/SimulatorRun.h"

namespace {
// Longer than any network the decoder takes (256 words, 193 instructions).
constexpr size_t kMaxWords = 1024;
constexpr int kImages = 32;

// FNV-1a of the original words: the images follow from the network.
uint64_t Seed(const fuzz::CodeWords& words) {
  uint64_t h = 0xCBF29CE484222325ull;
  for (uint16_t w : words) h = (h ^ w) * 0x100000001B3ull;
  return h;
}

std::string SameBehaviour(const fuzz::CodeWords& original, const fuzz::CodeWords& compiled) {
  return fuzz::CompareBehaviour(original, compiled, Seed(original), kImages).where;
}

void PrintCounts() {
  const fuzz::RoundTripCounts& c = fuzz::Counts();
  std::fprintf(
      stderr,
      "roundtrip: %llu identical, %llu same behaviour, %llu refused by the compiler, %llu not drawn, "
      "%llu changed\n",
      (unsigned long long)c.identical, (unsigned long long)c.sameBehaviour, (unsigned long long)c.refused,
      (unsigned long long)c.notDrawn, (unsigned long long)c.changed);
}

void Run(const uint8_t* data, size_t size) {
  if (size < 4) return;
  fuzz::FuzzInput in(data, size);
  fuzz::SetParamsFrom(in);
  fuzz::CheckDecodedNetwork(fuzz::TakeWords(in, std::min(in.Remaining() / 2, kMaxWords)));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::OpenSimulator();
  fuzz::SetBehaviourCheck(SameBehaviour);
  std::atexit(PrintCounts);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
