/*
 * Compares two word arrays index by index, for all rows or only for those a table covers, and
 * copies covered values from one to the other. Both arrays must hold n words.
 */
#include "tables/core/RorRows.h"

#include <algorithm>

namespace {

// Indexes past the end of tableUse count as not covered.
int Bounded(const std::vector<bool>& tableUse, int n) { return std::min(n, int(tableUse.size())); }

}  // namespace

std::vector<int> RorDifferingRows(const uint16_t* ror, const uint16_t* reg, int n) {
  std::vector<int> rows;
  for (int i = 0; i < n; ++i)
    if (ror[i] != reg[i]) rows.push_back(i);
  return rows;
}

bool RorTablesDiffer(const std::vector<bool>& tableUse, const uint16_t* ror, const uint16_t* reg, int n) {
  const int end = Bounded(tableUse, n);
  for (int i = 0; i < end; ++i)
    if (tableUse[size_t(i)] && ror[i] != reg[i]) return true;
  return false;
}

void TakeTableValues(const std::vector<bool>& tableUse, uint16_t* ror, const uint16_t* reg, int n) {
  const int end = Bounded(tableUse, n);
  for (int i = 0; i < end; ++i)
    if (tableUse[size_t(i)]) ror[i] = reg[i];
}

int HighestTableUseBeyond(const std::vector<bool>& tableUse, int n) {
  // Scanning downwards makes the first hit the highest; a negative n is treated as 0.
  for (int i = int(tableUse.size()) - 1; i >= std::max(n, 0); --i)
    if (tableUse[size_t(i)]) return i;
  return -1;
}
