#pragma once
// The system backup file: the project file's framing (256-byte header,
// tagged records, end record) followed by the CRC-16 of every byte before
// it, the whole enciphered by the main form's cipher. The data records count
// their length in 16-bit words (the 32-bit counters in double words) and
// carry the 16-bit sum of their words; the description and the link profile
// are memory-node streams, the controller state a 70-byte block.
#include <array>
#include <cstdint>
#include <vector>

#include "model/TagFile.h"
#include "platform/AnsiString.h"

class TCryptLib;

// clang-format off
enum TBackupTag : uint16_t {
  rtBackupDescription      = 0x1020,
  rtBackupContacts         = 0x1021,
  rtBackupSpecialContacts  = 0x1022,
  rtBackupRegisters1       = 0x1023,
  rtBackupRegisters3       = 0x1024,
  rtBackupRegisters2       = 0x1025,
  rtBackupTimers           = 0x1026,
  rtBackupCounters16       = 0x1027,
  rtBackupCounters32       = 0x1028,
  rtBackupSpecialRegisters = 0x1029,
  rtBackupLinkProfile      = 0x102A,
  rtBackupPLCState         = 0x102B,
  rtBackupExtraRegisters   = 0x1030,
  rtBackupFileRegisters    = 0x1031,
};
// clang-format on

inline constexpr size_t kPLCStateBlockSize = 70;
using TPLCStateBlock = std::array<uint8_t, kPLCStateBlockSize>;

// The link profile in use: NAME, TYPE, port or address, the two auxiliary
// texts and the sixth text, then the serial settings and the station.
struct TBackupLinkProfile {
  std::array<AnsiString, 6> Texts;
  uint16_t Baud = 0, Parity = 0, DataBits = 0, StopBits = 0;
  uint8_t Station = 0;
  bool operator==(const TBackupLinkProfile&) const = default;
};

// What a backup holds. An empty area was not chosen and has no record;
// HasState carries the link profile and the state block together.
struct TBackupContent {
  AnsiString Description;
  bool HasState = false;
  TBackupLinkProfile Link;
  TPLCStateBlock State{};
  std::vector<TTagRecord> ImageRecords;  // the program, as the project writer writes it
  std::vector<uint16_t> Contacts, SpecialContacts;
  std::vector<uint16_t> Registers1, Registers3, Registers2, ExtraRegisters;
  std::vector<uint16_t> SpecialRegisters, Timers, Counters16;
  std::vector<uint32_t> Counters32;
  std::vector<uint16_t> FileRegisters;
};

// The data areas a backup carries (the labels of the progress window).
struct TBackupAreaChoice {
  bool Bits = false, SpecialBits = false, Registers = false, SpecialRegisters = false, TimerCounter = false,
       FileRegisters = false;
  bool ExtraRegisters = false;  // with Registers, for CPU type codes 1024 and above
};

// The chosen areas' words, unchanged, from the whole-controller table
// (TTvPLC::SysBackupTable's cells); the 32-bit counters take two cells each,
// the first as the low half.
void TakeBackupAreas(const std::vector<uint16_t>& table, const TBackupAreaChoice& choice,
                     TBackupContent& content);

// The header's backup fields: the program ID (202 = 1, the text at 218) and
// the protection password (206 = 1, the text at 208), each zero-padded to 8
// bytes; an empty text leaves its fields 0.
void SetBackupHeaderFields(TTagFileHeader& header, const AnsiString& programId, const AnsiString& password);

// The plain image: header, description, the chosen records in the file's
// order, end record and CRC. Empty when a record would be too long.
std::vector<uint8_t> BuildBackupImage(const TTagFileHeader& header, const TBackupContent& content);

// What reading a plain image came to.
struct TBackupRead {
  bool CrcOk = false;      // the last two bytes are the CRC of the ones before
  bool EndRead = false;    // the end record was reached
  int BadChecks = 0;       // data records whose check word differs from their sum
  int Malformed = 0;       // description, profile or state records that don't parse
  bool Cut = false;        // a tag, length or record ran past the bytes
  bool Oversized = false;  // a data record longer than its area, a state block not 70 bytes
  bool Unknown = false;    // a tag no backup carries stopped the reading
  uint16_t UnknownTag = 0;
  bool Generation4Records = false;  // the extra or file registers were met
};

// Reads the records of a plain image into content (header copied out);
// reading never goes past the bytes and stops at the end record or at the
// first tag it doesn't know.
TBackupRead ParseBackupImage(const uint8_t* data, size_t size, TTagFileHeader& header,
                             TBackupContent& content);

// The enciphered image written to path atomically; false (an older file
// left whole) when it can't be written.
bool WriteBackupFile(const AnsiString& path, const std::vector<uint8_t>& plain, TCryptLib& cipher);

// The areas content holds written back into the whole-controller table,
// where TakeBackupAreas takes them from; the areas found (ExtraRegisters
// for the extra registers' record). Words past an area are not written.
TBackupAreaChoice PutBackupAreas(const TBackupContent& content, std::vector<uint16_t>& table);
