#pragma once
// The read-only register editor's comparisons: the project's ROR values
// against the register values, and against the words the data tables lying
// in the ROR area put there.
#include <cstdint>
#include <vector>

inline constexpr int kRORFirstRegister = 5000;
inline constexpr int kRORMaxWords = 3072;  // R5000-R8071

// The indexes below n whose register value differs from the ROR value.
std::vector<int> RorDifferingRows(const uint16_t* ror, const uint16_t* reg, int n);
// True when some index below n that a table covers differs.
bool RorTablesDiffer(const std::vector<bool>& tableUse, const uint16_t* ror, const uint16_t* reg, int n);
// The ROR value of every index below n that a table covers takes the register value.
void TakeTableValues(const std::vector<bool>& tableUse, uint16_t* ror, const uint16_t* reg, int n);
// The highest index at or beyond n that a table covers; -1 when none.
int HighestTableUseBeyond(const std::vector<bool>& tableUse, int n);
