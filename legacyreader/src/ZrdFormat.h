#pragma once
// Layout of a ".ZRD" file and of the fields it places into the program image.

#include <cstdint>

#include "wrenutil/Wrenutil.h"

namespace wrenutil {

// File: a 64-byte header, blocks A and B of 128 bytes, then code parts 1 and 2.
inline constexpr int kHeaderSize = 64;
inline constexpr int kBlockSize = 128;
inline constexpr int kFileBlockA = kHeaderSize;
inline constexpr int kFileBlockB = kFileBlockA + kBlockSize;
inline constexpr int kFilePart1 = kFileBlockB + kBlockSize;
// Header bytes.
inline constexpr int kHdrVersion = 0;
inline constexpr int kHdrSubVersion = 1;
inline constexpr int kHdrVariant = 2;  // H
inline constexpr int kHdrCheck1 = 3;
inline constexpr int kHdrCheck2 = 4;
inline constexpr int kHdrBlocks1 = 6;  // N1
inline constexpr int kHdrBlocks2 = 7;  // N2

// Image: block B, then block A, with code part 2 ending where block B begins.
inline constexpr int kImgBlockB = 0x6700;
inline constexpr int kImgBlockA = 0x6780;
inline constexpr int kImgPart2End = kImgBlockB;
// Fields of block A, by image offset.
inline constexpr int kImgTypeLetter = 0x67A7;
inline constexpr int kImgEnd = 0x67DA;     // 16-bit little-endian, signed
inline constexpr int kImgStart = 0x67DE;   // 16-bit little-endian, signed
inline constexpr int kImgField1 = 0x67F4;  // restored first
inline constexpr int kImgField2 = 0x67EE;
inline constexpr int kFieldSize = 6;
inline constexpr int kImgKey = 0x67FB;
static_assert(kImgKey < kImgBlockA + kBlockSize && kImgField1 + kFieldSize <= kImgKey);

// Where code part 1 goes: 0x100 for the type letters "T" and "V", 0x2800 for "S", "U"
// and 0xFF; -1 for any other letter.
constexpr int BaseForType(uint8_t letter) {
  switch (letter) {
    case 'T':
    case 'V':
      return 0x100;
    case 'S':
    case 'U':
    case 0xFF:
      return 0x2800;
    default:
      return -1;
  }
}

// What the descrambling, the field restoration and the check bytes work from.
struct ZrdParams {
  int start = 0;                     // first code byte offset
  int end = 0;                       // code byte offset the descrambling stops before
  int base = 0;                      // image offset of code part 1
  uint8_t key = 0;                   // k
  bool variant = false;              // H is not 0
  bool restoreKeepsZeroSum = false;  // R: a byte whose sum with its offset byte is 0 stays
};

inline int ReadSigned16LE(const uint8_t* p) { return int16_t(uint16_t(p[0] | p[1] << 8)); }

// The parameters of the file whose header is given and whose block A is in the image.
inline ZrdParams ParamsOf(const uint8_t* header, const uint8_t* image, int base) {
  ZrdParams p;
  p.start = ReadSigned16LE(image + kImgStart);
  p.end = ReadSigned16LE(image + kImgEnd);
  p.base = base;
  p.key = image[kImgKey];
  p.variant = header[kHdrVariant] != 0;
  // The older variant is version "2" with a sub-version below "2".
  p.restoreKeepsZeroSum = !(header[kHdrVersion] == '2' && header[kHdrSubVersion] < '2');
  return p;
}

}  // namespace wrenutil
