/*
 * Turns the bytes of a file into a program image by placing its blocks and code, then decoding
 * them in place. Blocks A and B go in first because the type letter in block A decides where code
 * part 1 lands. Each size is checked before its copy, and the first fault ends the read, leaving
 * in the image what was placed so far.
 */
#include "ZrdReader.h"

#include <algorithm>
#include <cstring>

#include "ZrdCodec.h"
#include "ZrdFormat.h"

namespace wrenutil {

namespace {

// Copies up to size bytes of the file from offset to the image; returns whether all
// size bytes were there.
bool Place(std::span<const uint8_t> file, int offset, int size, uint8_t* image, int to) {
  // An offset past the end counts as 0 bytes there; the plain unsigned subtraction would wrap.
  const size_t there = file.size() > size_t(offset) ? file.size() - size_t(offset) : 0;
  const size_t have = std::min(there, size_t(size));
  if (have > 0) std::memcpy(image + to, file.data() + offset, have);
  return have == size_t(size);
}

bool AllZero(const uint8_t* p, int size) {
  return std::all_of(p, p + size, [](uint8_t b) { return b == 0; });
}

}  // namespace

ZrdError ReadZrd(std::span<const uint8_t> file, const ZrdTable* table, uint8_t* image) {
  std::memset(image, 0xFF, size_t(kImageSize));

  if (file.size() < size_t(kHeaderSize)) return kZrdBadVersion;
  const uint8_t* header = file.data();
  if (header[kHdrVersion] != '2' && header[kHdrVersion] != '3') return kZrdBadVersion;

  const bool wholeA = Place(file, kFileBlockA, kBlockSize, image, kImgBlockA);
  const bool wholeB = Place(file, kFileBlockB, kBlockSize, image, kImgBlockB);
  if (!wholeA || !wholeB) return kZrdUnreadable;

  const int base = BaseForType(image[kImgTypeLetter]);
  if (base < 0) return kZrdUnreadable;
  const int size1 = header[kHdrBlocks1] * kBlockSize;
  const int size2 = header[kHdrBlocks2] * kBlockSize;
  // Ending exactly at the limit is allowed: base 0x2800 with 0xB0 blocks reaches 0x8000, and 0xCE
  // blocks of part 2 start at 0.
  if (base + size1 > kImageSize || size2 > kImgPart2End) return kZrdUnreadable;

  if (!Place(file, kFilePart1, size1, image, base)) return kZrdShortPart1;
  if (!Place(file, kFilePart1 + size1, size2, image, kImgPart2End - size2)) return kZrdShortPart2;

  // START and END are taken from the image once the code is placed.
  const ZrdParams p = ParamsOf(header, image, base);
  if (p.start < 0 || p.start > p.end || p.end > kImageSize) return kZrdUnreadable;
  // A missing table is reported only after the layout checks, so a malformed file still gets its
  // own code.
  if (!table) return kZrdCheckFailed;

  DescrambleCode(image, *table, p);
  for (int field : {kImgField1, kImgField2}) {
    if (!AllZero(image + field, kFieldSize) && !RestoreField(image, field, *table, p)) return kZrdUnreadable;
  }

  const auto check = CheckBytes(image, *table, p);
  if (!check) return kZrdUnreadable;
  if ((*check)[0] != header[kHdrCheck1] || (*check)[1] != header[kHdrCheck2]) return kZrdCheckFailed;
  return kZrdOk;
}

}  // namespace wrenutil
