#pragma once
// The link's modem line: the lines of the settings store by index (a line
// whose device is missing keeps its index with an empty name), the number to
// dial, whether an offered call is answered, and the port of the line in use.
// Opening waits for the modem's OK to the init string and then dials or waits
// for a call; closing hangs up between guard times. Both wait in the event
// loop, so the interface stays alive.
#include <QObject>
#include <cstdint>
#include <functional>
#include <vector>

#include "link/ModemPort.h"
#include "link/core/ModemLines.h"
#include "platform/AnsiString.h"

class ModemLink {
 public:
  ModemLink(std::function<uint32_t()> now, QObject* parent) : port(std::move(now), parent) {}

  std::vector<ModemLine> lines;
  std::vector<AnsiString> devices;  // the line names by index
  AnsiString phone;                 // the number to dial
  bool waitForCall = false;
  ModemPort port;

  // Takes the lines and keeps the names of those whose device is present.
  void SetLines(std::vector<ModemLine> all, const std::function<bool(const std::string&)>& present);
  bool HasLine(const AnsiString& name) const { return IndexOf(name) >= 0; }
  // Opens the named line; then dials the number, or waits for a call. False
  // when the line is unknown, its device can't be opened, the modem gives no
  // OK to the init string, or it can't dial.
  bool Open(const AnsiString& name);
  // Hangs up a call and closes the line.
  void Close();
  bool Write(const uint8_t* bytes, size_t count) { return port.Write(bytes, count); }
  ModemState State() const { return port.State(); }

  // The longest wait for the hang-up's guard times.
  static constexpr uint32_t kHangUpWaitMs = 5000;

 private:
  int IndexOf(const AnsiString& name) const;
  // Runs the event loop while busy() holds, at most ms milliseconds.
  static void WaitWhile(const std::function<bool()>& busy, uint32_t ms);
};
