#pragma once
// Finding where a network ends, with the decoded instructions of the network.

#include <cstdint>

#include "frame/Buffers.h"

namespace quillcore {

// Decodes the network that starts at word start of image into out (its records, their
// byte addresses and a text definition's text); end receives the word position after
// it. Returns -1 when 0xFFFF stands at start, else 0.
int ScanNetwork(const CodeImage& image, int32_t start, int32_t& end, DecodedNetwork& out);

// -1 when no network starts at start, else the word position after it; scratch
// receives the network's records.
int32_t NetworkEnd(const CodeImage& image, int32_t start, DecodedNetwork& scratch);

}  // namespace quillcore
