#pragma once
// What one box of a network touches, from its row and its operand words: the bits of the
// bit area it may write or read, whether the controller may refuse one of its operands
// at run time, and whether its effect is beyond the rules (a code without a handler, an
// operand word that names no register).

#include <cstdint>

#include "runs/BoxRules.h"

namespace quillcore {

inline constexpr int kBitAreaBits = 4096;
inline constexpr uint16_t kTrFirstBit = 1024, kTrLastBit = 1063;
inline constexpr uint16_t kOperandErrorBit = 2064 + 1969;  // M1969
inline constexpr uint16_t kStepFullBit = 2064 + 1968;      // M1968
inline constexpr uint16_t kNoResultBit = 2064 + 1919;      // M1919: a box not run clears its results
inline constexpr uint16_t kOffEdgesBit = 2064 + 1918;      // M1918: copied by MC and STPI
inline constexpr uint16_t kResultFirstBit = 4092;
inline constexpr uint16_t kStepFirstBit = 1064, kStepLastBit = 2063;

struct BitSpan {
  int16_t first;
  int16_t last;    // inclusive
  bool unbounded;  // reaches to the end of the bit area: its length is known only at run time
  bool perhaps;    // a word that names no register: what the controller does there is open
  uint8_t slot;    // the operand slot (or kSlots for a bit the family names itself)
};

inline constexpr int kMaxSpans = 12;

struct BoxFacts {
  uint8_t code;
  const BoxRule* rule;
  bool refusable;  // an operand may be refused at run time (an index, a value it reads)
  bool havoc;      // its effect is any: no handler for the code
  bool noCell;     // an operand word names no register (below 0x0100 and no constant, 0x6000-0x6FFF)
  BitSpan writes[kMaxSpans];
  int writeCount;
  BitSpan reads[kMaxSpans];
  int readCount;
  bool bitOperandRefused;  // a bit number past the bit area: refused whenever it runs
};

// The facts of the box whose words are words[0..count) (head first). `foreign`: a box of
// the older code that the controller's table does not know.
BoxFacts FactsOf(const uint16_t* words, int count, bool foreign);

// The operand slots of code 0x7F by its sub-code and width (the head's 0x0200 for I->F
// and F->I, word 0's 0x0100 for the compare contacts).
int FloatSlots(uint16_t head, uint16_t word0, OperandUse* slots);

// Whether a span covers any bit of [first, last].
inline bool Covers(const BitSpan& s, int first, int last) { return s.first <= last && s.last >= first; }

}  // namespace quillcore
