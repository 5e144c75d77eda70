#pragma once
// Payloads of the project file's records: one plain struct per record kind,
// a builder that gives the record with its check word, and a reader that
// checks every field against the payload's bytes (nullopt when it is cut
// short). Texts are GBK bytes, stored as they are.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "frame/core/ModuleEntry.h"
#include "frame/core/TagFile.h"
#include "platform/AnsiString.h"

// 0x1006: written first after the header.
struct TProjectInfoRecord {
  bool Calendar = false;
  AnsiString Name, Model, Description;
};
TTagRecord MakeProjectInfoRecord(const TProjectInfoRecord& r);
std::optional<TProjectInfoRecord> ReadProjectInfoRecord(const uint8_t* p, size_t n);

// 0x1001: one program unit, keyed by the image offset of its first network.
struct TSectionRecord {
  uint16_t Start = 0;
  AnsiString Name, Comment;
};
TTagRecord MakeSectionRecord(const TSectionRecord& r);
std::optional<TSectionRecord> ReadSectionRecord(const uint8_t* p, size_t n);

// 0x1002: the comment of the network whose code starts at Start.
struct TNetCommentRecord {
  uint16_t Start = 0;
  AnsiString Comment;
};
TTagRecord MakeNetCommentRecord(const TNetCommentRecord& r);
std::optional<TNetCommentRecord> ReadNetCommentRecord(const uint8_t* p, size_t n);

// 0x1003 (comment kept in the program) or 0x1013 (kept in the project only).
struct TDocRecord {
  AnsiString Reference, Comment, Description;
};
TTagRecord MakeDocRecord(const TDocRecord& r, bool inProgram);
std::optional<TDocRecord> ReadDocRecord(const uint8_t* p, size_t n);

// One item of a status page.
struct TStatusItem {
  uint16_t Col = 0, Row = 0;
  uint8_t Format = 0;   // value format
  uint8_t RefType = 0;  // operand type code of the reference (older form only)
  AnsiString RefText;
  AnsiString ValueText;  // the last value shown (newer form only)
};
struct TStatusPageRecord {
  AnsiString Name;
  uint16_t ViewFlag = 0;
  std::vector<TStatusItem> Items;
};
// High byte of an item's format word in the older form: a code for the
// reference's operand type, 0 for types without one.
uint8_t StatusFormatHighByte(uint8_t operandType);
// 0x1004: items of 18 bytes, the reference cut to 12 bytes.
TTagRecord MakeStatusPageOldRecord(const TStatusPageRecord& r);
std::optional<TStatusPageRecord> ReadStatusPageOldRecord(const uint8_t* p, size_t n);
// 0x1014: node texts in a memory stream.
TTagRecord MakeStatusPageRecord(const TStatusPageRecord& r);
std::optional<TStatusPageRecord> ReadStatusPageRecord(const uint8_t* p, size_t n);

// 0x1005: a table of one of the six older types.
struct TTableOldRecord {
  AnsiString Name, Comment;
  uint16_t Kind = 0, SubKind = 0;
  uint16_t DocRef = 0;
  uint16_t FixedSize = 0;
  std::vector<uint16_t> Words;
};
TTagRecord MakeTableOldRecord(const TTableOldRecord& r);
std::optional<TTableOldRecord> ReadTableOldRecord(const uint8_t* p, size_t n);

// 0x1015: a table of any type with its two streams.
struct TTableRecord {
  AnsiString Name, Comment, RefText;
  uint32_t Type = 0;
  uint16_t Flags = 0, FixedSize = 0, MaxSize = 0;
  std::vector<uint8_t> Data;    // PLC data stream
  std::vector<uint8_t> Source;  // editor source stream
};
TTagRecord MakeTableRecord(const TTableRecord& r);
std::optional<TTableRecord> ReadTableRecord(const uint8_t* p, size_t n);

// 0x1040: the module entries, names only.
TTagRecord MakeIOModulesRecord(const std::vector<TModuleEntry>& modules);
// One entry per whole 76 bytes, only the name kept.
std::vector<TModuleEntry> ReadIOModulesRecord(const uint8_t* p, size_t n);

// 0x1041-0x1044: the three I/O configuration register records as bytes
// (380, 188 and 188: a 16-bit reference, a 16-bit count, the data words).
inline constexpr size_t kConfigRecord1Size = 380;
inline constexpr size_t kConfigRecordSize = 188;
inline constexpr size_t kConfigSplit = 192;
struct TConfigRecords {
  std::array<uint8_t, kConfigRecord1Size> First{};
  std::array<uint8_t, kConfigRecordSize> Second{}, Third{};
};
// A record's reference is written when it names a register: 0x1041, 0x1043
// and 0x1044 only then, 0x1042 always.
std::vector<TTagRecord> MakeConfigRecords(const TConfigRecords& r);
// Puts a 0x1041-0x1044 payload into place; bytes beyond the record are dropped.
void ReadConfigRecord(uint16_t tag, const uint8_t* p, size_t n, TConfigRecords& r);

// 0x1050: the comment-flag table, 16,264 cells of 16 bits.
inline constexpr size_t kDocFlagBytes = 32528;
TTagRecord MakeDocFlagsRecord(const uint8_t* table);
