// Decode -> compile -> decode of arbitrary networks.
//
// Input: model, OS word (high byte first) and flags for SetLadSysPara, then the
// code words of a network, high byte first. A network the decoder accepts must
// compile back to the same drawing or be refused with an error; the compiler
// must never emit code its own decoder refuses.
#include <algorithm>

#include "support/Contract.h"
#include "support/EngineRoundTrip.h"

namespace {
// Longer than any network the decoder takes (256 words, 193 instructions).
constexpr size_t kMaxWords = 1024;

void Run(const uint8_t* data, size_t size) {
  if (size < 4) return;
  fuzz::FuzzInput in(data, size);
  fuzz::SetParamsFrom(in);
  fuzz::CheckDecodedNetwork(fuzz::TakeWords(in, std::min(in.Remaining() / 2, kMaxWords)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
