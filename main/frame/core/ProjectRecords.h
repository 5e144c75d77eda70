#pragma once
// Payloads of the project file's records: one plain struct per record kind,
// a builder that gives the record with its check word, and a reader that
// checks every field against the payload's bytes (nullopt when it is cut
// short). Texts are GBK bytes, stored as they are.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/ModuleEntry.h"
#include "model/TagFile.h"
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
