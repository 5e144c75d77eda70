#pragma once
// The link-side fields of the central PLC object: connection state, the
// request/reply buffers and their copies, counters and the trace ring. The
// fields TTvPLC answers through ModelLink (connected, simulating, CPU type,
// access word) are its own private members; the RUN-mode edit flags and the
// password flags are its program side's.
#include <cstdint>
#include <vector>

#include "model/LinkFrame.h"
#include "model/LinkHost.h"
#include "platform/AnsiString.h"

// TPLCJob: the step that takes the next reply.
enum TPLCJob : uint8_t {
  pjNone = 0,
  pjMonitor = 10,  // monitoring and keep-alive
  pjPlain = 11,    // every request of a send-and-wait
  pjRegFileRead = 12,
  pjRegFileWrite = 13,
};

// TPLCXferMode: the multi-step operation in progress.
enum TPLCXferMode : uint8_t {
  xmNone = 0,
  xmReadProject = 1,
  xmReadOnline = 2,
  xmDownload = 3,
  xmIdle = 4,  // online and idle after a transfer: each clock tick polls the status
  xmDialBack = 5,
  xmRestore = 6,
  xmStandalone = 7,
};

// The main form's status panels the link writes.
namespace link_panel {
inline constexpr int kLinkState = 3;
inline constexpr int kSlaveCommand = 4;  // the public command last answered
inline constexpr int kSlave = 5;
inline constexpr int kTick = 7;  // ticks of the request in progress
inline constexpr int kCmdErrors = 8;
inline constexpr int kProtoErrors = 9;
inline constexpr int kMonitorErrors = 10;
inline constexpr int kExchangeTime = 12;
inline constexpr int kRetry = 16;
inline constexpr int kLink = 17;  // "Open" / "Close"
}  // namespace link_panel

// The event log's category of the link's entries.
inline constexpr unsigned long kLinkLogCategory = 0x01;

inline constexpr size_t kLinkTraceBytes = 204800;
inline constexpr int32_t kTraceFirstRecordPos = 10;

// The decoded "00" status reply of the CPUs from 1024. Port numbers, status
// bytes, CPU type and access word live in the link's own fields.
struct TPLCStatusInf {
  uint8_t ModelKind = 0;  // 2: the MN model names
  char IOSizeCode = 0;    // the main unit's I/O size code, as the character
  uint8_t StatusVersion = 0;
  uint8_t SyntaxOK = 0;
  uint8_t MinOSVersion = 0;
  uint16_t ProgCapacity = 0, ProgUsed = 0, ProgFree = 0;
  uint8_t IOConfigSeq = 0;
};

struct TPLCLinkFields {
  using FrameBuffer = uint8_t[link_frame::kMaxFrame];

