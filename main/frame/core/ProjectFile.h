#pragma once
// The project file: the open project's stores written as one file of tagged
// records, and a file read back into them.
//
// Reading is strict and in two steps: every record is first parsed inside
// its own length into TProjectFileContents, so that a damaged file stores
// nothing; only a file that parses whole is then put into the stores.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "frame/core/ProjectRecords.h"
#include "model/ModuleEntry.h"
#include "model/TTvFileSectionNet.h"
#include "model/TagFile.h"
#include "monitor/core/TTvPageList.h"
#include "monitor/core/TTvStatusPage.h"
#include "platform/AnsiString.h"
#include "tables/core/StatusPageRecords.h"
#include "tables/core/TTableInfs.h"

class TTvPLC;
struct TNamingTable;

// The stores of the open project that its file holds.
struct TProjectStores {
  AnsiString& ProjectName;
  AnsiString& ModelName;
  AnsiString& Description;
  bool& Calendar;
  TTvPLC& Plc;
  TTableInfs& Tables;
  TTvPageList<TTvStatusPage>& StatusPages;
  bool& ViewComment;  // the status pages show comments in their first columns
  std::vector<TModuleEntry>& IOModules;
  std::vector<TTagRecord>& KeptRecords;
};

// --- writing ---

// The whole file of the project; nullopt when a record would exceed 65,535
// bytes. The program's type marks and sums in the image are refreshed first.
std::optional<std::vector<uint8_t>> BuildProjectFile(const TNamingTable& naming,
                                                     const TProjectStores& stores);

// Writes that file atomically: false, with the previous file whole and no
// temporary left, when a record is too long or the file can't be written.
bool WriteProjectFileAtomic(const AnsiString& path, const TNamingTable& naming, const TProjectStores& stores);

// --- reading ---

// The header fields the loader looks at.
struct TProjectHeader {
  AnsiString ModelName;  // bytes 160-175
  uint8_t ModelClass = 0;
  uint8_t OSByte = 0;                     // byte 177, the OS version >> 4
  uint16_t Version = 0;                   // word 192: tool version x 100
  uint16_t Ask198 = 0, Ask200 = 0;        // not zero: ask before opening
  uint16_t OemNumber = 0;                 // word 202
  uint16_t Refuse204 = 0, Refuse206 = 0;  // not zero: refuse the file
};
// The header of a file; nullopt for a file shorter than a header.
std::optional<TProjectHeader> ReadProjectHeader(const uint8_t* data, size_t size);
// True when the file starts with the project file title or the resource
// file title (each compared over its own length).
bool CheckFileTitle(const uint8_t* data, size_t size, const TNamingTable& naming);
// What a reader tells of a file whose title is not one of those: the format
// error with the mark of the title check, "档案格式有错误,无法开启档案!::1".
AnsiString BadTitleText();

// One image record's bytes as they go into the image from offset 0.
struct TImageWrite {
  std::vector<uint8_t> Bytes;
};

// Everything a project file holds, in the order of its records per kind.
struct TProjectFileContents {
  std::vector<TProjectInfoRecord> Infos;
  std::vector<TImageWrite> Images;  // the last one read fills last
  TTvFileSectionNet Sections;       // 0x1001: unit names by image offset
  TTvFileSectionNet NetComments;    // 0x1002: network comments by image offset
  struct Doc {
    bool InProgram = false;  // 0x1003, else 0x1013
    TDocRecord Record;
  };
  std::vector<Doc> Docs;
  std::vector<std::vector<uint8_t>> DocFlags;          // 0x1050 payloads
  std::vector<StoredStatusPage> Pages;                 // 0x1004
  std::vector<StoredStatusPage> PageValues;            // 0x1014
  TTableInfs Tables;                                   // 0x1015 and 0x1005; the first of a name
  std::vector<std::vector<TModuleEntry>> ModuleLists;  // 0x1040
  std::vector<TTagRecord> Config;                      // 0x1041-0x1044
  std::vector<TTagRecord> Kept;                        // records stored as they are
  bool UnknownTag = false;                             // a tag of a newer version was met
  bool ImageCheckFailed = false;                       // an image's check word is not its bytes' sum
  bool EndRead = false;
};

// Parses the records after the header. False when the file ends inside a
// record, a payload does not parse inside its length, a length exceeds what
// its record fills, or an image piece B comes without its piece A. A program
// image whose check word differs from the sum of its stored bytes is read
// all the same and noted in ImageCheckFailed.
bool ParseProjectRecords(const uint8_t* data, size_t size, TProjectFileContents& out);

// What the loader does before the records: the model from the header (or
// the default class 64 model of OS 0x3F0 when the header has none), the
// project name from the file name, an empty description, cleared
// configuration records, element states and comment marks, and the image's
// flags and file version.
void StartProjectLoad(const TProjectHeader& header, const AnsiString& fileName, const TNamingTable& naming,
                      const TProjectStores& stores);

// Puts parsed contents into the stores (the unit names and network comments
// stay in contents for the model rebuild). Pages of a taken name and tables
// of a taken name are left out: the first of a name wins.
void ApplyProjectContents(TProjectFileContents& contents, const TProjectStores& stores);

// A program file of the earlier generation read into a 32 KB image: sets
// the project image, its OS and class from the image's marks and the
// default model name. False, with nothing stored, for a program of the first
// OS generation, which must be converted first.
bool ApplyLegacyImage(const uint8_t* image32k, const TNamingTable& naming, const TProjectStores& stores);

// --- checking a written file ---

enum class TImageCheck {
  Same,        // the file's first image equals the image
  NoImage,     // no image record before another record or the end
  Differs,     // the images differ
  Unreadable,  // a record could not be read
};
// Compares the first image record of a file with the 65,536-byte image.
TImageCheck CheckProjectImage(const uint8_t* data, size_t size, const uint8_t* image);

// The file name proposed for "save as": fileName, and when fileVersion holds
// 1-3 digits "-%d" with versionCounter = that value + 1 (back to 1 past 9, 99
// or 999). versionCounter is set as it is proposed.
AnsiString ProposeFileName(const AnsiString& fileName, const AnsiString& fileVersion,
                           uint32_t& versionCounter);
