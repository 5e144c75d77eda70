// The module-name slots handed to the dialogs of the later generations.
#include "tviocfg/ModuleSlots.h"

#include <cstring>
#include <string_view>

namespace {

// clang-format off
constexpr const char* kSlotDefault[kModuleSlots] = {
  "Vks-6AD",   "Vks-4PT",    "Vks-4A2D",  "Vks-2ATC4", "Vks-2A4TC", "Vks-2ARTD4", "Vks-2A4RTD",
  "Vks-TC2",   "Vks-2TC",    "Vks-TC6",   "Vks-6TC",   "Vks-TC16",  "Vks-16TC",   "Vks-RTD6",
  "Vks-6RTD",  "Vks-RTD16",  "Vks-16RTD", "Vks-NTC6",  "Vks-6NTC",  "Vks-NTC16",  "Vks-16NTC",
  "Vks-1LC",   "Vks-2LC",    "Vks-2LCH",  "Vks-3SSI",  "Jq-6AD",    "Jq-6TC",     "Jq-6RTD",
};
// clang-format on
constexpr int kTwoChannelLoadCell = 22;
constexpr int kHighSpeedLoadCell = 23;

bool BeginsWith(std::string_view name, std::string_view prefix) {
  return name.substr(0, prefix.size()) == prefix;
}

// The longest prefix of at most max bytes that ends between two GBK characters.
std::string_view CutOnCharacter(std::string_view text, size_t max) {
  size_t end = 0;
  while (end < text.size()) {
    const unsigned char lead = (unsigned char)text[end];
    // A lead byte counts as two only if another byte follows. With max 3 and two double-byte
    // characters, the second would end at 4, so the cut falls at 2.
    const size_t width = lead >= 0x81 && lead <= 0xFE && end + 1 < text.size() ? 2 : 1;
    if (end + width > max) break;
    end += width;
  }
  return text.substr(0, end);
}

// The name ends at its first zero byte and is cut to one byte less than the slot; with the slot
// zeroed first, a terminator always remains.
void SetSlot(char* slot, std::string_view name) {
  const std::string_view cut = CutOnCharacter(name.substr(0, name.find('\0')), kModuleNameSize - 1);
  std::memset(slot, 0, kModuleNameSize);
  std::memcpy(slot, cut.data(), cut.size());
}

// Finds the slot whose default text begins the name, or -1. The two-channel text is itself a
// prefix of the high-speed one and comes first in the table, so that match needs the second test.
int SlotOf(std::string_view name) {
  for (int k = 0; k < kModuleSlots; ++k) {
    if (!BeginsWith(name, kSlotDefault[k])) continue;
    if (k == kTwoChannelLoadCell && BeginsWith(name, kSlotDefault[kHighSpeedLoadCell]))
      return kHighSpeedLoadCell;
    return k;
  }
  return -1;
}

}  // namespace

const char* ModuleSlotDefault(int k) { return k >= 0 && k < kModuleSlots ? kSlotDefault[k] : ""; }

// Defaults go in first, so a slot without a record keeps its own. When several records fall on one
// slot, the last one wins.
SYSAdTpDefInf2 BuildModuleSlots(const IoModuleNames& names) {
  SYSAdTpDefInf2 slots;
  for (int k = 0; k < kModuleSlots; ++k) SetSlot(slots.Name[k], kSlotDefault[k]);
  for (const IoModuleName& record : names) {
    const std::string_view name(record.DefaultName.c_str());  // up to its terminator
    const int k = SlotOf(name);
    if (k >= 0) SetSlot(slots.Name[k], record.DisplayName);
  }
  return slots;
}