  uint16_t RequiredOSVersion = 0;
  // 0 running or done, -1 failed or refused, 1 / 2 the user agreed to change
  // the project's model / OS version, 3 abandoned by the user, 100 reset.
  int32_t LinkResult = 0;
  int32_t TimeOut = 1;  // seconds
  int32_t Retry = 5;    // clock ticks
  int32_t ProbeRetry = 0;
  int32_t MonitorReplyLen = 0;
  int32_t CmdErrors = 0, MonitorErrors = 0, ProtoErrors = 0;
  uint8_t Medium = lmNone;  // TLinkMedium
  uint8_t PortNo = 0, EditPortNo = 0;
  uint8_t StatusBytes[4] = {0, 0, 0, 0};
  uint8_t StationNo = 1;
  uint8_t XferMode = xmNone;  // TPLCXferMode
  uint8_t Job = pjNone;       // TPLCJob
  uint8_t ErrorDigit = 0;
  // The error digit of the last RUN request's reply (6: the PLC ID and the
  // program's ID differ).
  uint8_t RunReplyError = 0;
  uint16_t StepCount = 0, BlockIndex = 0, BlockCount = 0;
  bool SimRun = false;
  bool SlaveMode = false;
  bool ConnectedCopy = false;
  bool PLCDiffers = false;
  // An online change of the program or of the I/O configuration that the
  // controller did not take (or whose answer never came): the project's
  // check words no longer describe what the controller holds. Until the link
  // closes or a whole transfer ends, neither the syntax check nor a RUN
  // writes the project's check words over the controller's own, and no later
  // change of either is sent (its addresses and sums are the project's).
  bool ChangeNotTaken = false;
  bool TickGuard = false;
  bool MonitorWrapped = false;
  bool StatusPollDue = false;
  bool StatusValid = false;
  bool VerifyDue = false, VerifyRunning = false;
  bool SysBackupOK = false;
  bool ProbeMode = false, ProbeNoise = false, ProbeAnswered = false;
  bool ProbeKeepsResult = false;
  bool PackNoteShown = false;
  // Parts of the controller's data not yet saved to its flash: all, 1-4.
  bool FlashPending[5] = {false, false, false, false, false};
  // The project changed since the controller's flash was last written.
  bool FlashOutOfDate = false;
  // A download went to a controller with a MEMORY_PACK that has not been burnt
  // since; a burn, the link's closing and a new project clear it.
  bool PackBurnPending = false;
  TPLCStatusInf StatusInf;
  bool MonitorPaused = false;
  bool ClientOpened = false;
  AnsiString ModemLine;
  uint16_t DialBackRegs[6] = {0, 0, 0, 0, 0, 0};
  AnsiString DialBackNumber;
  uint8_t PLCStationReply = 0;
  uint16_t SimCounters[2] = {0, 0};

  // The framed request, the reply being rebuilt, a work area for long bodies.
  FrameBuffer SendBuf = {}, RecvBuf = {}, BuildBuf = {};
  int32_t SendLen = 0, RecvLen = 0, BuildLen = 0;
  // Copies for resending and for the trace.
  FrameBuffer LastSent = {}, LastReply = {}, PrevSent = {}, PrevReply = {}, TracePending = {};
  int32_t LastSentLen = 0, LastReplyLen = 0, PrevSentLen = 0, PrevReplyLen = 0, TracePendingLen = 0;
  uint32_t LastSentTick = 0, PrevSentTick = 0, LastReplyTick = 0, PrevReplyTick = 0;
  int32_t RepeatCount = 0;

  bool AwaitingReply = false;
  bool SlaveReplyPending = false;
  // Slave answers waiting for the next boundary between scans, each with the
  // transport's token of its requester; at most kMaxSlaveReplies.
  struct SlaveReplyFrame {
    std::vector<uint8_t> frame;
    uint64_t target = 0;
  };
  static constexpr size_t kMaxSlaveReplies = 32;
  std::vector<SlaveReplyFrame> SlaveReplies;
  // Answers written to their requesters since the server opened.
  int32_t SlaveFrameCount = 0;
  bool Waiting = false;
  bool IdleSeen = false;
  bool Busy = false;
  bool ModalPause = false;
  // A command waits for the controller: a request's reply (Busy) or, before a
  // chain begins, the replies still owed to earlier requests (Waiting alone).
  // Events run meanwhile; what would end the command's window or project waits.
  bool InWait() const { return Busy || Waiting; }
  int32_t TickCount = 0;
  int32_t SentTotal = 0, RecvTotal = 0, SentSinceTick = 0, RecvSinceTick = 0;

  // The link trace: write position, sequence number of the frame last sent
  // (1..9999), the last traced sequence number and the state between a send
  // record and its reply record.
  int32_t TracePos = kTraceFirstRecordPos;
  int32_t SeqNo = 0;
  int32_t LastTracedSeq = 0;
  bool TraceErrPending = false, TraceRecvDue = false;
  std::vector<uint8_t> TraceRing = std::vector<uint8_t>(kLinkTraceBytes);
};
