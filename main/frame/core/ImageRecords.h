#pragma once
// The program image in project files, masked with a random pad:
// - OS below 0x400: one record 0x1800 of image bytes 0-0x7FFF, the pad at
//   0x7F00 (LadderMask), checked by its image sum;
// - OS 0x400 and up: the 65,536 image bytes and a 256-byte pad, each image
//   byte XORed with pad[i & 0xFF] and the mask key, split into an A record of
//   40,960 bytes and a B record of 24,832 bytes; both carry the sum of all
//   65,792 bytes, except 0x180A, which has no check word.
#include <array>
#include <cstdint>
#include <vector>

#include "model/TagFile.h"

inline constexpr size_t kProjectImageSize = 65536;
inline constexpr size_t kSplitPadSize = 256;
inline constexpr size_t kSplitBufferSize = kProjectImageSize + kSplitPadSize;
inline constexpr size_t kSplitFirstSize = 0xA000;

// The A and B tags of a split image for an OS version of 0x400 and up.
struct TSplitImageTags {
  uint16_t first, second;
};
TSplitImageTags SplitImageTags(uint16_t osVersion);
inline bool IsSplitImageFirst(uint16_t tag) {
  return tag == rtImage40A || tag == rtImage50A || tag == rtImage55A;
}
inline bool IsSplitImageSecond(uint16_t tag) {
  return tag == rtImage40B || tag == rtImage50B || tag == rtImage55B;
}

// The image records for image (65,536 bytes) of the given OS version, pads
// drawn from the random source.
std::vector<TTagRecord> MakeImageRecords(const uint8_t* image, uint16_t osVersion);

// XOR of the 65,536 image bytes of a 65,792-byte buffer with its pad and the
// key; Unmask then fills the pad with 0xFF.
void MaskImage64(uint8_t* buffer);
void UnmaskImage64(uint8_t* buffer);

// Restores image bytes 0-0x7FFF from a 0x1800 payload; a short payload
// leaves the missing bytes 0xFF. Bytes 0x7F00-0x7FFF become 0xFF.
void ReadProgramImageRecord(const uint8_t* payload, size_t size, uint8_t* image);

// Collects the two pieces of a split image as they are read.
class TSplitImageReader {
 public:
  // An A record: placed at 0 (bytes beyond the buffer are dropped).
  void AddFirst(const uint8_t* payload, size_t size);
  // A B record: placed behind the A record's bytes; the unmasked image goes
  // to image. False (image untouched) when no A record came before.
  bool AddSecond(const uint8_t* payload, size_t size, uint8_t* image);

 private:
  std::vector<uint8_t> buffer_;
  size_t firstSize_ = 0;
  bool haveFirst_ = false;
};
