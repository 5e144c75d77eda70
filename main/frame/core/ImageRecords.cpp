/*
 * Turns a program image into masked file records and back. Writing draws a fresh pad, masks, sums
 * the masked bytes and then cuts them into records. Reading a split image goes through
 * TSplitImageReader, which has to be given the A piece before the B piece, because only the joined
 * buffer contains the pad that unmasking needs.
 */
#include "frame/core/ImageRecords.h"

#include <algorithm>
#include <cstring>

#include "tvutil/LadderMask.h"

namespace {

// memcpy of size bytes; a null source with nothing to copy is allowed.
void CopyBytes(uint8_t* to, const uint8_t* from, size_t size) {
  // memcpy must not be given a null pointer even for zero bytes, and an empty vector's data() may
  // be null.
  if (size) std::memcpy(to, from, size);
}

// The pad itself is left unchanged, so a second run with the same pad restores the image. Byte
// 258, for example, uses pad[2] and key byte 3.
void XorImage64(uint8_t* buffer) {
  const uint8_t* pad = buffer + kProjectImageSize;
  for (size_t i = 0; i < kProjectImageSize; ++i) buffer[i] ^= pad[i & 0xFF] ^ kLadderMaskKey[i % 5];
}

}  // namespace

// Versions below 0x400 would also get the first pair, so MakeImageRecords handles them before
// asking.
TSplitImageTags SplitImageTags(uint16_t osVersion) {
  if (osVersion < 0x500) return {rtImage40A, rtImage40B};
  if (osVersion < 0x550) return {rtImage50A, rtImage50B};
  return {rtImage55A, rtImage55B};
}

void MaskImage64(uint8_t* buffer) { XorImage64(buffer); }

void UnmaskImage64(uint8_t* buffer) {
  XorImage64(buffer);
  std::memset(buffer + kProjectImageSize, 0xFF, kSplitPadSize);
}

std::vector<TTagRecord> MakeImageRecords(const uint8_t* image, uint16_t osVersion) {
  std::vector<TTagRecord> records;
  if (osVersion < 0x400) {
    TTagRecord r{rtProgramImage, std::vector<uint8_t>(image, image + kLadderImageSize), {}};
    Randomize(r.Payload.data() + kLadderPadOffset, kLadderPadSize);
    LadderMask(r.Payload.data());
    r.Check = ImageSum(r.Payload.data(), r.Payload.size());
    records.push_back(std::move(r));
    return records;
  }
  std::vector<uint8_t> buffer(kSplitBufferSize);
  std::memcpy(buffer.data(), image, kProjectImageSize);
  Randomize(buffer.data() + kProjectImageSize, int(kSplitPadSize));
  MaskImage64(buffer.data());
  // Summed before the cut, since the sum covers both pieces and the pad.
  uint16_t sum = ImageSum(buffer.data(), buffer.size());
  TSplitImageTags tags = SplitImageTags(osVersion);
  TTagRecord a{tags.first, std::vector<uint8_t>(buffer.begin(), buffer.begin() + kSplitFirstSize), {}};
  if (RecordHasCheckWord(a.Tag)) a.Check = sum;
  records.push_back(std::move(a));
  records.push_back({tags.second, std::vector<uint8_t>(buffer.begin() + kSplitFirstSize, buffer.end()), sum});
  return records;
}

void ReadProgramImageRecord(const uint8_t* payload, size_t size, uint8_t* image) {
  std::vector<uint8_t> buffer(kLadderImageSize, 0xFF);
  CopyBytes(buffer.data(), payload, std::min(size, buffer.size()));
  LadderUnMask(buffer.data());
  std::memcpy(image, buffer.data(), buffer.size());
}

void TSplitImageReader::AddFirst(const uint8_t* payload, size_t size) {
  buffer_.assign(kSplitBufferSize, 0xFF);
  firstSize_ = std::min(size, kSplitBufferSize);
  CopyBytes(buffer_.data(), payload, firstSize_);
  haveFirst_ = true;
}

bool TSplitImageReader::AddSecond(const uint8_t* payload, size_t size, uint8_t* image) {
  if (!haveFirst_) return false;
  // firstSize_ never exceeds the buffer size, so the subtraction can't wrap.
  CopyBytes(buffer_.data() + firstSize_, payload, std::min(size, kSplitBufferSize - firstSize_));
  UnmaskImage64(buffer_.data());
  std::memcpy(image, buffer_.data(), kProjectImageSize);
  haveFirst_ = false;
  return true;
}
