#pragma once
// CommPort: an open serial device with its settings saved on open and put
// back on close.
#include <cstdint>
#include <memory>
#include <string>

#include "comm/CommBits.h"
#include "comm/CommFd.h"
#include "tvwin/CommSettings.h"

struct termios2;

// The fields of a terminal's settings the component sets, with the kernel's
// flag values (the same as <termios.h> gives).
struct CommTermios {
  uint32_t iflag = 0;
  uint32_t oflag = 0;
  uint32_t cflag = 0;
  uint32_t lflag = 0;
  uint8_t start = 0;  // XON character
  uint8_t stop = 0;   // XOFF character
  uint8_t min = 0;
  uint8_t time = 0;
};

// Turns the device's current settings into raw binary mode with the given line
// settings, all but the baud rate (which CommPort::Apply sets).
void TranslateLineSettings(const TCommLineSettings& settings, CommTermios& t);

enum class CommOpenError { None, CannotOpen, NotCharDevice, NotTerminal };
enum class CommQueue { Input, Output, Both };

class CommPort {
 public:
  // Opens the device read-write, non-blocking, without making it the
  // controlling terminal, and locks it against a second opener. Null with the
  // reason when it can't be opened, isn't a character device or isn't a
  // terminal.
  static std::unique_ptr<CommPort> Open(const std::string& path, CommOpenError& error);
  ~CommPort();
  CommPort(const CommPort&) = delete;
  CommPort& operator=(const CommPort&) = delete;

  int Fd() const { return fd_.Get(); }
  // Raw binary mode plus the given settings, applied at once. A setting the
  // driver refuses leaves the device as it was, without a report.
  void Apply(const TCommLineSettings& settings);
  // Discards what is waiting in the given queues.
  void Purge(CommQueue queue) const;
  // 0x10 CTS, 0x20 DSR, 0x40 ring, 0x80 carrier; false when the device has
  // no modem lines (pseudo-terminals).
  bool ReadModemState(uint32_t& state) const;
  // The counters where the driver keeps them and the modem-status levels;
  // false when the device offers neither.
  bool ReadLines(LineSnapshot& lines) const;

 private:
  CommPort(UniqueFd fd, std::unique_ptr<termios2> saved);
  UniqueFd fd_;
  std::unique_ptr<termios2> saved_;
};

// The output speed a terminal reports in bits per second, custom rates
// included; 0 when it can't be read.
uint32_t CommPortBaudRate(int fd);
