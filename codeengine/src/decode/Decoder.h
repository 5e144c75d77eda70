#pragma once
// Reading one instruction from a code image.

#include <cstdint>
#include <optional>

#include "frame/Buffers.h"
#include "instr/DecodedInstr.h"

namespace quillcore {

// The instruction at word position pos of image, its operands in display order;
// nothing at the end of the code (a 0xFFFF word there). A text definition's text
// goes to *text when one is given.
std::optional<DecodedInstr> DecodeInstr(const CodeImage& image, int32_t pos, DecodedText* text = nullptr);

}  // namespace quillcore
