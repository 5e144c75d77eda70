#pragma once
// The station sets of a multi-drop line: one byte per station number 0-255.
// The default set is 0 / 1 per station; a check's result is 0 (silent),
// 1 (answered) or 2 (questionable). Both are kept in the settings store as
// texts of 255 digits, character i for station i, and the default set also
// in station files (".sts"): the 256-byte header, one record of tag 0x10B0
// holding the 256 bytes with check word 0, and the end record.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/TagFile.h"

using TStationSet = std::array<uint8_t, 256>;

inline constexpr uint16_t kStationRecordTag = 0x10B0;
// The settings store's texts cover stations 0-254.
inline constexpr size_t kStationTextLength = 255;

// The 255-digit text of a set: each byte as its digit ('0' + value), values
// above 9 as '0'.
std::string StationSetText(const TStationSet& set);
// The set a stored text gives: positions missing from a shorter text, and
// characters other than '0'-'2', count as 0; station 255 is always 0.
TStationSet StationSetFromText(const std::string& text);

// The whole file: header, the set's record, end record.
std::vector<uint8_t> BuildStationFile(const TTagFileHeader& header, const TStationSet& set);

// What reading a station file came to.
struct TStationFileRead {
  int Records = 0;        // records of the set's tag taken
  bool CutShort = false;  // the bytes end inside the header or a record
};

// Reads the records after the header until the end record, an unknown tag
// or the end of the bytes: each record of the set's tag replaces into with
// its first 256 bytes (a shorter record leaves the rest 0; a longer one is
// passed over whole). A record cut short changes nothing.
TStationFileRead ReadStationFile(const uint8_t* data, size_t size, TStationSet& into);
