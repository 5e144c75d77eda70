#include "tvutil/Crc16.h"

#include <array>

namespace {

// Byte-wise table of the reflected polynomial: entry i is the register after
// shifting the byte value i through eight steps.
consteval std::array<uint16_t, 256> MakeCrcTable() {
  std::array<uint16_t, 256> t{};
  for (unsigned i = 0; i < 256; ++i) {
    uint16_t r = uint16_t(i);
    for (int bit = 0; bit < 8; ++bit) r = (r & 1) ? uint16_t((r >> 1) ^ 0xA001) : uint16_t(r >> 1);
    t[i] = r;
  }
  return t;
}

constexpr std::array<uint16_t, 256> kCrcTable = MakeCrcTable();
static_assert(kCrcTable[1] == 0xC0C1 && kCrcTable[255] == 0x4040);

}  // namespace

unsigned short CRC16(const unsigned char* data, unsigned long length, unsigned short initial) {
  uint16_t r = initial;
  for (unsigned long i = 0; i < length; ++i) r = uint16_t((r >> 8) ^ kCrcTable[(r ^ data[i]) & 0xFF]);
  return r;
}
