#pragma once
// The sequence validation of a decoded network, with the pairing list it builds
// for the placement: how each block-opening LD is closed.

#include <cstdint>

#include "frame/Buffers.h"

namespace quillcore {

// Pairing codes.
enum PairCode : uint8_t {
  pcUnpaired = 0,  // 1-15: closed by an ORLD that carries that row
  pcOrLdNoRow = 17,
  pcAndLd = 18,
  pcBoxInputFirst = 32,  // 32-34: an extra input of a following box
  pcBoxInputLast = 34,
};

struct PairEntry {
  uint8_t code;
  uint8_t column;
};

struct PairingList {
  PairEntry entries[kDecodedSlots];
  int count;
};

// Validates a decoded network and builds its pairing list. Returns 0 or a translation
// error number; failIndex receives the index of the instruction the pass stopped at.
int ValidateNetSeq(const DecodedNetwork& network, PairingList& pairing, int& failIndex);

// Helpers on decoded records shared with the placement.
bool IsLdFo(const DecodedInstr& d);
int FoNumber(const DecodedInstr& d);

}  // namespace quillcore
