#pragma once
// The open-contact test of the instruction scan: an OPEN element whose power flow
// ends nowhere.

#include <cstdint>

#include "frame/Buffers.h"
#include "instr/DecodedInstr.h"

namespace quillcore {

// True when the instruction d (the one before it: previous, or nullptr) is an OPEN
// element whose flow ends nowhere; next is the word position after d and end the end of
// the program.
bool CheckOpenContact(const CodeImage& image, int32_t next, int32_t end, const DecodedInstr& d,
                      const DecodedInstr* previous);

}  // namespace quillcore
