#pragma once
// The online-edit request that tells a connected controller about one changed
// network (or RUN-mode edit block): its code, how the code behind it moves, the
// system bytes and sums, the changed vector slots, MPARA table words and text
// definition byte, a pending data block, and for a running controller the range
// of the change.
#include <cstdint>

#include "model/TPLCMem.h"
#include "model/TTvPLC.h"
#include "platform/AnsiString.h"

struct NetChange {
  uint16_t start = 0;  // the network's byte offset
  uint16_t oldWords = 0, newWords = 0;
  uint16_t programEnd = 0;        // the program end before the change
  const uint8_t* code = nullptr;  // newWords words, high byte first
  const char* range = nullptr;    // "1D" form: the range item for a running controller
};

// The "1D" form for CPU type codes from 0x400 (access word as the last status
// reply gave it, sequence already counted on), else the "1C" form. The values
// of the changed slots are refreshed from the image for the "1D" form.
AnsiString BuildNetChangeRequest(const TPLCMem& m, TRunEditChange& change, uint16_t cpuType,
                                 uint16_t accessWord, uint8_t sequence, const NetChange& net);
