#pragma once
// The marks of the read-only register table: one per register R5000-R8071,
// set for the registers a data table covers.
#include <cstdint>
#include <vector>

#include "platform/AnsiString.h"

inline constexpr int kRORFirst = 5000;
inline constexpr int kRORMarks = 3072;

// True when ref names a read-only register, R5000-R8071.
bool IsRORRef(const AnsiString& ref);
// Marks the count registers from ref on when they all lie in R5000-R8071; a
// table that starts elsewhere or runs past R8071 marks nothing.
void MarkRORWords(std::vector<bool>& marks, const AnsiString& ref, int count);
