/*
 * Writes and checks a tagged binary file: a fixed tag, then nodes of id, length and data, then an
 * end node of length 0. Numbers are stored low byte first whatever the host's own order. A payload
 * is built in the caller's buffer by the VD2NodeSet functions and read back by the VD2NodeGet
 * functions in the same order, each moving the shared position past its field. None of them is
 * told the buffer's size, so providing room is the caller's part.
 */
#include "tvutil/Vd2.h"

#include <cstring>

#include "tvutil/Crc16.h"

namespace {

constexpr char kTitle[] = "Varko Assistant File Format 1\x1A";
constexpr char kMaker[] = "Tovrin";
constexpr char kMagic[] = "QDRX1";
constexpr uint16_t kHeaderSize = 256;
constexpr uint32_t kHeaderFlags = 0x80010000u;

void PutLE(unsigned char* p, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) p[i] = uint8_t(v >> (8 * i));
}

uint32_t GetLE(const unsigned char* p, int bytes) {
  uint32_t v = 0;
  // Starts at the highest byte so each shift makes room for the next lower one: 34 12 gives 0x12,
  // then 0x1234.
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

bool SetLE(unsigned char* buffer, int& position, uint32_t value, int bytes) {
  PutLE(buffer + position, value, bytes);
  position += bytes;
  return true;
}

template <typename T>
bool GetField(const unsigned char* buffer, int& position, T& value) {
  // The width of T sets both the bytes read and the step of position.
  value = T(GetLE(buffer + position, int(sizeof(T))));
  position += int(sizeof(T));
  return true;
}

bool WriteIdLength(TFileStream* file, uint32_t id, uint32_t length) {
  unsigned char head[8];
  PutLE(head, id, 4);
  PutLE(head + 4, length, 4);
  file->Write(head, sizeof head);
  return true;
}

}  // namespace

bool VD2WriteFileTag(TFileStream* file, unsigned short version) {
  if (!file || version != kVd2Version) return false;
  TFileTag2 tag;
  std::memset(&tag, 0, sizeof tag);
  // The copies leave out the terminators; the zeroed tag supplies the zeros at which strncmp stops
  // in VD2CheckFileTag.
  std::memcpy(tag.Title, kTitle, sizeof kTitle - 1);
  std::memcpy(tag.Maker, kMaker, sizeof kMaker - 1);
  std::memcpy(tag.Magic, kMagic, sizeof kMagic - 1);
  PutLE(tag.Version, version, 2);
  PutLE(tag.HeaderSize, kHeaderSize, 2);
  PutLE(tag.Flags, kHeaderFlags, 4);
  std::memset(tag.Fill, 0xFF, sizeof tag.Fill);
  file->Write(&tag, sizeof tag);
  return true;
}

bool VD2CheckFileTag(const TFileTag2* tag, unsigned short version) {
  if (!tag) return false;
  const uint32_t stored = GetLE(tag->Version, 2);
  // Title and Flags are not compared, so a tag differing only there still passes.
  return stored == version && stored == kVd2Version && std::strncmp(tag->Maker, kMaker, 16) == 0 &&
         std::strncmp(tag->Magic, kMagic, 16) == 0 && GetLE(tag->HeaderSize, 2) == kHeaderSize;
}

bool VD2WriteNodeEx(TFileStream* file, const TFileNodeEx2* node) {
  if (!file || !node) return false;
  WriteIdLength(file, node->Id, node->Length);
  if (node->Length && node->Data) file->Write(node->Data, int32_t(node->Length));
  return true;
}

bool VD2WriteEOF(TFileStream* file) { return file && WriteIdLength(file, kVd2EofId, 0); }

bool VD2CheckNodeEx(const TFileNodeEx2* node) {
  if (!node) return false;
  // A node without the CRC flag, or with no data, has nothing to verify and passes.
  if (!(node->Id & kVd2CrcFlag) || node->Length == 0) return true;
  // The data ends with its own CRC, low byte first, so running the CRC over all of it leaves 0.
  return node->Data && CRC16(node->Data, node->Length, 0xFFFF) == 0;
}

bool VD2NodeSetByte(unsigned char* buffer, int& position, uint8_t value) {
  return SetLE(buffer, position, value, 1);
}
bool VD2NodeSetWord(unsigned char* buffer, int& position, uint16_t value) {
  return SetLE(buffer, position, value, 2);
}
bool VD2NodeSetDWord(unsigned char* buffer, int& position, uint32_t value) {
  return SetLE(buffer, position, value, 4);
}

bool VD2NodeSetAnsiString(unsigned char* buffer, int& position, const AnsiString& text) {
  if (text.size() >= 0xFFFF) return false;  // the count would not fit its 16 bits
  // The count includes the terminator: "abc" is stored as 04 00 61 62 63 00 and moves position by
  // 6.
  SetLE(buffer, position, uint32_t(text.size() + 1), 2);
  std::memcpy(buffer + position, text.data(), text.size());
  position += int(text.size());
  buffer[position++] = 0;
  return true;
}

bool VD2NodeSetCRC16(unsigned char* buffer, int& position) {
  // Covers everything from the buffer's start to position, so it must be the payload's last field.
  return SetLE(buffer, position, CRC16(buffer, (unsigned long)position, 0xFFFF), 2);
}

bool VD2NodeGetByte(const unsigned char* buffer, int& position, uint8_t& value) {
  return GetField(buffer, position, value);
}
bool VD2NodeGetWord(const unsigned char* buffer, int& position, uint16_t& value) {
  return GetField(buffer, position, value);
}
bool VD2NodeGetDWord(const unsigned char* buffer, int& position, uint32_t& value) {
  return GetField(buffer, position, value);
}

bool VD2NodeGetAnsiString(const unsigned char* buffer, int& position, AnsiString& text) {
  const int count = int(GetLE(buffer + position, 2));
  const unsigned char* chars = buffer + position + 2;
  const void* zero = std::memchr(chars, 0, size_t(count));
  // The text ends at the first zero, but position still skips the full count.
  const size_t length = zero ? size_t(static_cast<const unsigned char*>(zero) - chars) : size_t(count);
  text.assign(reinterpret_cast<const char*>(chars), length);
  position += 2 + count;
  return true;
}
