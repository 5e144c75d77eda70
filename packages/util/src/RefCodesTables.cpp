// Flash-register references, data-table limits and discrete status packing.
#include <cstdio>

#include "tvutil/OperandRef.h"
#include "tvutil/RefCodes.h"

namespace {

// D codes start above 8071, the highest register FlashR admits, so the two kinds never collide: D5
// is 10005.
constexpr uint32_t kFlashD = 10000;
constexpr int kFirstAfterM = 4066;  // DRef of the first element after M2001

bool FlashR(uint32_t n) { return n <= 3839 || (n >= 4000 && n <= 4165) || (n >= 5000 && n <= 8071); }

// Read-only registers from R5000 apply to a start inside them.
bool InReadOnly(uint32_t n, int rorLength) { return rorLength >= 1 && int64_t(n) - 4999 <= rorLength; }

// Entries packed while firstBit + i stays below the end of the bit elements.
int PackCount(int firstBit) {
  // Counts down to the area's end and clamps to 0-16: firstBit 4060 leaves 6 entries.
  const int64_t n = int64_t(kFirstAfterM) - firstBit;
  return n < 0 ? 0 : n > 16 ? 16 : int(n);
}

// Bits enter at the top and move down, so after 16 entries status[0] is in bit 0.
unsigned short PackBits(const unsigned short* status, int firstBit, int bit) {
  unsigned short word = 0;
  for (int i = 0; i < PackCount(firstBit); ++i)
    word = (unsigned short)((word >> 1) | (((status[i] >> bit) & 1) << 15));
  return word;
}

// Clears the four-bit field at bit before setting its lowest bit, so a write at 4 leaves the field
// at 0 intact.
void UnpackBits(unsigned short* status, unsigned short value, int firstBit, int bit) {
  for (int i = 0; i < PackCount(firstBit); ++i)
    status[i] = (unsigned short)((status[i] & ~(0xF << bit)) | (((value >> i) & 1) << bit));
}

}  // namespace

bool FlashRegStrToRef(const char* text, unsigned short& ref) {
  unsigned char type;
  uint32_t n;
  if (!StrToType(text, type, n)) return false;
  if (IsRType(type) && FlashR(n)) {
    ref = (unsigned short)n;
    return true;
  }
  if (type == otD) {
    ref = (unsigned short)(kFlashD + n);
    return true;
  }
  return false;
}

bool FlashRegRefToStr(char* out, unsigned short ref) {
  if (FlashR(ref)) {
    std::sprintf(out, "R%d", int(ref));
    return true;
  }
  if (ref >= kFlashD && ref <= kFlashD + 4095) {
    std::sprintf(out, "D%d", int(ref - kFlashD));
    return true;
  }
  return false;
}

// Counts the registers from start to the end of its area, start included: R3800 gives 40. With
// rorLength 100, R5010 gives 90, as the read-only block ends the run there. 0 means that no table
// can start at this address.
int GetTableMaxSize(const char* start, int rorLength) {
  unsigned char type;
  uint32_t n;
  if (!StrToType(start, type, n)) return 0;
  if (type == otR) return int(3840 - n);
  if (type == otD) return int(4096 - n);
  if (type == otR5000) return InReadOnly(n, rorLength) ? rorLength - int(n - 5000) : int(8072 - n);
  return 0;
}

// Returns 0 when the table fits, -1 for an unreadable address and -2 when it runs past its area.
int CheckTableRange(const char* start, int length, int rorLength) {
  unsigned char type;
  uint32_t n;
  if (!StrToType(start, type, n)) return -1;
  int64_t end = int64_t(n) + length - 1;
  // An empty table at number 0 would otherwise end at -1.
  if (end < 0) end = 0;
  bool out = false;
  // Relies on no unrelated type having a code between otR and otR3968.
  if (type >= otR && type <= otR3968)
    out = end >= 3840;
  else if (type == otD)
    out = end > 4095;
  else if (type == otR5000)
    out = InReadOnly(n, rorLength) ? end >= 5000 + int64_t(rorLength) : end > 8071;
  return out ? -2 : 0;
}

unsigned short RegBinToWord(const unsigned short* status, int firstBit) {
  return PackBits(status, firstBit, 0);
}
unsigned short RegDisToWord(const unsigned short* status, int firstBit) {
  return PackBits(status, firstBit, 4);
}

// Always reads 32 entries, with no limit at the area's end as in PackBits, so status must hold
// that many.
uint32_t RegBinToDWord(const unsigned short* status) {
  uint32_t value = 0;
  for (int i = 0; i < 32; ++i) value |= uint32_t(status[i] & 1) << i;
  return value;
}

void WordToRegBin(unsigned short* status, unsigned short value, int firstBit) {
  UnpackBits(status, value, firstBit, 0);
}
void WordToRegDis(unsigned short* status, unsigned short value, int firstBit) {
  UnpackBits(status, value, firstBit, 4);
}
