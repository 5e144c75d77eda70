// Codes and bytes written by the choices of the counter and output pages.
#include "HscRules.h"

#include "IoStrings.h"
#include "tviocfg/IoPoints.h"

namespace iocfg {

// Turns the item picked on a counter or output page into the code, kind, picture or byte that
// belongs to it. The functions work on their arguments alone, so they can be called in any order.
// A counter code carries the flag 0x80 with the mode in its low bits, and 0x8F stands for a
// counter not in use.
TypeChoice HsctCodeForType(unsigned char code, int typeItem) {
  if (typeItem == kTypeTimer) return {0, -1};
  if (typeItem != kTypeCounter) return {code, -1};
  // A zero code or one with bit 3 set has no mode to keep. Otherwise the low three bits survive:
  // 0x02 becomes 0x82 and selects item 2.
  if ((code & 0x08) || code == 0) return {0x8F, kHardwareNotUsed};
  return {(unsigned char)((code & 7) | 0x80), code & 7};
}

unsigned char HsctCodeForMode(unsigned char code, bool hardwareList, int modeItem) {
  if (!hardwareList) return 0x8F;
  if (modeItem < 0) return code;
  return modeItem < kHardwareNotUsed ? (unsigned char)((modeItem & 7) | 0x80) : 0x8F;
}

int KindOfModeItem(bool hardwareList, int modeItem) {
  if (hardwareList) {
    if (modeItem == 0 || modeItem == 1) return ckUD;
    if (modeItem == 2 || modeItem == 3) return ckPR;
    if (modeItem >= 4 && modeItem <= 7) return ckAB;
    return ckNone;
  }
  // clang-format off
  static constexpr int kSoftwareKinds[kSoftwareModes] = {ckUD, ckPR, ckAB, ckNone};
  // clang-format on
  return modeItem >= 0 && modeItem < kSoftwareModes ? kSoftwareKinds[modeItem] : ckNone;
}

int PictureOfModeItem(bool hardwareList, int modeItem) {
  if (hardwareList) return modeItem >= 0 && modeItem <= 7 ? modeItem : 0;
  // The doubling lands on the first hardware mode of the same kind: software item 1 (P/R) gives
  // picture 2.
  return modeItem >= 0 && modeItem < kSoftwareNotUsed ? 2 * modeItem : 0;
}

int SoftwareModeItem(int kind) {
  if (kind == ckAB) return 2;
  if (kind == ckUD) return 0;
  if (kind == ckPR) return 1;
  return kSoftwareNotUsed;
}

SignalLabels SignalLabelsOfKind(int kind) {
  if (kind == ckPR) return {9020, 9021};
  if (kind == ckAB) return {9024, 9025};
  return {9016, 9017};
}

unsigned char HscPolarityByte(int abItem, int maskItem, int clearItem, int widthBit) {
  return (unsigned char)(0xF0 | (abItem & 1) | (maskItem & 1) << 1 | (clearItem & 1) << 2 |
                         (widthBit & 1) << 3);
}

unsigned char OutputFlagsFromPolarity(const int (&items)[4]) {
  unsigned char flags = 0xF0;
  for (int k = 0; k < 4; ++k) flags = (unsigned char)(flags | (items[k] & 1) << k);
  return flags;
}

}  // namespace iocfg
