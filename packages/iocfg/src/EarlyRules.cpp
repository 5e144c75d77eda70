// Choices and OK bytes of the early main units' dialogs.
#include "EarlyRules.h"

namespace iocfg {

// The search stops one short of the end, so "not used" is reached only as the fallback. An empty
// list gives -1, which a combo box takes as no item.
int ModeItemOfKind(ModeList list, int kind) {
  for (size_t i = 0; i + 1 < list.size(); ++i)
    if (list[i].kind == kind && kind != int(ckNone)) return int(i);
  return int(list.size()) - 1;
}

unsigned char KindOfItem(ModeList list, int item) {
  return item >= 0 && size_t(item) < list.size() ? list[size_t(item)].kind : (unsigned char)ckNone;
}

unsigned char ShownCounterKind(unsigned char* block, int count, int n) {
  for (int i = 0; i < count; ++i) {
    const unsigned char* b = GetXDefPoint(block, i);
    // Bits 3-5 hold the counter's number. For example, 0x51 has 2 there, and 0x51 & 0x47 leaves
    // 0x41, so counter 2 shows as P/R.
    if (!b || !IsCounterByte(*b) || (*b >> 3 & 7) != n) continue;
    switch (*b & 0x47) {
      case 1:
      case 2:
        return ckAB;
      case 5:
      case 6:
        return ckUD;
      case 0x41:
      case 0x42:
        return ckPR;
      default:
        break;
    }
  }
  return GetHSCTMode(block, count, n);
}

int PictureOfKind(int kind) {
  if (kind == ckPR) return 2;
  if (kind == ckAB) return 4;
  return 0;
}

int PolarityItem(unsigned char flags, int bit) { return flags >> bit & 1; }

unsigned char Mc3HscFlags(unsigned char flags, int maskItem, int clearItem, int abItem) {
  // An item of -1 counts as 1 here, since -1 & 1 is 1; in Ma3HscFlags it leaves the bit clear.
  return (unsigned char)((flags & 0x0F) | 0x80 | (maskItem & 1) << 5 | (clearItem & 1) << 6 |
                         (abItem & 1) << 4);
}

unsigned char Ma3HscFlags(int maskItem, int clearItem, int abItem) {
  return (unsigned char)(0x8F | (maskItem == 1) << 5 | (clearItem == 1) << 6 | (abItem == 1) << 4);
}

unsigned char PsoModeByte(const int (&items)[4]) {
  unsigned char b = 0;
  // Items 0, 1, 2, 3 give 0xE4. No item (-1) is stored as 3, the same as the fourth item.
  for (int k = 0; k < 4; ++k) b = (unsigned char)(b | (items[k] & 3) << 2 * k);
  return b;
}

int PsoItem(unsigned char psoMode, int k) { return psoMode >> 2 * k & 3; }

unsigned char Mc3OutputFlags(const int (&items)[4], int y8Item) {
  unsigned char b = 0xE0;
  for (int k = 0; k < 4; ++k) b = (unsigned char)(b | (items[k] & 1) << k);
  return (unsigned char)(b | (y8Item & 1) << 4);
}

unsigned char Ma3OutputFlags(int y8Item) { return (unsigned char)(0xEF | (y8Item == 1) << 4); }

unsigned char FilterFreqByte(int item) { return item >= 1 && item <= 7 ? (unsigned char)item : 0xFF; }

// 255 needs its own case, because its low three bits would show item 7.
int FilterItem(unsigned char filterFreq) { return filterFreq == 0xFF ? 0 : filterFreq & 7; }

}  // namespace iocfg
