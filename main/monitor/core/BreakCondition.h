#pragma once
// The simulation's break condition: which element it watches (area, address
// within the area, mask of the bits compared), the value it compares with,
// and the condition dialog's state as the simulation settings keep it.
// Pure: the dialog and the main window hand texts in and take records out.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/AnsiString.h"

// The condition's kind: none, equal, not equal, any change.
enum TBreakKind : uint8_t { bkNone = 0, bkEqual = 1, bkNotEqual = 2, bkChange = 3 };
// The watched element's area in the simulator's image.
enum TBreakArea : uint8_t {
  baBits = 0,  // discrete elements and word groups, by byte
  baR = 1,
  baD = 2,
  baTimer = 3,
  baCounter16 = 4,
  baCounter32 = 5,
  baF = 6,
};
enum class TBreakWidth : uint8_t { Bit, Word, DWord };

struct TBreakRef {
  uint8_t Area = baBits;
  uint16_t Address = 0;  // the byte in area 0, else the register's number in its area
  uint32_t Mask = 0;
  TBreakWidth Width = TBreakWidth::Bit;
};

// The element a reference text names, as the condition watches it; nullopt
// for a text that is no element printing back as typed (lower case aside),
// and for constants, TR, SO, FO and the index registers.
std::optional<TBreakRef> ClassifyBreakRef(const AnsiString& text);

// The value typed for the element: a constant that fits its width (0 or 1
// for a bit). Without a usable element any constant passes. value gets the
// constant when there is one.
bool CheckBreakValue(const AnsiString& text, const std::optional<TBreakRef>& ref, uint32_t& value);

struct TBreakCondition {
  uint8_t Kind = bkNone;
  uint8_t Area = baBits;
  uint16_t Address = 0;
  uint32_t Value = 0;
  uint32_t Mask = 0;
};

// The value the simulator compares for an equal or not-equal test of a
// single bit: the bit's mask for any value but 0, so that 1 means on.
uint32_t ComparedValue(const TBreakCondition& c);

// The condition dialog's controls in the simulation settings block.
struct TBreakDialogState {
  bool Set = false;
  AnsiString Ref, Value;   // at most 15 characters each are kept
  uint8_t Kind = bkEqual;  // the chosen button: equal, not equal or any change
};
inline constexpr size_t kBreakStateOffset = 534;  // of the 618-byte block
inline constexpr size_t kBreakStateSize = 36;
void StoreBreakDialogState(const TBreakDialogState& state, uint8_t* block);
// Texts left empty in the block leave the state's texts as they are.
void ApplyBreakDialogState(const uint8_t* block, TBreakDialogState& state);
