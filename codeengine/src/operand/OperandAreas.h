#pragma once
// Areas and ranges of encoded operand words: bit references (X 0-255,
// Y 256-511, T 512-767, C 768-1063, S 1064-2063, M 2064-4065) and word
// references (register file offsets in bytes, word groups, pointers).

#include <cstdint>

#include "operand/OperandText.h"

namespace quillcore {

inline constexpr uint16_t kNoRef = 4095;

// M numbers and R numbers that need a V3.00 controller.
bool IsV3Relay(int m);
bool IsV3RegisterNumber(int r);
// Fixed special relays (bit class 0x10); M1944 and M1950 only below OS 0x300.
bool IsFixedSpecialRelayNumber(int m, uint16_t osVersion);
bool IsFixedSpecialRelay(uint16_t dref, uint16_t osVersion);

// Start of the bit area holding dref: 0, 256, 512, 768, 1064 or 2064.
uint16_t BitAreaBase(uint16_t dref);

struct WordArea {
  uint16_t start;  // first word of the area
  uint16_t first;  // register number of that word
  char letter;     // 'R', 'T', 'C', 'D' or 'W' for word groups
};
// Area of a word reference (index bits removed); false below word 256.
bool WordAreaBase(uint16_t rref, WordArea* area);

// Removes the index bits: returns the plain word and the index register.
uint16_t SplitIndexBits(uint16_t rref, IndexReg* index);

// The tests on word references below look at the register without its index bits.
bool IsNoRef(uint16_t dref);
bool IsBitRef(uint16_t dref, const OperandEnv& env);
bool IsWordGroupRef(uint16_t rref, const OperandEnv& env);
bool IsRegisterRef(uint16_t rref, const OperandEnv& env);
bool IsC32Ref(uint16_t rref);
bool IsPointerRef(uint16_t rref, const OperandEnv& env);
bool IsSpecialRegister(uint16_t rref);
// A word group or a register (32-bit counter flag for C200-C255).
bool WordRefKind(uint16_t rref, const OperandEnv& env, bool* isGroup, bool* isC32);

bool InR0Area(uint16_t w);
bool InR3840Area(uint16_t w);
bool InR3904Area(uint16_t w);
bool InR3968Area(uint16_t w);
bool InR5000Area(uint16_t w);
bool InDArea(uint16_t w, const OperandEnv& env);
bool InAnyRArea(uint16_t w);
bool InWXArea(uint16_t w);

bool BitAreaRange(uint16_t dref, uint16_t* start, uint16_t* end);
bool WordGroupRange(uint16_t rref, uint16_t* start, uint16_t* end);
bool RegisterAreaRange(uint16_t rref, const OperandEnv& env, uint16_t* start, uint16_t* end);
bool BitRefOutOfRange(uint16_t dref, const OperandEnv& env);

bool ReadOnlySet(const OperandEnv& env);
bool InReadOnlyArea(uint16_t rref, const OperandEnv& env);

// True when a block of length registers (isWord) or points from ref leaves
// the area it starts in. Pointer words never cross.
bool BlockCrossesArea(uint16_t ref, bool isWord, int length, const OperandEnv& env);

}  // namespace quillcore
