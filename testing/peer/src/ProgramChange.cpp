#include "peer/ProgramChange.h"

#include <algorithm>

namespace peer {

namespace {

// Reads the request's fields in order; any field missing or not hex fails
// the whole read.
class BodyReader {
 public:
  BodyReader(const std::string& body, size_t at) : body_(body), at_(at) {}
  bool Hex(size_t digits, unsigned& value) {
    if (!HexField(body_, at_, digits, value)) return false;
    at_ += digits;
    return true;
  }
  bool Char(char& c) {
    if (at_ >= body_.size()) return false;
    c = body_[at_++];
    return true;
  }
  // count bytes as hex pairs, into memory from address on.
  bool Bytes(unsigned count, unsigned address, std::vector<uint8_t>& memory) {
    if (size_t(address) + count > memory.size()) return false;
    for (unsigned i = 0; i < count; ++i) {
      unsigned b = 0;
      if (!Hex(2, b)) return false;
      memory[address + i] = uint8_t(b);
    }
    return true;
  }

 private:
  const std::string& body_;
  size_t at_;
};

// The code from `from` up to `end` moves by `bytes`: up when the change
// grows, down when it shrinks, where the bytes it leaves become empty (0xFF).
bool MoveCode(std::vector<uint8_t>& memory, unsigned from, unsigned end, unsigned bytes, bool shrink) {
  if (from > end || end > memory.size()) return false;
  uint8_t* m = memory.data();
  if (shrink) {
    // The bytes removed lie before from; fewer may follow them than were removed.
    if (bytes > from) return false;
    std::copy(m + from, m + end, m + from - bytes);
    std::fill(m + end - bytes, m + end, uint8_t(0xFF));
  } else {
    if (size_t(end) + bytes > memory.size()) return false;
    std::copy_backward(m + from, m + end, m + end + bytes);
  }
  return true;
}

// count items of "%02Xp%04X" and their bytes (a count of 0 is 256) into memory.
bool ApplyItems(BodyReader& r, unsigned items, std::vector<uint8_t>& memory) {
  for (unsigned i = 0; i < items; ++i) {
    unsigned count = 0, address = 0;
    char p = 0;
    if (!r.Hex(2, count) || !r.Char(p) || p != 'p' || !r.Hex(4, address) ||
        !r.Bytes(count == 0 ? 256 : count, address, memory))
      return false;
  }
  return true;
}

}  // namespace

bool HexField(const std::string& text, size_t at, size_t digits, unsigned& value) {
  if (at + digits > text.size()) return false;
  unsigned v = 0;
  for (size_t i = 0; i < digits; ++i) {
    const char c = text[at + i];
    const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) return false;
    v = v * 16 + unsigned(d);
  }
  value = v;
  return true;
}

bool ApplyProgramChange(const std::string& body, std::vector<uint8_t>& memory) {
  // After "1D", the access word and the sequence byte.
  BodyReader r(body, 8);
  std::vector<uint8_t> m = memory;
  unsigned words = 0;
  if (!r.Hex(2, words)) return false;
  if (words != 0) {
    char direction = 0;
    unsigned from = 0, end = 0;
    if (!r.Char(direction) || (direction != '0' && direction != '1') || !r.Hex(4, from) || !r.Hex(4, end) ||
        !MoveCode(m, from, end, 2 * words, direction == '1'))
      return false;
  }
  unsigned length = 0, start = 0;
  if (!r.Hex(4, length) || (length != 0 && (!r.Hex(4, start) || !r.Bytes(length, start, m)))) return false;
  unsigned items = 0;
  if (!r.Hex(1, items) || !ApplyItems(r, items, m)) return false;
  memory.swap(m);
  return true;
}

bool ApplySegmentWrite(const std::string& body, std::vector<uint8_t>& memory) {
  // After "0F" and the access word.
  BodyReader r(body, 6);
  std::vector<uint8_t> m = memory;
  unsigned items = 0;
  if (!r.Hex(1, items) || !ApplyItems(r, items, m)) return false;
  memory.swap(m);
  return true;
}

}  // namespace peer
