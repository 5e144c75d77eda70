// Choices and OK bytes of the early main units' dialogs.
#include "EarlyRules.h"

#include <gtest/gtest.h>

namespace {

using namespace iocfg;

// Every kind GetHSCTMode can find (255: an input without a byte) against
// each dialog's mode list: the item shown, and the kind that item makes.
TEST(EarlyRules, ModeListsShowTheKindTheInputsDefine) {
  struct Case {
    const char* list;
    ModeList modes;
    int kind;
    int item;
  };
  // The last item of each list stands for no kind, and a kind the list doesn't offer lands there:
  // MA2 offers U/D, so A/B, P/R and 255 all show item 1.
  const Case cases[] = {
      {"MA2", kModesUD, ckNone, 1},      {"MA2", kModesUD, ckAB, 1},      {"MA2", kModesUD, ckUD, 0},
      {"MA2", kModesUD, ckPR, 1},        {"MA2", kModesUD, 255, 1},       {"MA3", kModesABUDPR, ckNone, 3},
      {"MA3", kModesABUDPR, ckAB, 0},    {"MA3", kModesABUDPR, ckUD, 1},  {"MA3", kModesABUDPR, ckPR, 2},
      {"MC2 hw", kModesABUD, ckNone, 2}, {"MC2 hw", kModesABUD, ckAB, 0}, {"MC2 hw", kModesABUD, ckUD, 1},
      {"MC2 hw", kModesABUD, ckPR, 2},
  };
  for (const Case& k : cases) {
    const int item = ModeItemOfKind(k.modes, k.kind);
    EXPECT_EQ(item, k.item) << k.list << " kind " << k.kind;
    // Going back gives the same kind except from the last item: ckAB on MA2 shows item 1 and comes
    // back as ckNone.
    EXPECT_EQ(int(KindOfItem(k.modes, item)), k.item == int(k.modes.size()) - 1 ? int(ckNone) : k.kind)
        << k.list;
  }
  // One below and one past the four items of this list; both have to give ckNone instead of
  // reading outside it.
  EXPECT_EQ(KindOfItem(kModesABUDPR, -1), ckNone);
  EXPECT_EQ(KindOfItem(kModesABUDPR, 4), ckNone);
  EXPECT_EQ(PictureOfKind(ckUD), 0);
  EXPECT_EQ(PictureOfKind(ckPR), 2);
  EXPECT_EQ(PictureOfKind(ckAB), 4);
}

// A mask or clear input below the count inputs doesn't change the kind shown.
TEST(EarlyRules, ShownKindFollowsTheCountInputs) {
  struct Case {
    const char* name;
    std::initializer_list<std::pair<int, unsigned char>> inputs;  // input, byte
    int kind;
  };
  // A counter input's byte is the counter times 8 plus a signal number, so 3 * 8 + 5 = 29 belongs
  // to counter 3 and 2 * 8 + 5 = 21 doesn't.
  const Case cases[] = {
      {"none", {}, ckNone},
      {"U/D, MSK below", {{1, 3 * 8 + 3}, {6, 3 * 8 + 5}}, ckUD},
      {"P/R, CLR below", {{0, 3 * 8 + 4}, {2, 3 * 8 + 0x42}}, ckPR},
      {"A/B", {{4, 3 * 8 + 1}, {5, 3 * 8 + 2}}, ckAB},
      {"MSK alone", {{7, 3 * 8 + 3}}, ckAB},
      {"other counters and interrupts", {{0, 0x80}, {1, 2 * 8 + 5}, {2, 3 * 8 + 6}}, ckUD},
      {"beyond the count", {{9, 3 * 8 + 5}}, ckNone},
  };
  for (const Case& k : cases) {
    // Inputs not listed stay 0, which doesn't match counter 3. Eight inputs are searched, so the
    // byte at input 9 is ignored.
    unsigned char block[256] = {};
    for (auto [input, b] : k.inputs) *GetXDefPoint(block, input) = b;
    EXPECT_EQ(ShownCounterKind(block, 8, 3), k.kind) << k.name;
  }
}

// The OK bytes from the item indexes of the boxes; -1 is a box without an item.
TEST(EarlyRules, OkBytesFromTheBoxes) {
  struct Hsc {
    unsigned char before;
    int mask, clear, ab;
    unsigned char mc3, ma3;
  };
  // The MC3 byte keeps the low half of the old one and adds 0x80, then 0x40 for clear, 0x20 for
  // mask and 0x10 for A/B: 0x75 with the mask set gives 0xA5. The MA3 byte has ones in the low
  // half. An index of -1 sets the three bits on MC3 and leaves them clear on MA3.
  const Hsc hsc[] = {
      {0x00, 0, 0, 0, 0x80, 0x8F}, {0x0F, 1, 1, 1, 0xFF, 0xFF}, {0x75, 1, 0, 0, 0xA5, 0xAF},
      {0x3A, 0, 1, 0, 0xCA, 0xCF}, {0xF0, 0, 0, 1, 0x90, 0x9F}, {0x05, -1, -1, -1, 0xF5, 0x8F},
  };
  for (const Hsc& k : hsc) {
    EXPECT_EQ(Mc3HscFlags(k.before, k.mask, k.clear, k.ab), k.mc3) << int(k.before);
    EXPECT_EQ(Ma3HscFlags(k.mask, k.clear, k.ab), k.ma3) << int(k.before);
  }
  struct Out {
    int pso[4];
    int sense[4];
    int y8;
    unsigned char psoMode, mc3;
  };
  // Two bits per output with output 0 lowest: 1, 2, 0, 3 gives 0x01 + 0x08 + 0xC0 = 0xC9. The
  // other byte is 0xE0 with the sense bits in 0 to 3 and y8 in bit 4.
  const Out out[] = {
      {{0, 0, 0, 0}, {0, 0, 0, 0}, 0, 0x00, 0xE0},     {{3, 3, 3, 3}, {1, 1, 1, 1}, 1, 0xFF, 0xFF},
      {{1, 2, 0, 3}, {1, 0, 1, 0}, 0, 0xC9, 0xE5},     {{2, 0, 1, 0}, {0, 1, 0, 0}, 1, 0x12, 0xF2},
      {{-1, 0, 0, -1}, {-1, 0, 0, 0}, -1, 0xC3, 0xF1},
  };
  for (const Out& k : out) {
    EXPECT_EQ(PsoModeByte(k.pso), k.psoMode);
    EXPECT_EQ(Mc3OutputFlags(k.sense, k.y8), k.mc3);
    for (int p = 0; p < 4; ++p) {
      // A box without an item is stored as 3, so -1 can't be read back.
      if (k.pso[p] >= 0) {
        EXPECT_EQ(PsoItem(k.psoMode, p), k.pso[p]);
      }
    }
  }
  EXPECT_EQ(Ma3OutputFlags(0), 0xEF);
  EXPECT_EQ(Ma3OutputFlags(1), 0xFF);
  // Here -1 leaves bit 4 clear, where Mc3OutputFlags sets it.
  EXPECT_EQ(Ma3OutputFlags(-1), 0xEF);
}

TEST(EarlyRules, FilterFrequencyNeverStoresZero) {
  const int items[] = {-1, 0, 1, 2, 3, 4, 5, 6, 7};
  // No item and item 0 both store 0xFF; the other indexes are stored as they are.
  const unsigned char want[] = {0xFF, 0xFF, 1, 2, 3, 4, 5, 6, 7};
  for (size_t i = 0; i < std::size(items); ++i) EXPECT_EQ(FilterFreqByte(items[i]), want[i]) << items[i];
  struct Load {
    unsigned char stored;
    int item;
  };
  // 0xFF reads as item 0. For the other values the low three bits count, so 9 gives 1 and 0xFE
  // gives 6.
  const Load loads[] = {{0xFF, 0}, {0, 0}, {1, 1}, {7, 7}, {8, 0}, {9, 1}, {0xFE, 6}};
  for (const Load& k : loads) EXPECT_EQ(FilterItem(k.stored), k.item) << int(k.stored);
  EXPECT_EQ(PolarityItem(0x10, 4), 1);
  EXPECT_EQ(PolarityItem(0xEF, 4), 0);
}

}  // namespace
