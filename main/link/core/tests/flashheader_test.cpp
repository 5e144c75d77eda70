// The header the wizard writes before a burn and reads back to show the
// stored ranges, and the statuses the controller leaves in R4052.
#include "link/core/FlashHeader.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace flash_header;

namespace {
using Writes = std::vector<std::pair<std::string, uint16_t>>;
}

// A chip's index is not its place in the sorted list: one part has 1 and the others 0, so a caller
// must use the index field rather than the position.
TEST(FlashHeader, ChipsAreSortedByVendorWithTheirIndex) {
  const auto chips = Chips();
  ASSERT_EQ(chips.size(), 4u);
  // Equal vendors may stand next to each other, hence less-or-equal.
  for (size_t i = 1; i < chips.size(); ++i) EXPECT_LE(std::string(chips[i - 1].vendor), chips[i].vendor);
  for (const Chip& c : chips) EXPECT_EQ(c.index, std::string(c.part) == "AT49F010" ? 1 : 0) << c.part;
}

// R4030 takes the marker and R4031 the number of rows; then each row takes a register pair, its
// start written before its length. D registers are stored with 10000 added, so D10 becomes 10010.
// The order of the writes is compared as well.
TEST(FlashHeader, WritesOfABurnWithRanges) {
  const std::vector<Range> rows = {{"R0", "R3", 4}, {"D10", "D11", 2}};
  EXPECT_EQ(
      RangeWrites(rows, false),
      (Writes{{"R4030", 0xA66A}, {"R4031", 2}, {"R4033", 0}, {"R4032", 4}, {"R4035", 10010}, {"R4034", 2}}));
  // The newer family clears R4032 first; an empty list writes 0 and 0.
  EXPECT_EQ(RangeWrites({}, true), (Writes{{"R4030", 0}, {"R4031", 0}, {"R4032", 0}}));
  // A start without a flash reference is counted but has no pair.
  const std::vector<Range> odd = {{"F10", "F11", 2}, {"R5000", "R5000", 1}};
  // The second row still uses the second pair, R4034 and R4035; the first pair is skipped rather
  // than closed up.
  EXPECT_EQ(RangeWrites(odd, false),
            (Writes{{"R4030", 0xA66A}, {"R4031", 2}, {"R4035", 5000}, {"R4034", 1}}));
  // Looks like a header with one range, but the length word holds 0x7FF7 instead of a length;
  // IsSystemBackup tells the two apart.
  EXPECT_EQ(SystemBackupWrites(), (Writes{{"R4030", 0xA66A}, {"R4031", 1}, {"R4032", 0x7FF7}}));
}

