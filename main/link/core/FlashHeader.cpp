/*
 * Translates between register ranges and the header words that describe them, and maps status
 * words to messages and captions. ParseRanges and RangeWrites are the two directions of one
 * layout: marker, count, then a length and a start for each range. Nothing here talks to the
 * controller; callers pass in the words read and carry out the returned writes in order.
 */
#include "link/core/FlashHeader.h"

#include "platform/AnsiString.h"
#include "tvutil/RefCodes.h"

namespace flash_header {

namespace {

constexpr Chip kChips[] = {{"Atmel", "AT29C010", 0},
                           {"Atmel", "AT49F010", 1},
                           {"Winbond", "W29C011A", 0},
                           {"Winbond", "W29EE011", 0}};

std::string RefText(unsigned ref) {
  char text[16] = {};
  return FlashRegRefToStr(text, static_cast<unsigned short>(ref)) ? std::string(text) : std::string();
}

std::string Reg(int number) { return "R" + std::to_string(number); }

}  // namespace

std::span<const Chip> Chips() { return kChips; }

int MaxRanges(bool newer) { return newer ? 4 : 6; }
// Marker and count plus two words a range: 2 + 2 * 4 = 10 and 2 + 2 * 6 = 14.
int HeaderWords(bool newer) { return newer ? 10 : 14; }

std::vector<Range> ParseRanges(std::span<const uint16_t> words, bool newer) {
  std::vector<Range> ranges;
  if (words.size() < 2 || words[0] != kHasData || words[1] > MaxRanges(newer)) return ranges;
  // A read shorter than the count promises yields only the complete pairs. Length 10 at start 100
  // gives 109 as the end reference, since the end is inclusive.
  for (size_t i = 0; i < words[1] && 3 + 2 * i < words.size(); ++i) {
    const uint16_t length = words[2 + 2 * i], start = words[3 + 2 * i];
    ranges.push_back({RefText(start), RefText(unsigned(start) + length - 1), length});
  }
  return ranges;
}

bool IsSystemBackup(std::span<const uint16_t> words) {
  // The marker sits where ParseRanges expects the first length, so that function would take a
  // system backup for a range; test for the backup separately.
  return words.size() >= 3 && words[0] == kHasData && words[2] == kSystemBackup;
}

std::vector<std::pair<std::string, uint16_t>> RangeWrites(const std::vector<Range>& ranges, bool newer) {
  std::vector<std::pair<std::string, uint16_t>> writes = {{"R4030", ranges.empty() ? 0 : kHasData},
                                                          {"R4031", uint16_t(ranges.size())}};
  if (newer) writes.push_back({"R4032", 0});
  for (size_t i = 0; i < ranges.size(); ++i) {
    unsigned short ref = 0;
    if (!FlashRegStrToRef(ranges[i].start.c_str(), ref)) continue;
    // The registers follow from the index, so a skipped range leaves its slot unwritten and the
    // later ones stay in place. Index 1 uses R4035 for the start and R4034 for the length.
    writes.push_back({Reg(4033 + 2 * int(i)), ref});
    writes.push_back({Reg(4032 + 2 * int(i)), uint16_t(ranges[i].length)});
  }
  return writes;
}

std::vector<std::pair<std::string, uint16_t>> SystemBackupWrites() {
  return {{"R4030", kHasData}, {"R4031", 1}, {"R4032", kSystemBackup}};
}

ItemCheck CheckItem(const std::string& start, const std::string& length) {
  // The areas of the flash references: R0-R3839, R4000-R4165, R5000-R8071, D0-D4095.
  static constexpr std::pair<unsigned, unsigned> kAreas[] = {
      {0, 3839}, {4000, 4165}, {5000, 8071}, {10000, 14095}};
  ItemCheck check;
  unsigned short ref = 0;
  check.startValid = FlashRegStrToRef(start.c_str(), ref);
  if (!check.startValid) return check;
  // Digits only and at most six of them, so std::stoul can neither throw nor overflow.
  if (length.empty() || length.size() > 6 || length.find_first_not_of("0123456789") != std::string::npos)
    return check;
  const unsigned count = unsigned(std::stoul(length));
  // The last element is start + count - 1: from 3830 a length of 10 ends at 3839 and passes, while
  // 11 runs past the area and fails.
  for (const auto& [first, last] : kAreas)
    if (ref >= first && ref <= last) check.lengthValid = count > 0 && ref + count - 1 <= last;
  if (check.lengthValid) check.end = RefText(ref + count - 1);
  return check;
}

bool StandaloneBackupAllowed(std::span<const uint8_t> memory) {
  constexpr size_t kFirst = 8, kLast = 19;
  if (memory.size() <= kLast) return false;
  for (size_t i = kFirst; i < kLast; ++i)
    if (memory[i] != 0xFF) return false;
  return (memory[kLast] & 0x07) == 0x07;
}

Status StatusOf(uint16_t word) {
  switch (word) {
    case 0x5553:
      return Status::ClearDone;
    case 0x5554:
      return Status::ClearFailed;
    case 0x556A:
      return Status::BurnDone;
    case 0x556B:
      return Status::BurnFailed;
    case 0x556C:
      return Status::CompareFailed;
    // The command words themselves land here too, so reading back kBurn or kClear means the work
    // is still going on.
    default:
      return Status::Working;
  }
}

int MessageOf(Status status, bool newer) {
  const int base = newer ? 4365 : 4355;
  switch (status) {
    case Status::ClearDone:
      return base;
    case Status::ClearFailed:
      return base + 1;
    case Status::BurnDone:
      return base + 2;
    case Status::BurnFailed:
      return base + 3;
    case Status::CompareFailed:
      return base + 4;
    default:
      return 0;
  }
}

int CaptionOf(Status status, bool newer) {
  const bool clearing = status == Status::ClearDone || status == Status::ClearFailed;
  return (newer ? 4363 : 4353) + (clearing ? 0 : 1);
}

}  // namespace flash_header
