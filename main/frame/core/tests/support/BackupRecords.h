#pragma once
// The records of a plain system backup image as the tests look at them: where
// each one's payload lies, and the same image as earlier builds wrote it.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "frame/core/BackupImage.h"
#include "frame/core/ImageRecords.h"
#include "tvutil/Crc16.h"

namespace backup_records {

inline uint16_t Word(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

// Bytes per unit of a record's length field.
inline size_t Unit(uint16_t tag) {
  return tag == rtBackupCounters32                                         ? 4
         : (tag >= rtBackupContacts && tag <= rtBackupSpecialRegisters)    ? 2
         : (tag == rtBackupExtraRegisters || tag == rtBackupFileRegisters) ? 2
                                                                           : 1;
}

// Each record after the header up to the end record: its tag and where its
// payload lies (the check word, where it has one, follows it).
struct Record {
  uint16_t tag;
  size_t payload, bytes;
};
inline std::vector<Record> Records(const std::vector<uint8_t>& b) {
  std::vector<Record> records;
  size_t at = kTagFileHeaderSize;
  while (at + 4 <= b.size()) {
    const uint16_t tag = Word(b, at), len = Word(b, at + 2);
    records.push_back({tag, at + 4, len * Unit(tag)});
    if (tag == rtEnd) break;
    at += 4 + len * Unit(tag) + (RecordHasCheckWord(tag) ? 2 : 0);
  }
  return records;
}

// The payload of the first record of tag; empty when none.
inline std::vector<uint8_t> Payload(const std::vector<uint8_t>& b, uint16_t tag) {
  for (const Record& r : Records(b))
    if (r.tag == tag && r.tag != rtEnd)
      return std::vector<uint8_t>(b.begin() + ptrdiff_t(r.payload),
                                  b.begin() + ptrdiff_t(r.payload + r.bytes));
  return {};
}

// The CRC made again after a change.
inline void Reseal(std::vector<uint8_t>& b) {
  const uint16_t crc = CRC16(b.data(), b.size() - 2, 0xFFFF);
  b[b.size() - 2] = uint8_t(crc);
  b[b.size() - 1] = uint8_t(crc >> 8);
}

// A generation-4 image as earlier builds wrote it from the same table: every
// word of the data records low byte first (a 32-bit counter's high word
// first), each check the sum of those words, and no mark in the header's
// reserved bytes. Made from an image of generation 4, whose registers and
// counters lie high byte first.
inline void ToEarlierBuildsOrder(std::vector<uint8_t>& b) {
  std::fill(b.begin() + ptrdiff_t(kBackupMarkAt), b.begin() + ptrdiff_t(kTagFileHeaderSize), uint8_t(0));
  for (const Record& r : Records(b)) {
    if (r.tag == rtEnd || Unit(r.tag) == 1 || r.tag == rtBackupContacts || r.tag == rtBackupSpecialContacts)
      continue;
    for (size_t i = 0; i + 1 < r.bytes; i += 2) std::swap(b[r.payload + i], b[r.payload + i + 1]);
    uint16_t sum = 0;
    for (size_t i = 0; i + 1 < r.bytes; i += Unit(r.tag)) sum = uint16_t(sum + Word(b, r.payload + i));
    b[r.payload + r.bytes] = uint8_t(sum);
    b[r.payload + r.bytes + 1] = uint8_t(sum >> 8);
  }
  Reseal(b);
}

}  // namespace backup_records
