/*
 * Reads and writes 16-byte name fields inside the 76-byte entry; callers must keep offset + 16
 * within 76.
 */
#include "model/ModuleEntry.h"

#include <algorithm>
#include <cstring>

TModuleEntry MakeModuleEntry(const AnsiString& name) {
  TModuleEntry e{};
  SetModuleEntryText(e, 0, name);
  return e;
}

AnsiString ModuleEntryText(const TModuleEntry& entry, size_t offset) {
  const char* p = reinterpret_cast<const char*>(entry.data() + offset);
  // A name of all 16 bytes has no terminator, so the scan is bounded.
  return AnsiString(p, strnlen(p, kModuleNameWidth));
}

void SetModuleEntryText(TModuleEntry& entry, size_t offset, const AnsiString& text) {
  std::memset(entry.data() + offset, 0, kModuleNameWidth);
  std::memcpy(entry.data() + offset, text.data(), std::min(text.size(), kModuleNameWidth));
}
