/*
 * Stands in for a line without any device: requests are logged in order, and the fails flag
 * decides whether Open succeeds.
 */
#include "link/ModemStandIn.h"

#include <algorithm>

bool ModemStandIn::HasLine(const AnsiString& name) const {
  return std::find(lines.begin(), lines.end(), name) != lines.end();
}

bool ModemStandIn::Open(const AnsiString& name) {
  calls.push_back("open " + name);
  // The attempt is logged even when it fails, but line keeps its former value.
  if (fails) return false;
  line = name;
  if (!waitForCall) calls.push_back("dial");
  return true;
}

bool ModemStandIn::Write(const char*, size_t count) {
  calls.push_back("write " + std::to_string(count));
  return true;
}
