#pragma once
// Little-endian fields of the tagged-record files: a bounded reader over
// bytes that are already there, and an appending writer.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/AnsiString.h"

// Reads fields from a byte range; a read past the end fails (Ok() turns
// false, the value is 0 or empty) and never touches bytes beyond the range.
class TByteReader {
 public:
  TByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  explicit TByteReader(const std::vector<uint8_t>& v) : TByteReader(v.data(), v.size()) {}

  bool Ok() const { return ok_; }
  size_t Position() const { return pos_; }
  size_t Remaining() const { return size_ - pos_; }

  uint8_t Byte() {
    const uint8_t* p = Take(1);
    return p ? p[0] : 0;
  }
  uint16_t Word() {
    const uint8_t* p = Take(2);
    return p ? uint16_t(p[0] | p[1] << 8) : 0;
  }
  uint32_t DWord() {
    const uint8_t* p = Take(4);
    return p ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24 : 0;
  }
  // count bytes, or null (and the reader failed) when fewer remain.
  const uint8_t* Take(size_t count) {
    if (!ok_ || count > size_ - pos_) {
      ok_ = false;
      return nullptr;
    }
    const uint8_t* p = data_ + pos_;
    pos_ += count;
    return p;
  }
  std::vector<uint8_t> Bytes(size_t count) {
    const uint8_t* p = Take(count);
    return p ? std::vector<uint8_t>(p, p + count) : std::vector<uint8_t>();
  }
  // A counted or node text: a 16-bit count m and m bytes, the text ending
  // at the first zero byte or after the m bytes.
  AnsiString Text() {
    uint16_t m = Word();
    const uint8_t* p = Take(m);
    if (!p) return AnsiString();
    size_t n = 0;
    while (n < m && p[n] != 0) ++n;
    return AnsiString(reinterpret_cast<const char*>(p), n);
  }
  // A fixed field of width bytes, up to its first zero byte.
  AnsiString FixedText(size_t width) {
    const uint8_t* p = Take(width);
    if (!p) return AnsiString();
    size_t n = 0;
    while (n < width && p[n] != 0) ++n;
    return AnsiString(reinterpret_cast<const char*>(p), n);
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  bool ok_ = true;
};

// Appends fields to a byte vector.
class TByteWriter {
 public:
  std::vector<uint8_t> Bytes;

  void Byte(uint8_t v) { Bytes.push_back(v); }
  void Word(uint16_t v) {
    Bytes.push_back(uint8_t(v));
    Bytes.push_back(uint8_t(v >> 8));
  }
  void DWord(uint32_t v) {
    for (int i = 0; i < 4; ++i) Bytes.push_back(uint8_t(v >> (8 * i)));
  }
  void Raw(const void* data, size_t size) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    Bytes.insert(Bytes.end(), p, p + size);
  }
  void Raw(std::string_view s) { Raw(s.data(), s.size()); }
  // A fixed field: the text cut to width bytes, zero-padded.
  void FixedText(std::string_view s, size_t width) {
    size_t n = s.size() < width ? s.size() : width;
    Raw(s.data(), n);
    Bytes.insert(Bytes.end(), width - n, 0);
  }
};
