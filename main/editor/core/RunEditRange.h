#pragma once
// The range item an online-edit request carries for a running controller: which
// words of the program the change touches, so that the controller can carry on
// scanning around it.
#include <cstdint>

#include "platform/AnsiString.h"

struct TRunEditRangeInput {
  uint16_t start = 0;          // byte address of the change
  int oldLen = 0, newLen = 0;  // bytes before and after
  uint16_t subStart = 0;       // the image's subroutine start and program end when the block opened
  uint16_t programEnd = 0;
  const uint8_t* code = nullptr;     // the new code, newLen bytes
  const uint8_t* oldCode = nullptr;  // the block's saved code, oldCodeLen bytes
  int oldCodeLen = 0;
};

// "0" for no code at all; "3" a change at the end of the program or in place;
// "1" grown and "2" shrunk, each with the word addresses where the code that
// stays begins before and after the change (the old code found at the end of
// the new, or the new at the end of the old, counts as staying).
AnsiString RunEditRangeItem(const TRunEditRangeInput& in);
