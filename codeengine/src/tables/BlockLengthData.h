#pragma once
// How many consecutive registers or words an operand covers: fixed lengths and
// lengths taken from another operand, by function number and operand index (display
// order: the position at which the box shows the operand).

#include <cstdint>

namespace quillcore {

enum class OsRange : uint8_t { Any, Below400, From400 };

struct FixedLength {
  uint8_t number;
  uint8_t index;
  uint8_t length;
  uint8_t length32;  // length in the 32-bit form when it differs, else 0
  OsRange os;
};

struct LengthFromOperand {
  uint8_t number;
  uint8_t first, last;  // operand indexes the rule covers
  uint8_t lengthOperand;
  uint16_t limit;  // 0: no limit
  OsRange os;
};

// clang-format off
inline constexpr FixedLength kFixedLengths[] = {
  {23, 0, 3, 0, OsRange::Any}, {23, 1, 3, 0, OsRange::Any}, {23, 2, 6, 0, OsRange::Any},
  {29, 0, 2, 0, OsRange::Any},
  {30, 1, 8, 0, OsRange::Any}, {30, 3, 7, 0, OsRange::Any}, {30, 4, 5, 0, OsRange::Any},
  {61, 0, 3, 0, OsRange::Any}, {61, 1, 2, 0, OsRange::Any},
  {62, 0, 2, 0, OsRange::Any}, {62, 1, 3, 0, OsRange::Any},
  {13, 2, 2, 0, OsRange::Any}, {14, 2, 2, 0, OsRange::Any},
  {83, 2, 3, 0, OsRange::Any},
  {96, 1, 3, 0, OsRange::Any}, {97, 1, 3, 0, OsRange::Any}, {150, 1, 3, 0, OsRange::Any},
  {94, 2, 8, 0, OsRange::Any}, {96, 2, 8, 0, OsRange::Any}, {97, 2, 8, 0, OsRange::Any},
  {150, 2, 8, 0, OsRange::Any},
  {140, 2, 7, 0, OsRange::Any}, {141, 1, 24, 0, OsRange::Any}, {143, 1, 2, 0, OsRange::Any},
  {147, 2, 9, 0, OsRange::Any}, {151, 1, 3, 0, OsRange::Any}, {151, 3, 8, 0, OsRange::Any},
  {95, 4, 2, 0, OsRange::Any},
  {72, 5, 4, 0, OsRange::Any}, {72, 6, 8, 0, OsRange::Any},
  {73, 5, 4, 0, OsRange::Any}, {73, 15, 17, 0, OsRange::Any},
  {85, 5, 5, 0, OsRange::Any},
  {86, 9, 9, 0, OsRange::Below400}, {86, 10, 9, 0, OsRange::From400},
  // setting instructions
  {72, 3, 8, 0, OsRange::Any}, {73, 3, 8, 0, OsRange::Any},
  {76, 0, 10, 0, OsRange::Any}, {76, 2, 10, 0, OsRange::Any},
  {77, 0, 4, 0, OsRange::Any}, {77, 1, 4, 0, OsRange::Any}, {77, 3, 16, 0, OsRange::Any},
  {78, 0, 4, 8, OsRange::Any}, {78, 1, 4, 0, OsRange::Any},
  {79, 1, 8, 12, OsRange::Any},
  {80, 0, 8, 0, OsRange::Any},
  {84, 1, 16, 0, OsRange::Below400},
  {85, 3, 8, 0, OsRange::Any},
};

inline constexpr LengthFromOperand kLengthsFromOperand[] = {
  // setting instructions
  {73, 6, 6, 8, 0, OsRange::Any},
  {74, 0, 0, 1, 0, OsRange::Any},
  {80, 1, 1, 2, 0, OsRange::Any},
  {86, 0, 0, 2, 0, OsRange::Below400}, {86, 1, 1, 3, 0, OsRange::From400},
  // blocks sized by another operand
  {32, 1, 1, 2, 0, OsRange::Any}, {32, 3, 3, 2, 0, OsRange::Any},
  {73, 9, 14, 8, 0, OsRange::Any},
  {85, 4, 4, 2, 0, OsRange::Any},
  {86, 3, 8, 2, 0, OsRange::Below400}, {86, 4, 9, 3, 0, OsRange::From400},
  // counted tables
  {24, 0, 0, 1, 511, OsRange::Any}, {25, 0, 0, 1, 256, OsRange::Any},
  {47, 0, 0, 1, 4, OsRange::Any}, {48, 2, 2, 1, 4, OsRange::Any}, {59, 2, 2, 1, 4, OsRange::Any},
  {57, 3, 3, 2, 16, OsRange::Any}, {58, 0, 0, 2, 16, OsRange::Any},
  {60, 1, 1, 0, 6, OsRange::Any},
  {63, 0, 0, 1, 511, OsRange::Any}, {63, 2, 2, 1, 511, OsRange::Any},
  {64, 0, 0, 1, 511, OsRange::Any}, {64, 2, 2, 1, 511, OsRange::Any},
  {80, 3, 3, 2, 4, OsRange::Any},
  {84, 0, 0, 1, 4, OsRange::Below400},
};
// clang-format on

}  // namespace quillcore
