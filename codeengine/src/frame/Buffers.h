#pragma once
// The engine's process-wide working buffers. Allocated once (static storage),
// never resized; every export recopies its input into them.

#include <cstdint>

#include "instr/DecodedInstr.h"
#include "quillcore/NodeRow.h"

namespace quillcore {

inline constexpr int kImageBytes = 65536;
inline constexpr int kImageWords = 32768;
inline constexpr int kMaxDecoded = 193;      // instructions one network may hold
inline constexpr int kDecodedSlots = 194;
inline constexpr int kEmittedWords = 202;

// Working image: 32,768 big-endian code words.
extern uint8_t gWorkImage[kImageBytes];
// Reference image: the caller's image as given, for exports that check or convert.
extern uint8_t gRefImage[kImageBytes];

extern NetNodeRow gRows[kMaxRows];
extern CellAddrTable gCellAddr;

// Decoded list of the network decoded last, with the byte address of each entry
// (-1 in unfilled places) and the number of entries (kept twice).
extern DecodedInstr gDecoded[kDecodedSlots];
extern int32_t gPositions[kDecodedSlots];
extern int32_t gDecodedCount;
extern int32_t gDecodedCount2;

// The instruction the decoder read last.
extern DecodedInstr gCurrent;

// Code emitted by the ladder-to-code worker.
extern uint16_t gEmitted[kEmittedWords];
extern int32_t gEmittedCount;

// Word w of the working image; 0xFFFF outside it.
uint16_t WorkWord(int32_t w);
void SetWorkWord(int32_t w, uint16_t value);

}  // namespace quillcore
