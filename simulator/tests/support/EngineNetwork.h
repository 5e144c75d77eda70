#pragma once
// Programs compiled by the code engine, for tests whose code must be laid out exactly as
// the engine writes it: a network is decoded into the drawing the ladder editor shows,
// the operands are put into the function box by their display positions, and the engine
// compiles the drawing again.

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace simtest {

// One operand of a function box: its display position (0 = the first operand shown) and
// its code word; a two-word operand (a 32-bit constant) also gives its high word.
struct BoxOperand {
  int position;
  uint16_t word;
  int32_t high = -1;
};

// The OS version the engine compiles for (every instruction of the simulator exists there).
inline constexpr uint16_t kEngineOs = 0x471;

// `network` is one network of code words (values, not bytes) whose function box gives the
// box its shape, its constant operands and its two-word operands; the operands are then
// replaced by display position and the network compiled again. Returns the compiled code
// words; a refusal of the engine fails the current test and returns no words.
std::vector<uint16_t> CompiledNetwork(const std::vector<uint16_t>& network,
                                      const std::vector<BoxOperand>& operands);
inline std::vector<uint16_t> CompiledNetwork(const std::vector<uint16_t>& network,
                                             std::initializer_list<BoxOperand> operands) {
  return CompiledNetwork(network, std::vector<BoxOperand>(operands));
}

}  // namespace simtest
