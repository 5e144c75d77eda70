#pragma once
// The modem line until the Hayes modem transport exists: a list of line
// names, and a record of what the link asked of the line.
#include <string>
#include <vector>

#include "platform/AnsiString.h"

class ModemStandIn {
 public:
  std::vector<AnsiString> lines;  // the modem line devices
  AnsiString line;                // the line chosen for the link
  bool waitForCall = false;       // answer a call instead of dialling
  bool fails = false;             // opening or dialling fails
  // "open <line>", "dial", "drop", "close", "write <n>", in order.
  std::vector<std::string> calls;

  bool HasLine(const AnsiString& name) const;
  // Opens the line and dials unless waiting for a call; false when it fails.
  bool Open(const AnsiString& name);
  void Drop() { calls.push_back("drop"); }
  void Close() { calls.push_back("close"); }
  bool Write(const char* bytes, size_t count);
};
