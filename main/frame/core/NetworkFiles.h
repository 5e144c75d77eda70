#pragma once
// Network files (".ldr") and program-block files (".lbk"): a tag-file header,
// one record per network (code length, code bytes, comment text; the block
// file's code enciphered), the end record. Pure: the commands put the
// networks in and take them out.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/CryptLib.h"
#include "model/TagFile.h"
#include "platform/AnsiString.h"

inline constexpr uint16_t kMaxNetCode = 256;  // bytes of one network's code
// Program-block record tags besides rtBlockNet (0x1011): the run-time key of
// kind 1 and of kind 2 (the one written).
inline constexpr uint16_t rtBlockNetKey1 = 0x1111;
inline constexpr uint16_t rtBlockNetKey2 = 0x1112;

enum class TNetFileKind { Networks, Blocks };

// One network as it travels: the record's tag, its code (plain once read,
// as the file holds it when built) and its comment.
struct TNetFileEntry {
  uint16_t Tag = rtNet;
  std::vector<uint8_t> Code;
  AnsiString Comment;
};

// The payload: 16-bit code length, the code, the comment as a counted text
// with its 0 byte. Code over kMaxNetCode bytes is cut there.
std::vector<uint8_t> MakeNetPayload(const std::vector<uint8_t>& code, const AnsiString& comment);
// False for a payload shorter than its code length says or a code length
// over kMaxNetCode; a missing or damaged comment reads as empty.
bool ParseNetPayload(const uint8_t* payload, size_t size, TNetFileEntry& entry);

// The file: header, a record per entry in the given order with the CRC16 of
// its payload, the end record.
std::vector<uint8_t> BuildNetworkFile(const TTagFileHeader& header, const std::vector<TNetFileEntry>& nets);

struct TNetFileRead {
  bool HeaderWhole = false;         // false: not even a header, nothing read
  bool Ended = false;               // the end record was reached
  std::vector<TNetFileEntry> Nets;  // the kind's records, in file order
  std::vector<uint16_t> OtherTags;  // tags of records of no network of the kind
};
// Reads what the bytes hold, never past them. Network records whose payload
// doesn't parse are skipped; reading stops at a record cut short.
TNetFileRead ReadNetworkFile(const uint8_t* data, size_t size, TNetFileKind kind);

bool IsBlockNetTag(uint16_t tag);

// The cipher of a block record's tag: rtBlockNet the fixed key, the others
// the run-time password given (12 characters); no compression, so the code
// keeps its length.
TCryptLib MakeBlockCipher(uint16_t tag, const AnsiString& runtimePassword);
// In place.
void EncipherBlockCode(TCryptLib& cipher, std::vector<uint8_t>& code);
void DecipherBlockCode(TCryptLib& cipher, std::vector<uint8_t>& code);
