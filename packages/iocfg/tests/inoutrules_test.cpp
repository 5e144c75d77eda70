// What the output and input pages show for a stored byte and what a choice stores.
#include "InOutRules.h"

#include <gtest/gtest.h>

namespace {

using namespace iocfg;

// Bytes and list indexes are numbered differently: byte 3 shows as item 2, while 2, 6 and 7 have
// no item and give -1. Bytes 5 and 255 share item 4, which stores 255.
TEST(PulseOutputs, StoredCodesAndItems) {
  const std::pair<int, int> loads[] = {{0, 0}, {1, 1},  {2, -1}, {3, 2}, {4, 3},
                                       {5, 4}, {6, -1}, {7, -1}, {8, 0}, {255, 4}};
  for (const auto& [ydef, item] : loads) EXPECT_EQ(PsoItemOfYDef((unsigned char)ydef), item) << ydef;
  const std::pair<int, int> stores[] = {{0, 0}, {1, 1}, {2, 3}, {3, 4}, {4, 255}, {-1, 255}};
  for (const auto& [item, ydef] : stores) EXPECT_EQ(YDefOfPsoItem(item), ydef) << item;
}

// The list holds one item per input plus a closing one, so the index equal to the input count
// means no input. That item and an empty selection, -1, both store 255.
TEST(RunInput, ItemsOfBothLists) {
  EXPECT_EQ(RunItemOfPoint(0, 36), 0);
  EXPECT_EQ(RunItemOfPoint(35, 36), 35);
  EXPECT_EQ(RunItemOfPoint(36, 36), 36);  // "不使用"
  EXPECT_EQ(RunItemOfPoint(30, 24), 24);
  EXPECT_EQ(RunItemOfPoint(255, 24), 24);
  EXPECT_EQ(RunPointOfItem(23, 24), 23);
  EXPECT_EQ(RunPointOfItem(24, 24), 255);
  EXPECT_EQ(RunPointOfItem(-1, 36), 255);
}

// The low nibble is the time less one and bit 7 the unit: 0x84 gives 5 and unit 1, and a low
// nibble of 15 is frequency mode. The frequency is read from the second byte: 0x70 gives 7, less
// the offset 2 is item 5.
TEST(Filters, ShownState) {
  struct Case {
    unsigned char b, first;
    int offset;
    bool frequencyMode;
    const char* time;
    int unit, frequency;
  };
  const Case cases[] = {
      {0x84, 0x00, 0, false, " 5", 1, 0},  {0x0E, 0x30, 0, false, "15", 0, 3},
      {0x0F, 0x30, 0, true, "", 0, 3},     {0x8F, 0x70, 2, true, "", 1, 5},
      {0x00, 0x10, 2, false, " 1", 0, -1}, {0x7B, 0x20, 2, false, "12", 0, 0},
  };
  for (const Case& k : cases) {
    const FilterView v = FilterOfByte(k.b, k.first, k.offset);
    EXPECT_EQ(v.frequencyMode, k.frequencyMode) << int(k.b);
    EXPECT_EQ(v.time, k.time) << int(k.b);
    EXPECT_EQ(v.unitItem, k.unit) << int(k.b);
    EXPECT_EQ(v.frequencyItem, k.frequency) << int(k.b);
  }
}

TEST(Filters, TypedTimes) {
  struct Case {
    const char* text;
    TimeText want;
    int time;
  };
  const Case cases[] = {{"", TimeText::Empty, 0},     {"  ", TimeText::Empty, 0},
                        {" 5", TimeText::Valid, 5},   {"12", TimeText::Valid, 12},
                        {"15", TimeText::Valid, 15},  {"0", TimeText::Invalid, 0},
                        {"16", TimeText::Invalid, 0}, {"a", TimeText::Invalid, 0},
                        {"X1", TimeText::Invalid, 0}, {"1.5", TimeText::Invalid, 0}};
  for (const Case& k : cases) {
    // The odd start value proves that a rejected or empty text sets the time to 0 rather than
    // leaving it alone.
    int time = -3;
    EXPECT_EQ(ParseFilterTime(k.text, time), k.want) << k.text;
    EXPECT_EQ(time, k.time) << k.text;
  }
}

TEST(Filters, StoredBytesKeepBits4To6) {
  EXPECT_EQ(FilterByte(0x84, 1, 12), 0x8B);
  // Bits 4-6 stay 7, bit 7 takes unit 0 and the low nibble takes 10 - 1 = 9.
  EXPECT_EQ(FilterByte(0xF4, 0, 10), 0x79);
  EXPECT_EQ(FilterByte(0x03, 1, 16), 0x8F);    // frequency mode
  EXPECT_EQ(FilterByte(0x30, -1, 5), 0xB4);    // typed unit: no item, bit 7 as -1 & 1
  EXPECT_EQ(FrequencyByte(0x85, 3, 0), 0xB5);  // "230K" in the long list
  EXPECT_EQ(FrequencyByte(0x85, 1, 2), 0xB5);  // "230K" in the short list
  // A typed frequency leaves no item: still only bits 4-6 change.
  for (int offset : {0, 2}) EXPECT_EQ(FrequencyByte(0x8A, -1, offset) & 0x8F, 0x8A) << offset;
}

}  // namespace
