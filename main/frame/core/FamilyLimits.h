#pragma once
// What the two newest layout families hold at most: program words, bytes of
// the system-vector area, comment words and ROR words. An image is checked
// against them before it is moved into one of those families.
#include <cstdint>
#include <optional>

namespace family_limits {

// What an image uses, in the units of the limits.
struct Usage {
  int programWords = 0;
  int vectorBytes = 0;  // end - head: negative for an empty area
  int docWords = 0;
  int rorWords = 0;
};

// A limit that was exceeded: its message and the number the message names.
struct Exceeded {
  int messageId;
  int shown;
  bool operator==(const Exceeded&) const = default;
};

// The first limit of targetOS's family that usage exceeds, in the order
// program, vectors, comments, ROR; a value equal to the limit passes.
// withROR false leaves the ROR limit out. Targets below 0x500 have no limits.
std::optional<Exceeded> FirstExceeded(uint16_t targetOS, const Usage& usage, bool withROR);

}  // namespace family_limits
