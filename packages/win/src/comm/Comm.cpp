/*
 * Runs a serial port on behalf of a QObject: it opens the device, applies the stored settings and
 * starts a read and a write thread that share the port and one close event. What the threads
 * report returns as queued calls on the object's own thread, where CommWndProc passes it to the
 * owner's handlers. StartComm and StopComm bracket one opening, and FSession numbers it so that
 * late reports can be told apart. Setters work whether the port is open or closed; a changed value
 * is passed on at once only while it is open.
 */
#include "tvwin/Comm.h"

#include <QMetaObject>
#include <cstring>
#include <system_error>

#include "comm/CommBits.h"
#include "comm/CommPort.h"
#include "comm/CommThreads.h"

TComm::TComm(QObject* Owner) : QObject(Owner), FReadOptions(std::make_unique<CommReadOptions>()) {}

// The threads' link holds pointers to this object, the port and the close event, so the threads
// are stopped before the members are destroyed.
TComm::~TComm() { StopComm(); }

void TComm::StartComm() {
  // A non-null CommHandle is what marks the port as open, here and in StopComm, GetModemState and
  // the setters.
  if (CommHandle) throw ECommsError("This serial port already opened");
  CommOpenError error;
  std::unique_ptr<CommPort> port = CommPort::Open(CommDevicePath(CommName), error);
  switch (error) {
    case CommOpenError::None:
      break;
    case CommOpenError::CannotOpen:
      throw ECommsError("Error opening serial port");
    case CommOpenError::NotCharDevice:
      throw ECommsError("File handle is not a comm handle ");
    case CommOpenError::NotTerminal:
      throw ECommsError("Cannot setup comm buffer");
  }
  // Bytes left in the queues from before this opening are discarded, so they are not reported as
  // its data.
  port->Purge(CommQueue::Both);
  CommHandle = std::move(port);
  // FReadOptions and the device are set up before the read thread exists, so its first read
  // already follows the current settings.
  _SetCommTimeout();
  _SetCommState();

  CloseEvent = std::make_unique<CommEventFd>();
  if (!CloseEvent->Valid()) {
    ReleasePort();
    throw ECommsError("Unable to create event");
  }
  // Everything the threads report is queued to this object's thread and
  // dropped there once this opening has been stopped.
  const uint64_t session = ++FSession;
  // The outer function runs on a port thread and only queues; its result tells the thread whether
  // queuing worked. FSession is compared in the inner function, on the object's thread. If this
  // opening is number 5, closing it moves FSession to 6 and the next opening takes 7, so a late
  // message carrying 5 is dropped.
  CommThreadLink link{CommHandle.get(), CloseEvent.get(), [this, session](CommMessage&& message) {
                        return QMetaObject::invokeMethod(
                            this,
                            [this, session, message = std::move(message)] {
                              if (session == FSession) CommWndProc(message);
                            },
                            Qt::QueuedConnection);
                      }};
  try {
    ReadThread = std::make_unique<TReadThread>(link, *FReadOptions);
  } catch (const std::system_error&) {
    ReleasePort();
    throw ECommsError("Unable to create read thread");
  }
  try {
    WriteThread = std::make_unique<TWriteThread>(link);
  } catch (const std::system_error&) {
    // The read thread is already running on the port, so it must end before ReleasePort destroys
    // the port under it.
    CloseReadThread();
    ReleasePort();
    throw ECommsError("Unable to create write thread");
  }
}

// Does nothing when the port is closed, so repeated calls are harmless. The threads go first
// because they use the port and the event that ReleasePort destroys.
void TComm::StopComm() {
  if (!CommHandle) return;
  CloseReadThread();
  CloseWriteThread();
  ReleasePort();
}

// Closes the event and the port (putting its old settings back) and drops
// whatever this opening still has queued for the owner.
void TComm::ReleasePort() {
  CloseEvent.reset();
  CommHandle.reset();
  ++FSession;
}

