#pragma once
// The marks of the read-only register table: one per register R5000-R8071,
// set for the registers a data table covers.
#include <cstdint>
#include <vector>

#include "platform/AnsiString.h"

inline constexpr int kRORFirst = 5000;
inline constexpr int kRORMarks = 3072;

// Marks the count registers from ref on that lie in R5000-R8071; a reference
// that is no R register marks nothing.
void MarkRORWords(std::vector<bool>& marks, const AnsiString& ref, int count);
