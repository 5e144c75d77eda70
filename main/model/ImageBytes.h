#pragma once
// The helpers through which program images are read and written.
//
// Code words are 16-bit, high byte first (ReadWordBE / WriteWordBE). Values of
// the system block, vector slots and comment entries are low byte first
// (ReadWordLE / WriteWordLE). The engine takes code as uint16_t words in that
// same memory order, so a byte buffer is handed over with CodeWords.
#include <cstdint>

inline uint16_t ReadWordBE(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

inline void WriteWordBE(uint8_t* p, uint16_t word) {
  p[0] = uint8_t(word >> 8);
  p[1] = uint8_t(word & 0xFF);
}

inline uint16_t ReadWordLE(const uint8_t* p) { return uint16_t(p[1] << 8 | p[0]); }

inline void WriteWordLE(uint8_t* p, uint16_t word) {
  p[0] = uint8_t(word & 0xFF);
  p[1] = uint8_t(word >> 8);
}

// A 2-aligned byte buffer as the engine's word pointer; the engine copies bytes
// from it and never interprets the words in host order.
inline const uint16_t* CodeWords(const uint8_t* bytes) { return reinterpret_cast<const uint16_t*>(bytes); }
inline uint16_t* CodeWords(uint8_t* bytes) { return reinterpret_cast<uint16_t*>(bytes); }

inline uint32_t ReadDWordLE(const uint8_t* p) { return uint32_t(ReadWordLE(p + 2)) << 16 | ReadWordLE(p); }
