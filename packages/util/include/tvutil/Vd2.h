#pragma once
// VD2 files: a 256-byte header, nodes (identifier, length, data; bit 31 of the
// identifier marks data that ends with its own CRC-16) and an end mark
// (identifier 0x00FFFFFF, length 0). Little-endian throughout.
//
// Node data is built and read field by field at a running position: bytes,
// 16- and 32-bit integers, texts as a 16-bit count (length + 1), the
// characters and a 0, and last, optionally, the CRC-16 of all before it.
// The buffers are the caller's and are not bounds-checked.
#include <cstdint>

#include "platform/AnsiString.h"
#include "platform/Streams.h"

inline constexpr unsigned short kVd2Version = 11121;
inline constexpr uint32_t kVd2CrcFlag = 0x80000000u;
inline constexpr uint32_t kVd2EofId = 0x00FFFFFFu;

// The header as stored, byte for byte (multi-byte fields little-endian).
struct TFileTag2 {
  char Title[128];        // "Varko Assistant File Format 1", 0x1A, zeros
  char Maker[16];         // "Tovrin"
  char Magic[16];         // "QDRX1"
  uint8_t Version[2];     // 11121
  uint8_t HeaderSize[2];  // 256
  uint8_t Flags[4];       // 0x80010000
  uint8_t Reserved[40];   // zero
  uint8_t Fill[48];       // 0xFF
};
static_assert(sizeof(TFileTag2) == 256);

struct TFileNodeEx2 {
  uint32_t Id;  // bit 31: the data ends with its CRC-16
  uint32_t Length;
  unsigned char* Data;
};

// False for a null file or a version other than 11121 (nothing written).
bool VD2WriteFileTag(TFileStream* file, unsigned short version);
// True when the version equals version and 11121, maker and magic match and
// the header size is 256.
bool VD2CheckFileTag(const TFileTag2* tag, unsigned short version);
// Writes identifier, length and data; the end mark. False only for null arguments.
bool VD2WriteNodeEx(TFileStream* file, const TFileNodeEx2* node);
bool VD2WriteEOF(TFileStream* file);
// With bit 31 set and data present: true only when the CRC-16 over all the
// data (its own CRC included) is 0. Without bit 31 every node passes.
bool VD2CheckNodeEx(const TFileNodeEx2* node);

bool VD2NodeSetByte(unsigned char* buffer, int& position, uint8_t value);
bool VD2NodeSetWord(unsigned char* buffer, int& position, uint16_t value);
bool VD2NodeSetDWord(unsigned char* buffer, int& position, uint32_t value);
// False (nothing stored) for a text of 65,535 characters or more.
bool VD2NodeSetAnsiString(unsigned char* buffer, int& position, const AnsiString& text);
// Stores the CRC-16 of buffer[0 .. position - 1], low byte first.
bool VD2NodeSetCRC16(unsigned char* buffer, int& position);

bool VD2NodeGetByte(const unsigned char* buffer, int& position, uint8_t& value);
bool VD2NodeGetWord(const unsigned char* buffer, int& position, uint16_t& value);
bool VD2NodeGetDWord(const unsigned char* buffer, int& position, uint32_t& value);
// Reads the count c, the text up to its 0 within the c bytes; advances 2 + c.
bool VD2NodeGetAnsiString(const unsigned char* buffer, int& position, AnsiString& text);