void TComm::CloseReadThread() {
  if (!ReadThread) return;
  // Wakes the thread out of WaitForPort. On a quiet line with no time-out that wait has no limit,
  // and the reset below would block for good without the signal.
  CloseEvent->Signal();
  ReadThread.reset();  // waits for the thread to end
}

void TComm::CloseWriteThread() {
  if (!WriteThread) return;
  // The event may already be set by CloseReadThread; signalling it again leaves it set, so this
  // method does not depend on being called second.
  CloseEvent->Signal();
  WriteThread.reset();
}

// Copies the caller's bytes, so Buffer may be reused after the return. The block carries an extra
// 0 byte at the end, as received blocks do: 3 bytes of data make a block of 4. Returns false when
// the port is closed or Length is 0.
bool TComm::WriteCommData(const char* Buffer, uint16_t Length) {
  if (!WriteThread || Length == 0) return false;
  std::vector<char> block(size_t(Length) + 1, 0);
  std::memcpy(block.data(), Buffer, Length);
  return WriteThread->Queue(std::move(block));
}

uint32_t TComm::GetModemState() {
  uint32_t state = 0;  // stays 0 when closed or without modem lines
  if (CommHandle) CommHandle->ReadModemState(state);
  return state;
}

void TComm::_SetCommState() {
  // Null bytes are dropped by the read thread in HandleReadData, not by the device, so this flag
  // goes to the read options. CommHandle must be set when this is called.
  FReadOptions->ignoreNull = FLine.IgnoreNullChar;
  CommHandle->Apply(FLine);
}

void TComm::_SetCommTimeout() {
  FReadOptions->interval = FTimeouts.ReadIntervalTimeout;
  FReadOptions->totalMultiplier = FTimeouts.ReadTotalTimeoutMultiplier;
  FReadOptions->totalConstant = FTimeouts.ReadTotalTimeoutConstant;
}

// The member pointer selects the setting to change. An equal value returns early without touching
// the device. A new value while open applies the whole set again, so changing the baud rate also
// sets DTR anew; while closed it waits for StartComm.
template <class T>
void TComm::ChangeLine(T TCommLineSettings::*Field, T Value) {
  if (FLine.*Field == Value) return;
  FLine.*Field = Value;
  if (CommHandle) _SetCommState();
}

// Follows the pattern of ChangeLine, but the new value only reaches FReadOptions and involves no
// device call.
void TComm::ChangeTimeout(uint32_t TCommTimeouts::*Field, uint32_t Value) {
  if (FTimeouts.*Field == Value) return;
  FTimeouts.*Field = Value;
  if (CommHandle) _SetCommTimeout();
}

