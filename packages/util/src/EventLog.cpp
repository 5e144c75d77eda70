#include "tvutil/EventLog.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/AtomicFile.h"
#include "platform/Tick.h"

TEventLog Log;

namespace {

constexpr char kGreeting[] = "Quillon event log started\r\n";
constexpr char kCrLf[] = "\r\n";
constexpr int kRowBytes = 16;
constexpr int kRowWidth = 79;  // including CR LF
constexpr int kHexColumn = 11;
constexpr int kCharColumn = 60;

// Local date and time; the date alone at exactly midnight.
AnsiString NowText() {
  const std::tm t = LocalNow();
  char buf[32];
  const bool midnight = t.tm_hour == 0 && t.tm_min == 0 && t.tm_sec == 0;
  std::strftime(buf, sizeof buf, midnight ? "%Y-%m-%d" : "%Y-%m-%d %H:%M:%S", &t);
  return buf;
}

// One dump row of up to 16 bytes in its fixed 79-column layout.
void FormatRow(char* row, uint32_t offset, const unsigned char* data, int count) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::memset(row, ' ', kRowWidth);
  char head[16];
  std::snprintf(head, sizeof head, ":%08X", offset);
  std::memcpy(row, head, 9);
  for (int i = 0; i < count; ++i) {
    row[kHexColumn + 3 * i] = kHex[data[i] >> 4];
    row[kHexColumn + 3 * i + 1] = kHex[data[i] & 0xF];
    row[kCharColumn + i] = (data[i] >= 0x20 && data[i] <= 0x7E) ? char(data[i]) : '.';
  }
  row[kRowWidth - 2] = '\r';
  row[kRowWidth - 1] = '\n';
}

}  // namespace

TEventLog::TEventLog() = default;

TEventLog::TEventLog(const AnsiString& fileName, unsigned long mask) { OpenLog(fileName, mask); }

TEventLog::~TEventLog() { CloseLog(); }

bool TEventLog::OpenLog(const AnsiString& fileName, unsigned long mask) {
  CloseLog();
  FileName = fileName;
  Mask = uint32_t(mask);
  // The file is replaced atomically with the greeting, then appended to.
  if (!WriteFileAtomic(fileName, kGreeting, sizeof kGreeting - 1))
    throw EFCreateError("Cannot create file " + fileName);
  LogFile = new TFileStream(fileName, fmOpenWrite);
  LogFile->Seek(0, TSeekOrigin::soEnd);
  Tick = LastTick = GetTickCount();
  return true;
}

bool TEventLog::CloseLog() {
  delete LogFile;
  LogFile = nullptr;
  return true;
}

// A diagnostic log must not break the work it records: a short write is dropped.
void TEventLog::Put(const char* data, size_t size) { LogFile->Write(data, int32_t(size)); }

// Ticks print unsigned so that a tick past 2^31 ms of uptime stays readable.
bool TEventLog::WriteHead(char kind, const AnsiString& text, unsigned long category) {
  if (!LogFile || (Mask & uint32_t(category)) == 0) return false;
  Put(kCrLf, 2);
  Tick = GetTickCount();
  const int n = std::snprintf(Line, sizeof Line, "<%010u:%010u:%08X:%c>%8dms  %s\r\n", unsigned(Tick),
                              unsigned(LastTick), unsigned(uint32_t(category)), kind,
                              int32_t(Tick - LastTick), NowText().c_str());
  LastTick = Tick;
  Put(Line, size_t(n));
  Put(text.data(), text.size());
  Put(kCrLf, 2);
  return true;
}

void TEventLog::AddString(const AnsiString& text, unsigned long category) { WriteHead('S', text, category); }

void TEventLog::AddDumpMem(const AnsiString& title, const unsigned char* data, unsigned short length,
                           unsigned long category) {
  if (!WriteHead('M', title, category)) return;
  std::memset(Line, ' ', sizeof Line);
  for (int offset = 0; offset < length; offset += kRowBytes) {
    const int count = length - offset < kRowBytes ? length - offset : kRowBytes;
    FormatRow(Line, uint32_t(offset), data + offset, count);
    Put(Line, kRowWidth);
  }
  const int n = std::snprintf(Line, sizeof Line, "(%d)\r\n", int(length));
  Put(Line, size_t(n));
}
