#pragma once
// What the Flash / MEMORY_PACK wizard writes to and reads from the
// controller: the chips of the older family, the range header R4030 on,
// the command word R4052 and the statuses the controller leaves there.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace flash_header {

inline constexpr uint16_t kHasData = 0xA66A;       // R4030: registers to load follow
inline constexpr uint16_t kSystemBackup = 0x7FF7;  // R4032 of a system backup
inline constexpr uint16_t kBurn = 0x5560, kClear = 0x5550, kTestRun = 0x5530, kNormal = 0;
inline constexpr uint16_t kLoadOnce = 0x5530;  // R4046
inline constexpr char kHeaderRegister[] = "R4030";
inline constexpr char kCommandRegister[] = "R4052";
inline constexpr char kChipRegister[] = "R4051";
inline constexpr char kLoadModeRegister[] = "R4046";

struct Chip {
  const char* vendor;
  const char* part;
  uint16_t index;
};
// The older family's chips, sorted by vendor.
std::span<const Chip> Chips();

// The most ranges the header holds, and the words read back to find them.
int MaxRanges(bool newer);
int HeaderWords(bool newer);

struct Range {
  std::string start, end;  // reference texts
  int length = 0;
};

// The ranges a header read back from R4030 on holds; empty when it holds
// none or more than the family's limit.
std::vector<Range> ParseRanges(std::span<const uint16_t> words, bool newer);
// A header holding a system backup.
bool IsSystemBackup(std::span<const uint16_t> words);

// The register writes of a burn with these ranges, in order: R4030, R4031,
// in the newer family R4032 = 0, then each range's start and length (a
// start that has no flash reference is left out but still counted).
std::vector<std::pair<std::string, uint16_t>> RangeWrites(const std::vector<Range>& ranges, bool newer);
// The writes of a system backup's header.
std::vector<std::pair<std::string, uint16_t>> SystemBackupWrites();

// The item dialog's range: a start with a flash reference (F registers have
// none and are refused) and a length above 0 that keeps the last element in
// the start's area. The end text is empty unless both are valid.
struct ItemCheck {
  bool startValid = false, lengthValid = false;
  std::string end;
};
ItemCheck CheckItem(const std::string& start, const std::string& length);

// A stand-alone burn of register ranges or a system backup needs the
// program state the controller keeps in bytes 8-19 of its memory untouched
// (0xFF; byte 19 also passes with its low three bits set). False when fewer
// than 20 bytes are given.
bool StandaloneBackupAllowed(std::span<const uint8_t> memory);

// What a status read from R4052 means.
enum class Status { Working, ClearDone, ClearFailed, BurnDone, BurnFailed, CompareFailed };
Status StatusOf(uint16_t word);
// The message of a final status for the family (older 4355-4359, newer
// 4365-4369) and its caption (clearing 4353 / 4363, burning 4354 / 4364).
int MessageOf(Status status, bool newer);
int CaptionOf(Status status, bool newer);

}  // namespace flash_header
