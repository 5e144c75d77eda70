#pragma once
// TComm: one serial port with its own read and write threads. Received bytes,
// line errors, line events and thread failures reach the owner as events on
// the thread that created the component (the user-interface thread).
#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/AnsiString.h"
#include "tvwin/CommSettings.h"

class CommPort;
class CommEventFd;
class TReadThread;
class TWriteThread;
struct CommMessage;
struct CommReadOptions;

// Raised by StartComm with one of its English messages.
class ECommsError : public Exception {
 public:
  using Exception::Exception;
};

// Buffer holds BufferLength bytes followed by a 0 byte; it is valid only while
// the handler runs.
using TReceiveDataEvent = std::function<void(QObject* Sender, const char* Buffer, uint16_t BufferLength)>;
// EventMask: line-error bits 0x1 input overflow, 0x2 overrun, 0x4 parity,
// 0x8 framing, 0x10 break.
using TReceiveErrorEvent = std::function<void(QObject* Sender, uint32_t EventMask)>;
// ModemEvent: 0x4 ring, 0x8 carrier detect changed, 0x10 characters arrived.
using TModemStateChangeEvent = std::function<void(QObject* Sender, uint32_t ModemEvent)>;
using TSendDataEmptyEvent = std::function<void(QObject* Sender)>;

class TComm : public QObject {
 public:
  explicit TComm(QObject* Owner = nullptr);
  // Stops an open port first.
  ~TComm() override;

  // Opens the device named by CommName ("COMn" is /dev/ttyS<n-1>, anything
  // else a device path), applies the settings and starts both threads.
  // Raises ECommsError.
  void StartComm();
  // Stops both threads, discards bytes not yet written, restores the device's
  // previous settings and closes it. Nothing queued for the owner before the
  // call is delivered afterwards. Does nothing when closed.
  void StopComm();
  // Queues a copy of the bytes for the write thread; false when closed, when
  // Length is 0 or when the write thread has ended. Never waits for the port.
  bool WriteCommData(const char* Buffer, uint16_t Length);
  // Modem status bits of the open port: 0x10 CTS, 0x20 DSR, 0x40 ring,
  // 0x80 carrier detect; 0 when closed or when the device has no modem lines.
  uint32_t GetModemState();

  // Device name; takes effect at the next StartComm.
  AnsiString CommName = "COM2";

  uint32_t BaudRate() const { return FLine.BaudRate; }
  bool ParityCheck() const { return FLine.ParityCheck; }
  bool Outx_CtsFlow() const { return FLine.Outx_CtsFlow; }
  bool Outx_DsrFlow() const { return FLine.Outx_DsrFlow; }
  TDtrControl DtrControl() const { return FLine.DtrControl; }
  bool DsrSensitivity() const { return FLine.DsrSensitivity; }
  bool TxContinueOnXoff() const { return FLine.TxContinueOnXoff; }
  bool Outx_XonXoffFlow() const { return FLine.Outx_XonXoffFlow; }
  bool Inx_XonXoffFlow() const { return FLine.Inx_XonXoffFlow; }
  bool ReplaceWhenParityError() const { return FLine.ReplaceWhenParityError; }
  bool IgnoreNullChar() const { return FLine.IgnoreNullChar; }
  TRtsControl RtsControl() const { return FLine.RtsControl; }
  uint16_t XonLimit() const { return FLine.XonLimit; }
  uint16_t XoffLimit() const { return FLine.XoffLimit; }
  TByteSize ByteSize() const { return FLine.ByteSize; }
  TParity Parity() const { return FLine.Parity; }
  TStopBits StopBits() const { return FLine.StopBits; }
  char XonChar() const { return FLine.XonChar; }
  char XoffChar() const { return FLine.XoffChar; }
  char ReplacedChar() const { return FLine.ReplacedChar; }
  uint32_t ReadIntervalTimeout() const { return FTimeouts.ReadIntervalTimeout; }
  uint32_t ReadTotalTimeoutMultiplier() const { return FTimeouts.ReadTotalTimeoutMultiplier; }
  uint32_t ReadTotalTimeoutConstant() const { return FTimeouts.ReadTotalTimeoutConstant; }
  uint32_t WriteTotalTimeoutMultiplier() const { return FTimeouts.WriteTotalTimeoutMultiplier; }
  uint32_t WriteTotalTimeoutConstant() const { return FTimeouts.WriteTotalTimeoutConstant; }

  // Each setter ignores its current value; otherwise it stores the value and,
  // while the port is open, applies all line settings (or all time-outs) at once.
  void SetBaudRate(uint32_t Value);
  void SetParityCheck(bool Value);
  void SetOutx_CtsFlow(bool Value);
  void SetOutx_DsrFlow(bool Value);
  void SetDtrControl(TDtrControl Value);
  void SetDsrSensitivity(bool Value);
  void SetTxContinueOnXoff(bool Value);
  void SetOutx_XonXoffFlow(bool Value);
  void SetInx_XonXoffFlow(bool Value);
  void SetReplaceWhenParityError(bool Value);
  void SetIgnoreNullChar(bool Value);
  void SetRtsControl(TRtsControl Value);
  void SetXonLimit(uint16_t Value);
  void SetXoffLimit(uint16_t Value);
  void SetByteSize(TByteSize Value);
  void SetParity(TParity Value);
  void SetStopBits(TStopBits Value);
  void SetXonChar(char Value);
  void SetXoffChar(char Value);
  void SetReplacedChar(char Value);
  void SetReadIntervalTimeout(uint32_t Value);
  void SetReadTotalTimeoutMultiplier(uint32_t Value);
  void SetReadTotalTimeoutConstant(uint32_t Value);
  void SetWriteTotalTimeoutMultiplier(uint32_t Value);
  void SetWriteTotalTimeoutConstant(uint32_t Value);

  TReceiveDataEvent OnReceiveData;
  // A port thread met an error (the device hung up, a read or write failed)
  // and has ended; the port stays open until StopComm.
  TSendDataEmptyEvent OnRequestHangup;
  TReceiveErrorEvent OnReceiveError;
  TModemStateChangeEvent OnModemStateChange;
  // The write thread found its queue empty: once after StartComm, then after
  // each run of writes.
  TSendDataEmptyEvent OnSendDataEmpty;

 private:
  template <class T>
  void ChangeLine(T TCommLineSettings::*Field, T Value);
  void ChangeTimeout(uint32_t TCommTimeouts::*Field, uint32_t Value);
  void _SetCommState();
  void _SetCommTimeout();
  void CloseReadThread();
  void CloseWriteThread();
  void ReleasePort();
  void CommWndProc(const CommMessage& Message);
  void ReceiveData(const char* Buffer, uint16_t BufferLength);
  void ReceiveError(uint32_t EventMask);
  void ModemStateChange(uint32_t ModemEvent);
  void RequestHangup();
  void _SendDataEmpty();

  std::unique_ptr<TReadThread> ReadThread;
  std::unique_ptr<TWriteThread> WriteThread;
  std::unique_ptr<CommPort> CommHandle;  // null while closed
  std::unique_ptr<CommEventFd> CloseEvent;
  std::unique_ptr<CommReadOptions> FReadOptions;  // what the read thread reads live
  TCommLineSettings FLine;
  TCommTimeouts FTimeouts;
  uint64_t FSession = 0;  // bumped by StopComm; older deliveries are dropped
};
