#pragma once
// Walks over the program in the working image, network by network.

#include <cstdint>

#include "frame/Buffers.h"

namespace quillcore {

struct ProgramCount {
  int32_t networks;
  int32_t endWord;  // position of the 0xFFFF that closes the run of networks
};

// Counts the networks from startWord up to the next 0xFFFF (scratch receives the
// records of each network in turn).
ProgramCount CountNetworks(const CodeImage& image, int32_t startWord, DecodedNetwork& scratch);

// The program from startWord (the main program and, after its end mark, the
// subprograms) holds LBL, JMP, CALL or a text definition.
bool ProgramHasFlowInstructions(const CodeImage& image, int32_t startWord);

}  // namespace quillcore
