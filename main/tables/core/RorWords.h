#pragma once
// The values of the read-only registers (R5000 on) that the project image
// keeps in its ROR area, one word per register, low byte first, as many as
// the allocated ROR size.
#include <cstdint>

#include "platform/AnsiString.h"

class TPLCMem;

// Reads count values from the register ref on; false, out untouched, unless
// every one of them lies in the allocated area.
bool ReadRORWords(const TPLCMem& image, const AnsiString& ref, uint16_t* out, int count);

// Stores those of count values from the register ref on that lie in the
// allocated area, recomputing the image's sums when any did; returns how many.
int StoreRORWords(TPLCMem& image, const AnsiString& ref, const uint16_t* words, int count);