void TComm::SetBaudRate(uint32_t Value) { ChangeLine(&TCommLineSettings::BaudRate, Value); }
void TComm::SetParityCheck(bool Value) { ChangeLine(&TCommLineSettings::ParityCheck, Value); }
void TComm::SetOutx_CtsFlow(bool Value) { ChangeLine(&TCommLineSettings::Outx_CtsFlow, Value); }
void TComm::SetOutx_DsrFlow(bool Value) { ChangeLine(&TCommLineSettings::Outx_DsrFlow, Value); }
void TComm::SetDtrControl(TDtrControl Value) { ChangeLine(&TCommLineSettings::DtrControl, Value); }
void TComm::SetDsrSensitivity(bool Value) { ChangeLine(&TCommLineSettings::DsrSensitivity, Value); }
void TComm::SetTxContinueOnXoff(bool Value) { ChangeLine(&TCommLineSettings::TxContinueOnXoff, Value); }
void TComm::SetOutx_XonXoffFlow(bool Value) { ChangeLine(&TCommLineSettings::Outx_XonXoffFlow, Value); }
void TComm::SetInx_XonXoffFlow(bool Value) { ChangeLine(&TCommLineSettings::Inx_XonXoffFlow, Value); }
void TComm::SetReplaceWhenParityError(bool Value) {
  ChangeLine(&TCommLineSettings::ReplaceWhenParityError, Value);
}
void TComm::SetIgnoreNullChar(bool Value) { ChangeLine(&TCommLineSettings::IgnoreNullChar, Value); }
void TComm::SetRtsControl(TRtsControl Value) { ChangeLine(&TCommLineSettings::RtsControl, Value); }
void TComm::SetXonLimit(uint16_t Value) { ChangeLine(&TCommLineSettings::XonLimit, Value); }
void TComm::SetXoffLimit(uint16_t Value) { ChangeLine(&TCommLineSettings::XoffLimit, Value); }
void TComm::SetByteSize(TByteSize Value) { ChangeLine(&TCommLineSettings::ByteSize, Value); }
void TComm::SetParity(TParity Value) { ChangeLine(&TCommLineSettings::Parity, Value); }
void TComm::SetStopBits(TStopBits Value) { ChangeLine(&TCommLineSettings::StopBits, Value); }
void TComm::SetXonChar(char Value) { ChangeLine(&TCommLineSettings::XonChar, Value); }
void TComm::SetXoffChar(char Value) { ChangeLine(&TCommLineSettings::XoffChar, Value); }
void TComm::SetReplacedChar(char Value) { ChangeLine(&TCommLineSettings::ReplacedChar, Value); }
void TComm::SetReadIntervalTimeout(uint32_t Value) {
  ChangeTimeout(&TCommTimeouts::ReadIntervalTimeout, Value);
}
void TComm::SetReadTotalTimeoutMultiplier(uint32_t Value) {
  ChangeTimeout(&TCommTimeouts::ReadTotalTimeoutMultiplier, Value);
}
void TComm::SetReadTotalTimeoutConstant(uint32_t Value) {
  ChangeTimeout(&TCommTimeouts::ReadTotalTimeoutConstant, Value);
}
void TComm::SetWriteTotalTimeoutMultiplier(uint32_t Value) {
  ChangeTimeout(&TCommTimeouts::WriteTotalTimeoutMultiplier, Value);
}
void TComm::SetWriteTotalTimeoutConstant(uint32_t Value) {
  ChangeTimeout(&TCommTimeouts::WriteTotalTimeoutConstant, Value);
}

void TComm::CommWndProc(const CommMessage& Message) {
  switch (Message.kind) {
    case CommMessageKind::WMC_COMMDATA:
      // The closing 0 byte is not counted, so a block of 4 reports 3. The pointer refers to the
      // message's own storage, and a handler that wants the bytes later must copy them.
      ReceiveData(Message.block.data(), uint16_t(Message.block.size() - 1));
      break;
    case CommMessageKind::WMC_RECEIVEERROR:
      ReceiveError(Message.value);
      break;
    case CommMessageKind::WMC_REQUESTHANGUP:
      // Only informs the owner. The port stays open until StopComm, although the read thread ends
      // after posting this.
      RequestHangup();
      break;
    case CommMessageKind::WMC_MODEMSTATECHANGE:
      ModemStateChange(Message.value);
      break;
    case CommMessageKind::WMC_SENDDATAEMPTY:
      _SendDataEmpty();
      break;
  }
}

void TComm::ReceiveData(const char* Buffer, uint16_t BufferLength) {
  if (OnReceiveData) OnReceiveData(this, Buffer, BufferLength);
}

void TComm::ReceiveError(uint32_t EventMask) {
  if (OnReceiveError) OnReceiveError(this, EventMask);
}

void TComm::ModemStateChange(uint32_t ModemEvent) {
  if (OnModemStateChange) OnModemStateChange(this, ModemEvent);
}

void TComm::RequestHangup() {
  if (OnRequestHangup) OnRequestHangup(this);
}

void TComm::_SendDataEmpty() {
  if (OnSendDataEmpty) OnSendDataEmpty(this);
}
