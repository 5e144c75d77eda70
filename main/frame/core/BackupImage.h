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
// Ports 0-4 of a newer controller: each one's communication register and
// where the state block keeps it (low byte first).
struct TStatePortWord {
  uint16_t Register;
  size_t StateAt;
};
inline constexpr TStatePortWord kStatePortWords[] = {{4050, 2}, {4146, 4}, {4158, 6}, {4043, 10}, {4044, 12}};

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
  std::vector<uint32_t> Counters32;  // each counter's 32-bit value
  std::vector<uint16_t> FileRegisters;
};

// How a file holds the words of its register records; the contact records
// hold words low byte first in every file. The table's cells hold each
// register as the controller's reply gives it, a 32-bit counter in two cells,
// the high word first.
enum class TBackupByteOrder : uint8_t {
  // An older controller's file: the registers high byte first as the replies
  // give them, the timers and counters as words low byte first, a 32-bit
  // counter as one double word low byte first.
  Older,
  // A generation-4 file: every register and counter high byte first as the
  // replies give them, a 32-bit counter high word first.
  Newer,
  // A generation-4 file as earlier builds of this program wrote it: every
  // word low byte first, a 32-bit counter's high word first.
  EarlierBuild,
};

// A header of generation 4 (byte 177 above 63).
bool IsGeneration4Header(const TTagFileHeader& header);

// Every backup file this program writes carries this mark in the header's
// reserved bytes, which other readers leave alone: a file without it was
// written by an earlier build, or by another program.
inline constexpr size_t kBackupMarkAt = 226;
inline constexpr std::array<uint8_t, 8> kBackupMark = {'Q', 'u', 'i', 'l', 'l', 'o', 'n', 1};
bool HasBackupMark(const TTagFileHeader& header);

// The data areas a backup carries (the labels of the progress window).
struct TBackupAreaChoice {
  bool Bits = false, SpecialBits = false, Registers = false, SpecialRegisters = false, TimerCounter = false,
       FileRegisters = false;
  bool ExtraRegisters = false;  // with Registers, for CPU type codes 1024 and above
};

// The chosen areas' words, unchanged, from the whole-controller table
// (TTvPLC::SysBackupTable's cells); the 32-bit counters take two cells each,
// the first as the high half.
void TakeBackupAreas(const std::vector<uint16_t>& table, const TBackupAreaChoice& choice,
                     TBackupContent& content);

// The header's backup fields: the program ID (202 = 1, the text at 218) and
// the protection password (206 = 1, the text at 208), each zero-padded to 8
// bytes; an empty text leaves its fields 0.
void SetBackupHeaderFields(TTagFileHeader& header, const AnsiString& programId, const AnsiString& password);

// The plain image: header (with this program's mark), description, the
// chosen records in the file's order, end record and CRC. Empty when a record
// would be too long. The registers in the order of a generation-4 file when
// the header is one or the extra or file registers are there (as the reader
// decides), else of an older controller's.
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
  bool Generation4Records = false;                       // the extra or file registers were met (with words)
  bool Marked = false;                                   // this program's mark is in the header
  TBackupByteOrder ByteOrder = TBackupByteOrder::Older;  // how the register words were read
};

// Reads the records of a plain image into content (header copied out);
// reading never goes past the bytes and stops at the end record or at the
// first tag it doesn't know. A generation-4 file without this program's mark
// is read as earlier builds wrote it when the port registers in its special
// registers (R4050, R4146, R4158, R4043, R4044) read as port settings only in
// that order: the values the state block holds, else a high byte of 0x55,
// 0x56 or 0. A marked file is always read in its generation's order.
TBackupRead ParseBackupImage(const uint8_t* data, size_t size, TTagFileHeader& header,
                             TBackupContent& content);

// The enciphered image written to path atomically; false (an older file
// left whole) when it can't be written.
bool WriteBackupFile(const AnsiString& path, const std::vector<uint8_t>& plain, TCryptLib& cipher);

// The areas content holds written back into the whole-controller table,
// where TakeBackupAreas takes them from; the areas found (ExtraRegisters
// for the extra registers' record). Words past an area are not written.
TBackupAreaChoice PutBackupAreas(const TBackupContent& content, std::vector<uint16_t>& table);
