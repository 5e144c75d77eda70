#pragma once
// Walks over the program in the working image, network by network.

#include <cstdint>

namespace quillcore {

struct ProgramCount {
  int32_t networks;
  int32_t endWord;  // position of the 0xFFFF that closes the run of networks
};

// Counts the networks from startWord up to the next 0xFFFF.
ProgramCount CountNetworks(int32_t startWord);

// The program from startWord (the main program and, after its end mark, the
// subprograms) holds LBL, JMP, CALL or a text definition.
bool ProgramHasFlowInstructions(int32_t startWord);

}  // namespace quillcore
