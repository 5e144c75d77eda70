/*
 * Orders names by their bytes with ASCII case folded, and finds a free name by counting upwards.
 * The comparison steps over a double-byte character as a unit, so its second byte is never taken
 * for a letter.
 */
#include "monitor/core/NameKeys.h"

namespace {

bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
unsigned char Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? (unsigned char)(c - 'A' + 'a') : c; }

constexpr int kLastCounter = 99999;

}  // namespace

int CompareNamesNoCase(const AnsiString& a, const AnsiString& b) {
  // Both texts agree up to i, so a character starts at i in both.
  size_t i = 0;
  while (i < a.size() && i < b.size()) {
    const unsigned char ca = (unsigned char)a[i], cb = (unsigned char)b[i];
    if (IsLeadByte(ca) && i + 1 < a.size()) {
      if (ca != cb) return int(ca) - int(cb);
      // b ends after the shared lead byte, so a is longer and sorts after it; reading b's trail
      // byte would run past its end.
      if (i + 1 >= b.size()) return 1;
      const unsigned char ta = (unsigned char)a[i + 1], tb = (unsigned char)b[i + 1];
      if (ta != tb) return int(ta) - int(tb);
      i += 2;
      continue;
    }
    const unsigned char fa = Fold(ca), fb = Fold(cb);
    if (fa != fb) return int(fa) - int(fb);
    ++i;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool SameNameNoCase(const AnsiString& a, const AnsiString& b) {
  return a.size() == b.size() && CompareNamesNoCase(a, b) == 0;
}

AnsiString UniqueNumberedName(const AnsiString& name, const std::function<bool(const AnsiString&)>& taken) {
  if (!taken(name)) return name;
  // With "Page" and "Page0" taken, the result is "Page1".
  for (int i = 0; i <= kLastCounter; ++i) {
    AnsiString candidate = name + std::to_string(i);
    if (!taken(candidate)) return candidate;
  }
  return "???";
}