// The words start at R4030: marker, count, then length and start per row. Six rows fill 2 + 6 * 2
// = 14 words in the older family, four fill 10 in the newer. A count above the limit gives no rows
// at all, not the first ones that fit.
TEST(FlashHeader, RangesReadBackWithinTheFamilysLimit) {
  const struct {
    std::vector<uint16_t> words;
    bool newer;
    size_t rows;
  } cases[] = {
      {{0xA66A, 2, 4, 0, 2, 10010, 0, 0, 0, 0, 0, 0, 0, 0}, false, 2},
      {{0xA66A, 6, 1, 0, 1, 1, 1, 2, 1, 3, 1, 4, 1, 5}, false, 6},
      {{0xA66A, 7, 1, 0, 1, 1, 1, 2, 1, 3, 1, 4, 1, 5}, false, 0},
      {{0xA66A, 4, 1, 0, 1, 1, 1, 2, 1, 3}, true, 4},
      {{0xA66A, 5, 1, 0, 1, 1, 1, 2, 1, 3}, true, 0},
      {{0x1234, 1, 1, 0, 0, 0, 0, 0, 0, 0}, true, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseRanges(c.words, c.newer).size(), c.rows) << c.words[1];
  const auto rows = ParseRanges(cases[0].words, false);
  EXPECT_EQ(rows[0].start, "R0");
  // The end isn't stored; it comes from start and length: 0 + 4 - 1 = 3.
  EXPECT_EQ(rows[0].end, "R3");
  EXPECT_EQ(rows[0].length, 4);
  EXPECT_EQ(rows[1].start, "D10");
  EXPECT_EQ(rows[1].end, "D11");
  const std::vector<uint16_t> backup = {0xA66A, 1, 0x7FF7, 0};
  EXPECT_TRUE(IsSystemBackup(backup));
  EXPECT_FALSE(IsSystemBackup(cases[0].words));
}

// Working has no message, shown by id 0, and any newer-family id is the older one plus 10. Both
// 0x5560 and 0x0000 read as Working.
TEST(FlashHeader, StatusesAndTheirMessages) {
  const struct {
    uint16_t word;
    Status status;
    int older, newer, olderCaption;
  } cases[] = {
      {0x5553, Status::ClearDone, 4355, 4365, 4353},
      {0x5554, Status::ClearFailed, 4356, 4366, 4353},
      {0x556A, Status::BurnDone, 4357, 4367, 4354},
      {0x556B, Status::BurnFailed, 4358, 4368, 4354},
      {0x556C, Status::CompareFailed, 4359, 4369, 4354},
      {0x5560, Status::Working, 0, 0, 4354},
      {0x0000, Status::Working, 0, 0, 4354},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StatusOf(c.word), c.status) << std::hex << c.word;
    EXPECT_EQ(MessageOf(c.status, false), c.older);
    EXPECT_EQ(MessageOf(c.status, true), c.newer);
    EXPECT_EQ(CaptionOf(c.status, false), c.olderCaption);
    EXPECT_EQ(CaptionOf(c.status, true), c.olderCaption + 10);
  }
}

// A range must end in the area it starts in: D4090 with 6 ends at 4090 + 6 - 1 = D4095, and 7
// would run past it. The start is judged on its own, so it can be valid while the length is not;
// the end text is empty unless both are.
TEST(FlashHeader, ItemRangesStayInTheirArea) {
  const struct {
    const char* start;
    const char* length;
    bool startValid, lengthValid;
    const char* end;
  } cases[] = {
      {"R3839", "1", true, true, "R3839"}, {"R3839", "2", true, false, ""},
      {"R4165", "1", true, true, "R4165"}, {"R4166", "1", false, false, ""},
      {"R0", "0", true, false, ""},        {"D4090", "6", true, true, "D4095"},
      {"D4090", "7", true, false, ""},     {"R5000", "3072", true, true, "R8071"},
      {"F10", "1", false, false, ""},      {"R10", "", true, false, ""},
      {"R10", "1X", true, false, ""},      {"X0", "1", false, false, ""},
  };
  for (const auto& c : cases) {
    const ItemCheck got = CheckItem(c.start, c.length);
    EXPECT_EQ(got.startValid, c.startValid) << c.start;
    EXPECT_EQ(got.lengthValid, c.lengthValid) << c.start << " " << c.length;
    EXPECT_EQ(got.end, c.end) << c.start << " " << c.length;
  }
}

// Bytes 8 to 19 decide. The first eleven must be 0xFF; in byte 19 only the low three bits must be
// set, so 0x0F passes while 0xFB, whose low bits are 011, fails.
TEST(FlashHeader, StandaloneBackupNeedsTheStateBytesUntouched) {
  std::vector<uint8_t> memory(128, 0xFF);
  EXPECT_TRUE(StandaloneBackupAllowed(memory));
  const struct {
    size_t at;
    uint8_t value;
    bool allowed;
  } cases[] = {
      {7, 0x00, true},                                        // before the state bytes
      {8, 0xFE, false}, {18, 0x00, false}, {19, 0x07, true},  // the low three bits suffice in the last
      {19, 0x0F, true}, {19, 0xFB, false}, {20, 0x00, true},  // after them
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> m = memory;
    m[c.at] = c.value;
    EXPECT_EQ(StandaloneBackupAllowed(m), c.allowed) << c.at << " " << int(c.value);
  }
  // Nineteen bytes end just before byte 19, so the last state byte can't be checked and the answer
  // is no.
  EXPECT_FALSE(StandaloneBackupAllowed(std::span<const uint8_t>(memory.data(), 19))) << "too short";
}
