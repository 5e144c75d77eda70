#pragma once
// Two programs run side by side in the real simulator library (libSimvane.so
// beside the harness, opened with dlopen as the main program opens it): the
// same register and bit images go in, the images that come out of one scan are
// compared. The TR bits are left out (the compiler's scratch), and so are what
// follows the code's layout rather than its meaning: the power history (one bit
// per code word) and the interpreter's own cells (program counter, head word).

#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

struct BehaviourDifference {
  bool differs = false;
  std::string where;  // image and byte, with both values
};

// Opens the library (once; the process ends with a message when it can't) and
// moves into a scratch folder of its own, where the status file may be written.
void OpenSimulator();

// Runs `original` and `compiled` (code words high byte first, as callers hold
// them) on `images` register and bit images made from `seed`, each after a cold
// start of its program. An image on which the original program itself does not
// run the same twice (the clock) is left out.
// The simulator's length in bytes of the instruction at word `at` of `code` (high byte
// first), run after one contact that is on; 0 when the scan ends there or the next
// instruction lies past 40 bytes.
int SimulatorStep(const std::vector<uint16_t>& code, size_t at);

BehaviourDifference CompareBehaviour(const std::vector<uint16_t>& original,
                                     const std::vector<uint16_t>& compiled, uint64_t seed, int images);

}  // namespace fuzz
