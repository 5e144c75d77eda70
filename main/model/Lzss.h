#pragma once
// LZSS compression of the cipher: a 4,096-byte ring that starts zeroed with
// its first write at 4,078, groups of a flag byte (bit set = literal) and up
// to eight items, matches of 3 to 18 bytes as two bytes (position low 8 bits;
// position high 4 bits << 4 | length - 3). The data carry no header.
// Every call keeps its own state, so calls may run side by side.
#include <cstddef>
#include <cstdint>
#include <vector>

// Empty input gives empty output; otherwise the last group is always written
// (a zero flag byte when the items filled the groups exactly).
std::vector<uint8_t> LzssEncode(const uint8_t* data, size_t size);
// Stops at the end of the input, also inside a group or an item.
std::vector<uint8_t> LzssDecode(const uint8_t* data, size_t size);

inline std::vector<uint8_t> LzssEncode(const std::vector<uint8_t>& v) {
  return LzssEncode(v.data(), v.size());
}
inline std::vector<uint8_t> LzssDecode(const std::vector<uint8_t>& v) {
  return LzssDecode(v.data(), v.size());
}
