// What the choices of the counter and output pages write.
#include "HscRules.h"

#include <gtest/gtest.h>

#include "tviocfg/IoPoints.h"

namespace {

using namespace iocfg;

// Checks the functions behind the counter and output pages directly, with no dialog open. They
// turn a chosen list item, in places together with the code before it, into the byte to store, and
// map mode items to counter kinds, pictures and labels. Several checks pass -1, the index of a box
// with no selection.
TEST(HscRules, TypeChoiceFromTheCodeBefore) {
  struct Case {
    unsigned char code;
    int type;
    unsigned char want;
    int item;
  };
  // A counter code is 0x80 plus a mode item from 0 to 7, or 0x8F for unused. Mode 5 without the
  // mark, 0x05, becomes 0x85; 0x0B names no mode and becomes 0x8F. A type that is neither counter
  // nor timer keeps the code.
  const Case cases[] = {
      {0x00, kTypeCounter, 0x8F, 8},  // a timer becoming a counter starts unused
      {0x85, kTypeCounter, 0x85, 5}, {0x05, kTypeCounter, 0x85, 5}, {0x8F, kTypeCounter, 0x8F, 8},
      {0x0B, kTypeCounter, 0x8F, 8}, {0x85, kTypeTimer, 0x00, -1},  {0x8F, kTypeTimer, 0x00, -1},
      {0x85, -1, 0x85, -1},          {0x03, 2, 0x03, -1},
  };
  for (const Case& c : cases) {
    const TypeChoice got = HsctCodeForType(c.code, c.type);
    EXPECT_EQ(got.code, c.want) << int(c.code) << " " << c.type;
    EXPECT_EQ(got.modeItem, c.item) << int(c.code) << " " << c.type;
  }
}

TEST(HscRules, ModeChoiceCodes) {
  EXPECT_EQ(HsctCodeForMode(0x00, true, 0), 0x80);
  EXPECT_EQ(HsctCodeForMode(0x00, true, 7), 0x87);
  EXPECT_EQ(HsctCodeForMode(0x84, true, 8), 0x8F);
  EXPECT_EQ(HsctCodeForMode(0x84, true, 9), 0x8F);
  EXPECT_EQ(HsctCodeForMode(0x84, true, -1), 0x84);  // no selection keeps the code
  EXPECT_EQ(HsctCodeForMode(0x00, true, -1), 0x00);
  // A software counter gets 0x8F even for a valid item, as its mode shows in the inputs' roles.
  EXPECT_EQ(HsctCodeForMode(0x84, false, 1), 0x8F);
}

TEST(HscRules, KindsAndPicturesOfTheModeLists) {
  // clang-format off
  const int hardwareKinds[] = {ckUD, ckUD, ckPR, ckPR, ckAB, ckAB, ckAB, ckAB, ckNone};
  // clang-format on
  for (int i = 0; i < kHardwareModes; ++i) {
    EXPECT_EQ(KindOfModeItem(true, i), hardwareKinds[i]) << i;
    if (i < 8) {
      EXPECT_EQ(PictureOfModeItem(true, i), i);
    }
  }
  EXPECT_EQ(KindOfModeItem(true, -1), ckNone);
  const int softwareKinds[] = {ckUD, ckPR, ckAB, ckNone};
  const int pictures[] = {0, 2, 4};
  for (int i = 0; i < kSoftwareModes; ++i) {
    EXPECT_EQ(KindOfModeItem(false, i), softwareKinds[i]) << i;
    EXPECT_EQ(SoftwareModeItem(softwareKinds[i]), i) << i;
    if (i < 3) {
      // The software modes reuse the first hardware picture of their kind: items 0, 2 and 4.
      EXPECT_EQ(PictureOfModeItem(false, i), pictures[i]);
    }
  }
  EXPECT_EQ(KindOfModeItem(false, -1), ckNone);
  EXPECT_EQ(KindOfModeItem(false, 4), ckNone);
  EXPECT_EQ(SoftwareModeItem(255), kSoftwareNotUsed);
  EXPECT_EQ(SignalLabelsOfKind(ckUD).first, 9016);
  EXPECT_EQ(SignalLabelsOfKind(ckPR).second, 9021);
  EXPECT_EQ(SignalLabelsOfKind(ckAB).first, 9024);
}

TEST(HscRules, PolarityBytes) {
  EXPECT_EQ(HscPolarityByte(1, 0, 1, 0), 0xF5);  // MA5: no width bit
  EXPECT_EQ(HscPolarityByte(1, 0, 1, 1), 0xFD);  // MA4, MA55: always 32-bit
  EXPECT_EQ(HscPolarityByte(0, 1, 0, 0), 0xF2);
  EXPECT_EQ(HscPolarityByte(-1, 0, 0, -1), 0xF9);  // typed text counts as index -1
  const int items[4] = {1, 0, -1, 0};
  // One bit per item, the first lowest, and -1 sets its bit just as 1 does: 0xF0 + 1 + 4 = 0xF5.
  EXPECT_EQ(OutputFlagsFromPolarity(items), 0xF5);
  const int none[4] = {0, 0, 0, 0};
  EXPECT_EQ(OutputFlagsFromPolarity(none), 0xF0);
}

}  // namespace
