#pragma once
// The marks of the read-only register table: one per register R5000-R8071,
// set for the registers a data table covers.
#include <cstdint>
#include <vector>

#include "platform/AnsiString.h"

inline constexpr int kRORFirst = 5000;
inline constexpr int kRORMarks = 3072;

// True when ref names an R register (R0-R4167 or R5000-R8071).
bool IsRRegisterRef(const AnsiString& ref);
// Marks the registers of R5000-R8071 among the count registers from ref on;
// those outside that range are left alone. marks grows to kRORMarks.
void MarkRORWords(std::vector<bool>& marks, const AnsiString& ref, int count);
