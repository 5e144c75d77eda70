#pragma once
// ModemPort: an AT modem on a serial device, driven by the AT dialogue. The
// device is read on the user-interface thread when it has bytes (at most
// 1,024 per read, the rest on the next), commands go out as the dialogue
// gives them, and the call's data goes to the receiver. The device opens
// raw and non-blocking with the line's settings; its former settings come
// back when it closes. While open, a timer moves the dialogue's time-outs and
// guard times on; a call that ends (NO CARRIER) closes the device.
#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>

#include "link/core/AtDialogue.h"
#include "link/core/ModemLines.h"

class QSocketNotifier;
class QTimer;

class ModemPort : public QObject {
 public:
  // now gives the link's clock in ms.
  explicit ModemPort(std::function<uint32_t()> now, QObject* parent = nullptr);
  ~ModemPort() override;

  // Opens the line's device and sends its init string; false when the
  // device can't be opened as a terminal.
  bool Open(const ModemLine& line);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

  AtDialogue& Dialogue() { return *dialogue_; }
  ModemState State() const { return dialogue_->State(); }
  bool Dial(const std::string& number);
  bool WaitForCall();
  void HangUp();
  // The clock moved on: the dialogue's time-outs and guard times.
  void Poll();
  // The call's data to the modem; false unless connected or when the device refuses it.
  bool Write(const uint8_t* bytes, size_t count);

  // The call's data as it arrives, in pieces of at most 1,024 bytes.
  std::function<void(const uint8_t* bytes, int count)> receiver;

  static constexpr size_t kReadPiece = 1024;
  static constexpr int kPollMs = 50;
  // A write the modem doesn't take within this is dropped (the port flushed).
  static constexpr uint32_t kWriteTimeoutMs = 20000;

 private:
  void ReadReady();
  bool WriteAll(const uint8_t* bytes, size_t count);
  void Flush();

  std::function<uint32_t()> now_;
  std::unique_ptr<AtDialogue> dialogue_;
  int fd_ = -1;
  struct Saved;
  std::unique_ptr<Saved> saved_;
  QSocketNotifier* notifier_ = nullptr;
  QTimer* poll_ = nullptr;
};
