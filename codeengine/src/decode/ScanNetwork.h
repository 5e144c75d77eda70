#pragma once
// Finding where a network ends and filling the decoded list with its instructions.

#include <cstdint>

namespace quillcore {

// Decodes the network that starts at word start into the decoded list and the position
// list; end receives the word position after it. Returns -1 when 0xFFFF stands at start.
int ScanNetwork(int32_t start, int32_t& end);

// -1 when no network starts at start, else the word position after it.
int32_t NetworkEnd(int32_t start);

// Appends gCurrent to the decoded list with its byte address, advances position by
// wordCount words and both counts.
void StoreDecoded(int32_t& position, int32_t wordCount);

}  // namespace quillcore
