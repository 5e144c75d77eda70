#pragma once
// The program change request "1D" (an online edit, or an I/O configuration
// write) and the segment write "0F" applied to a controller's 64 KB program
// memory, and the hex fields the scripted controllers read from request bodies.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace peer {

// The value of `digits` hex digits of text at `at`; false when they are not
// all there or not all hex digits.
bool HexField(const std::string& text, size_t at, size_t digits, unsigned& value);

// Applies a "1D" body to memory: the move of the code behind the change, the
// new code and the data items. The request carries the trailing range of a
// RUN-mode change too; it says nothing memory does not already hold. False,
// with memory untouched, for a body that is malformed or reaches past the
// end of memory.
bool ApplyProgramChange(const std::string& body, std::vector<uint8_t>& memory);

// Applies a segment write "0F" (the RUN request's check words, a comment
// entry with the sums and the program head) to memory: each segment's bytes
// at its address. False, with memory untouched, for a malformed body.
bool ApplySegmentWrite(const std::string& body, std::vector<uint8_t>& memory);

}  // namespace peer
