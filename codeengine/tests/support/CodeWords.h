#pragma once
// Test helpers: code word lists as the engine's callers hold them (high byte first).

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "frame/WordBE.h"

namespace quillcore::test {

// Stores word value w at index i of a caller-held code list.
inline void PutWord(std::vector<uint16_t>& code, size_t i, uint16_t w) {
  uint8_t bytes[2];
  WriteWordBE(bytes, w);
  std::memcpy(&code[i], bytes, 2);
}

// Words given as values, stored high byte first, padded with 0xFFFF up to `size` words.
inline std::vector<uint16_t> Code(std::initializer_list<uint16_t> words, size_t size = 0) {
  std::vector<uint16_t> out(std::max(words.size(), size), 0xFFFF);
  size_t i = 0;
  for (uint16_t w : words) PutWord(out, i++, w);
  return out;
}

inline std::vector<uint16_t> Code(const std::vector<uint16_t>& words, size_t size = 0) {
  std::vector<uint16_t> out(std::max(words.size(), size), 0xFFFF);
  for (size_t i = 0; i < words.size(); ++i) PutWord(out, i, words[i]);
  return out;
}

// The value of word i of a caller-held code list.
inline uint16_t WordAt(const std::vector<uint16_t>& code, size_t i) {
  uint8_t bytes[2];
  std::memcpy(bytes, &code[i], 2);
  return ReadWordBE(bytes);
}

// Words as hex text for failure messages.
inline std::string Hex(const std::vector<uint16_t>& words) {
  std::string s;
  char buf[8];
  for (uint16_t w : words) {
    std::snprintf(buf, sizeof buf, "%04X ", w);
    s += buf;
  }
  return s;
}

}  // namespace quillcore::test
