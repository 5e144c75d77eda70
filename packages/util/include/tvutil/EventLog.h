#pragma once
// TEventLog: a plain-text diagnostic log. It writes only while open and only
// entries whose category shares a bit with its mask; the global Log starts
// closed with mask 0, so by default every call does nothing.
//
// File: a greeting line, then entries separated by an empty line, each a head
// line "<tick:last tick:category:S|M>   n ms  date time", the text (or the
// title and 16-byte hex rows of a dump, then "(length)"). CR LF line ends.
// Not thread-safe: called from the user-interface thread only.
#include <cstdint>

#include "platform/AnsiString.h"
#include "platform/Streams.h"

class TEventLog {
 public:
  TEventLog();
  TEventLog(const AnsiString& fileName, unsigned long mask);
  ~TEventLog();
  TEventLog(const TEventLog&) = delete;
  TEventLog& operator=(const TEventLog&) = delete;

  // Closes an open file, keeps name and mask, replaces the file with one
  // holding the greeting. Raises EFCreateError (log closed) when it can't.
  bool OpenLog(const AnsiString& fileName, unsigned long mask);
  // Closes the file; harmless when closed. Always true.
  bool CloseLog();
  void AddString(const AnsiString& text, unsigned long category);
  void AddDumpMem(const AnsiString& title, const unsigned char* data, unsigned short length,
                  unsigned long category);

  uint32_t Mask = 0;
  AnsiString FileName;
  TFileStream* LogFile = nullptr;
  char Line[1024] = {};
  uint32_t Tick = 0;
  uint32_t LastTick = 0;

 private:
  bool WriteHead(char kind, const AnsiString& text, unsigned long category);
  void Put(const char* data, size_t size);
};

// The library's log, fed by the communication code.
extern TEventLog Log;
