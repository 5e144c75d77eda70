#pragma once
// Two codes of a network run side by side in the real simulator library (libSimvane.so
// beside the harness, opened with dlopen as the main program opens it): running, inside
// a master-control block that is off and inside a skipped block, each for 64 scans from
// one random register and bit image, with the inputs drawn anew before every scan and
// the state carried from scan to scan. The images after each scan are compared; the TR
// bits only where the comparison of what the two run compares them (elsewhere they are
// the compile's scratch), and never what follows the code's layout rather than its
// meaning (the power history, the interpreter's own cells) nor the PC's clock.

#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

struct BehaviourDifference {
  bool differs = false;
  std::string where;  // setting, scan and byte, with both values
};

// Opens the library (once; the process ends with a message when it can't) and moves into
// a scratch folder of its own, where the status file may be written.
void OpenSimulator();

// The simulator's length in bytes of the instruction at word `at` of `code` (high byte
// first), run after one contact that is on; 0 when the scan ends there or the next
// instruction lies past 40 bytes.
int SimulatorStep(const std::vector<uint16_t>& code, size_t at);

// Runs `original` and `compiled` (code words high byte first, as callers hold them) from
// images and inputs made from `seed`. A difference the original does not reproduce
// against itself (the clock) does not count.
BehaviourDifference CompareBehaviour(const std::vector<uint16_t>& original,
                                     const std::vector<uint16_t>& compiled, uint64_t seed, bool trCompared);

// Code word values of words held high byte first.
std::vector<uint16_t> Values(const std::vector<uint16_t>& code);

}  // namespace fuzz
