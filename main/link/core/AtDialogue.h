#pragma once
// The dialogue with a Hayes (AT command) modem on a serial line: bytes from
// the port and the time in, commands for the port, the line's state and the
// call's data out. It never touches a file descriptor or a clock of its own.
//
// Command mode reads result lines (ended by CR or LF; blank lines and echoed
// "AT" commands are passed over). "CONNECT..." switches to data mode, where
// every byte is the call's data except a line "NO CARRIER", which ends the
// call. Hanging up waits a guard time of silence, sends "+++", waits again
// and sends "ATH".
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The line's states, as the main window keeps them.
enum class ModemState : uint16_t {
  Idle = 0,
  Opening = 1,  // the init string sent, waiting for its OK
  LineOpen = 0x8001,
  Calling = 5,  // dialling, or waiting for a call
  Connected = 0x8002,
  Disconnected = 0x8003,  // the call ended (or never came about)
  Closing = 4,
  Closed = 0x8004,
};

struct AtSettings {
  std::string init = "ATZ";
  uint32_t initTimeoutMs = 5000;  // for the init string's OK
  uint32_t guardMs = 1000;        // silence before and after "+++"
};

class AtDialogue {
 public:
  explicit AtDialogue(AtSettings settings = {}) : settings_(std::move(settings)) {}

  // Sends the init string; the OK to it opens the line.
  void Open(uint32_t now);
  // "ATD" + number; false (nothing sent) unless the line is open.
  bool Dial(const std::string& number);
  // Waits for a call: a "RING" is answered with "ATA". False unless the line is open.
  bool WaitForCall();
  // Starts hanging up: the guard times, "+++", "ATH"; the line then closes.
  // From a line without a call it closes at once.
  void HangUp(uint32_t now);
  // Bytes the port read.
  void Feed(const uint8_t* bytes, size_t count, uint32_t now);
  // The clock moved on: the init string's time-out and the guard times.
  void Tick(uint32_t now);

  // The bytes to write to the port since the last call.
  std::string TakeCommands();
  // The call's data received since the last call.
  std::vector<uint8_t> TakeData();

  ModemState State() const { return state_; }
  bool Waiting() const { return waitingForCall_; }
  // The init string got no OK in time (the line did not open).
  bool InitFailed() const { return initFailed_; }
  // The result line that ended the call ("NO CARRIER", "BUSY"...), else empty.
  const std::string& EndedBy() const { return endedBy_; }

 private:
  enum class HangUpStep : uint8_t { None, GuardBefore, GuardAfter };

  void CommandLine(const std::string& line);
  void DataByte(uint8_t b);
  void Send(const std::string& command) { commands_ += command + "\r"; }

  AtSettings settings_;
  ModemState state_ = ModemState::Idle;
  bool waitingForCall_ = false;
  bool initFailed_ = false;
  std::string endedBy_;
  uint32_t deadline_ = 0;
  uint32_t lastHeard_ = 0;
  HangUpStep hangUp_ = HangUpStep::None;
  std::string line_;  // a command-mode line being read
  bool lineEndedByCr_ = false;
  // In data mode, a line start that may yet be "NO CARRIER"; handed on as
  // data as soon as it can't be.
  std::string heldBack_;
  bool atLineStart_ = true;
  std::string commands_;
  std::vector<uint8_t> data_;
};
