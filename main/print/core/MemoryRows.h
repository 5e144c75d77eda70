#pragma once
// The rows of the memory-allocation listing: each element area's name, its
// number range and its count, from the image's memory parameters and, for
// the family with fixed areas, the link state.
#include <cstdint>
#include <vector>

#include "platform/AnsiString.h"

struct MemoryParams {
  uint16_t os = 0;
  uint32_t m = 0, s = 0, t1 = 0, t2 = 0, c16 = 0, c32 = 0, r = 0, ror = 0;
  bool connected = false;
  uint16_t cpuType = 0;
};

struct MemoryRow {
  int nameId;
  int suffixId;  // 0, or the retentive / non-retentive suffix
  AnsiString range;
  AnsiString count;
};

std::vector<MemoryRow> MemoryRows(const MemoryParams& p);
