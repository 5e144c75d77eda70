#pragma once
// The conditional breakpoint of a simulation run: which element a reference
// text names for the simulator's compare (its area, address and bit mask),
// the check of the compare value, and the record the condition dialog gives.
#include <cstdint>
#include <optional>

// The compare the simulator makes at each check.
enum TBreakKind : uint8_t { bkNone = 0, bkEqual = 1, bkNotEqual = 2, bkChange = 3 };

// The condition as the simulator takes it.
struct TBreakCondition {
  uint8_t Kind = bkNone;
  uint8_t Area = 0;      // 0 bits, 1 R, 2 D, 3 T values, 4 C values, 5 32-bit C values, 6 F
  uint16_t Address = 0;  // area 0: element address / 8; else the register number (C200 up: minus 200)
  uint32_t Value = 0;
  uint32_t Mask = 0;
};

enum class BreakWidth : uint8_t { Bit, Word, DWord };

struct BreakElement {
  uint8_t area;
  uint16_t address;
  uint32_t mask;
  BreakWidth width;
};

// The element a reference names; nullopt when the text doesn't parse or
// print back, or names a kind the condition can't watch (TR, SO, FO,
// constants, index registers).
std::optional<BreakElement> ClassifyBreakRef(const char* text);

// The compare value: a constant within the element's width (0 or 1 for a
// bit). True (value set) when valid; an invalid reference leaves any value valid.
bool CheckBreakValue(const char* refText, const char* valueText, uint32_t& value);

// What the main window hands the simulator: for equal and not equal on a
// bit element, a non-zero value becomes the mask (the bit is on); 0 stays 0.
TBreakCondition ConditionForSimulator(TBreakCondition c);
