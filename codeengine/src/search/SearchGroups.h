#pragma once
// The register, bit and word-group classes a search pattern names, and the area starts
// that class patterns compare with.

#include <cstdint>

#include "operand/OperandText.h"

namespace quillcore {

inline constexpr uint16_t kWordGroupBase = 2048;     // WX0: a bit's group is 2048 + bit / 8
inline constexpr uint16_t kTimerValueArea = 912;     // T0's value register
inline constexpr uint16_t kCounterValueArea = 1424;  // C0's value register

// Area start of word-group class 1-4 (WX, WY, WM, WS).
uint16_t GroupClassStart(int cls);
// Area start of a word group (its index bits removed first).
uint16_t GroupAreaStart(uint16_t rref);
// Start of the register area holding a valid register word; a word past the read-only
// area of R5000 becomes the first word after that area.
uint16_t RegisterAreaStart(uint16_t rref, const OperandEnv& env);
// Register class 0-7 of a search pattern: 0 any register, 1 any R area, 2 R0-R3839,
// 3 R3840-R3903, 4 R3904-R3967, 5 R3968-R4167, 6 R5000 up, 7 D.
bool InRegisterClass(uint16_t rref, int cls, const OperandEnv& env);
// Bit class 1-4 of a search pattern: X, Y, M, S.
bool InBitClass(uint16_t dref, int cls, const OperandEnv& env);

}  // namespace quillcore
