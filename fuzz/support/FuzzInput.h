#pragma once
// Taking a fuzz input apart field by field. Reading past the end gives zeros,
// so every input, however short, means something.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace fuzz {

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  size_t Remaining() const { return size_ - pos_; }
  bool Empty() const { return pos_ >= size_; }

  uint8_t U8() { return pos_ < size_ ? data_[pos_++] : 0; }
  // Multi-byte numbers high byte first, as code words are.
  uint16_t U16() { return uint16_t(U8() << 8 | U8()); }
  uint32_t U32() { return uint32_t(U16()) << 16 | U16(); }

  // Up to n bytes; fewer when the input ends first.
  const uint8_t* Take(size_t n, size_t* got) {
    *got = n < Remaining() ? n : Remaining();
    const uint8_t* p = data_ + pos_;
    pos_ += *got;
    return p;
  }
  // Reads up to n bytes and copies as many as fit into dest[0 .. room);
  // returns how many were copied.
  size_t CopyTo(void* dest, size_t room, size_t n) {
    size_t got = 0;
    const uint8_t* p = Take(n, &got);
    const size_t count = got < room ? got : room;
    if (count > 0) std::memcpy(dest, p, count);
    return count;
  }
  // A text of up to n bytes (may hold 0 bytes).
  std::string Text(size_t n) {
    size_t got = 0;
    const uint8_t* p = Take(n, &got);
    return std::string(reinterpret_cast<const char*>(p), got);
  }
  // The text up to the next 0 byte (or the end), the 0 consumed.
  std::string TextToZero() {
    std::string out;
    while (!Empty()) {
      const char c = char(U8());
      if (c == 0) break;
      out += c;
    }
    return out;
  }
  std::string Rest() { return Text(Remaining()); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace fuzz
