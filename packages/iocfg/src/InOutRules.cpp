// Codes and texts of the output and input pages.
#include "InOutRules.h"

#include "tvutil/OperandRef.h"

namespace iocfg {

// Converts stored bytes of the output and input pages to box items and texts, and choices back to
// bytes. The functions keep no state; the caller passes in the old byte wherever some of its bits
// must survive a change.
int PsoItemOfYDef(unsigned char ydef) {
  if (ydef == kYDefNotUsed) return kPsoNotUsedItem;
  // clang-format off
  static constexpr int kItem[8] = {0, 1, -1, 2, 3, kPsoNotUsedItem, -1, -1};
  // clang-format on
  return kItem[ydef & 7];
}

unsigned char YDefOfPsoItem(int item) {
  if (item == 0 || item == 1) return (unsigned char)item;
  // Value 2 has no item, so items 2 and 3 are stored as 3 and 4.
  if (item == 2 || item == 3) return (unsigned char)(item + 1);
  return kYDefNotUsed;
}

int RunItemOfPoint(unsigned char point, int inputs) { return point < inputs ? point : inputs; }

unsigned char RunPointOfItem(int item, int inputs) {
  return item >= 0 && item < inputs ? (unsigned char)item : 255;
}

namespace {
constexpr int kFrequencyMode = 15;
}

FilterView FilterOfByte(unsigned char b, unsigned char first, int listOffset) {
  FilterView v;
  v.frequencyMode = (b & 15) == kFrequencyMode;
  if (!v.frequencyMode) v.time = Format("%2d", (b & 15) + 1);
  v.unitItem = b >> 7;
  // With an offset of 2, a stored frequency of 3 is item 1; a stored 1 lies before the list and
  // gives -1.
  const int frequency = (first >> 4 & 7) - listOffset;
  v.frequencyItem = frequency < 0 ? -1 : frequency;
  return v;
}

TimeText ParseFilterTime(const char* text, int& time) {
  time = 0;
  if (!text) return TimeText::Empty;
  while (*text == ' ') ++text;
  if (!*text) return TimeText::Empty;
  unsigned char type = 0;
  uint32_t n = 0;
  if (!StrToType(text, type, n) || type != otConst || n < 1 || n > 15) return TimeText::Invalid;
  time = int(n);
  return TimeText::Valid;
}

// The time is stored less one: 10 with unit item 1 and an old byte of 0x20 gives 0xA9.
unsigned char FilterByte(unsigned char old, int unitItem, int time) {
  return (unsigned char)((old & 0x70) | (unitItem & 1) << 7 | ((time - 1) & 15));
}

unsigned char FrequencyByte(unsigned char first, int frequencyItem, int listOffset) {
  return (unsigned char)((first & 0x8F) | ((frequencyItem + listOffset) & 7) << 4);
}

}  // namespace iocfg
