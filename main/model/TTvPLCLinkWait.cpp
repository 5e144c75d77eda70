// Waiting for replies: a command that needs its reply waits in a nested
// message pump timed by the link clock; the clock tick resends unanswered
// requests, asks the user when they stay unanswered, and polls an idle link.
#include <algorithm>
#include <cstring>
#include <utility>

#include "model/SysBackupAreas.h"
#include "model/TTvPLC.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBox.h"

namespace {

constexpr int kLinkErrorCaption = 4302;
constexpr int kRetryAfterTicks = 4303;  // "联机发生错误,是否继续尝试联机?"
constexpr int kRetryAfterWait = 4304;   // "联机发生错误*,是否继续尝试联机?"
constexpr int kBlockPendingOffline = 1225;
constexpr int kEditCaption = 4249;
constexpr int kFirstClearAllCommand = 0x16, kClearAllExCommand = 0x1F;
constexpr uint16_t kNewCpuFamily = 1024;
constexpr uint8_t kSysStatusJob = 32;  // a transfer's status step of the newer CPUs

// The jobs of a program transfer's steps.
bool IsTransferJob(uint8_t job) { return (job >= 1 && job < pjMonitor) || job == kSysStatusJob; }
// A waiting command looks at the clock at least this often.
constexpr uint32_t kPumpSlice = 50;

}  // namespace

RequestResult TTvPLC::SendAndWait(const AnsiString& body, bool hourglass, bool noWait) {
  return SendAndWait(body.data(), int(body.size()), hourglass, noWait);
}

bool TTvPLC::RefusedAsBusy() {
  if (!InWait()) return false;
  host_.linkForms->Beep();
  return true;
}

RequestResult TTvPLC::SendAndWait(const char* body, int length, bool hourglass, bool noWait) {
  const auto lost = [this](RequestResult result) {
    ++LostRequests;
    return result;
  };
  if (RefusedAsBusy()) return lost(RequestResult::NotSent());
  // What the last request's reply said is this request's from here on.
  replyAccepted_ = replyRefused_ = false;
  refusedDigit_ = 0;
  const int command =
      length >= 2 ? link_frame::HexByteAt(reinterpret_cast<const uint8_t*>(body), size_t(length), 0) : -1;
  if (simulating_ && command >= 0 && command < 0x40) {
    if (length < 0 || size_t(length) > link_frame::kMaxBody) return lost(RequestResult::NotSent());
    std::memcpy(BuildBuf + 3, body, size_t(length));
    return SimuReply(BuildBuf, length + 6) ? RequestResult::Taken() : RequestResult::NotSent();
  }
  if (SlaveMode)
    return SendFrame(pjPlain, body, length) ? RequestResult::Taken() : lost(RequestResult::NotSent());
  if (simulating_) return RequestResult::Taken();
  // Its steps take every reply: a request beside them would take theirs.
  if (CutsIntoTransfer()) return lost(RequestResult::NotSent());

  Busy = true;
  if (hourglass) host_.busy->SetBusy(true);
  IdleSeen = false;
  Waiting = true;
  const uint32_t started = host_.clock->Now();
  WaitBase base{started, pausesEnded_, ModalPause, boxesStanding_};
  // A request of the clock or of a step finishes first: given up, it takes
  // this one, which never went out, with it.
  while (!IdleSeen && AwaitingReply) {
    host_.wait->Pump(kPumpSlice);
    if (!WaitTimeOut(base, hourglass)) return lost(RequestResult::NotSent());
  }
  // Taken as this request's job replaces the link's, not on entry: a chain
  // found then may have ended while this request waited its turn, and its job
  // put back would hold the link with nothing to drive it. A step that waits
  // for a reply of its own restores its job afterwards.
  const bool chain = ChainHoldsLink();
  // The request's job holds only while its reply is awaited: however the wait
  // ends, a link left with nothing awaited has the job it had before, so an
  // idle link is back to monitoring at once, not only at the next poll. A
  // transfer that ended left its last step's job: the link is back to
  // monitoring after this request, as after the idle poll that tells the
  // progress window the end (requests of other windows may keep the clock
  // from ever polling).
  const uint8_t before = XferMode == xmIdle && IsTransferJob(Job) ? uint8_t(pjMonitor) : Job;
  struct JobBack {
    TTvPLC& link;
    uint8_t job;
    ~JobBack() {
      if (link.Job == pjPlain && !link.AwaitingReply) link.Job = job;
    }
  } jobBack{*this, before};
  replyAccepted_ = replyRefused_ = false;
  refusedDigit_ = 0;
  // Only this request, not one it waited behind, is unanswered by design.
  unansweredByDesign_ = std::exchange(unansweredNext_, false);
  unansweredSentAt_ = host_.clock->Now();
  if (!SendFrame(pjPlain, body, length)) {
    Waiting = false;
    EndWait(hourglass);
    return lost(RequestResult::NotSent());
  }
  if (!ProbeMode) host_.linkForms->UpdateStatusImages();
  if (noWait) {
    Waiting = false;
    EndWait(hourglass);
    return RequestResult::Taken();
  }
  while (AwaitingReply) {
    host_.wait->Pump(kPumpSlice);
    if (!WaitTimeOut(base, hourglass)) return lost(RequestResult::GivenUp());
  }
  Waiting = false;
  IdleSeen = false;
  if (host_.linkForms->DebugMode())
    SetPanel(link_panel::kExchangeTime, Format("%2.3f\n", double(host_.clock->Now() - started) / 1000.0));
  host_.linkForms->UpdateStatusImages();
  EndWait(hourglass);
  // A request the link gave up on, or the controller refused, is no success.
  // A request unanswered by design that met only silence is taken, or
  // given up quietly (nothing told) when its silence says no.
  const bool silenceTaken = unansweredEnded_ && unansweredTaken_;
  const RequestResult result = replyRefused_                    ? RequestResult::Refused(refusedDigit_)
                               : replyAccepted_ || silenceTaken ? RequestResult::Taken()
                               : unansweredEnded_               ? RequestResult::GivenUp()
                                                                : lost(RequestResult::GivenUp());
  // A monitoring reply that came in while this command waited moved no cycle
  // on: it starts again now, not at the next clock tick. Only on a link idle
  // after its transfer, where the clock would restart it too: a multi-step
  // job takes the reply after this one itself, and a chain's step would take
  // the monitoring reply for its own.
  if (MonitorRefs.Count() > 0 && XferMode == xmIdle && !chain) RefreshMonitoring();
  return result;
}

RequestResult TTvPLC::SendUnanswered(const AnsiString& body, uint32_t patience) {
  // Silence was what it promised: only a refusal, or a request that never
  // went out, is no success.
  return Quietly(patience, true, [&] { return SendAndWait(body, true, false); });
}

RequestResult TTvPLC::Quietly(uint32_t patience, bool silenceTaken,
                              const std::function<RequestResult()>& request) {
  // Neither the wait's time-out nor the clock asks about it, and the clock
  // sends no copy: a copy would reach a controller that has moved on.
  struct Flags {
    TTvPLC& link;
    ~Flags() {
      link.unansweredByDesign_ = link.unansweredNext_ = false;
      link.unansweredTaken_ = true;
    }
  } flags{*this};
  unansweredNext_ = true;
  unansweredTaken_ = silenceTaken;
  unansweredEnded_ = false;
  unansweredPatience_ = patience;
  return request();
}

void TTvPLC::EndLinkQuietly() {
  // No close request ("3F") and no question: the controller no longer understands the link.
  StatusValid = false;
  AwaitingReply = false;
  TickCount = 0;
  owed_.Clear();
  LinkResult = 3;
  host_.linkForms->ActionOffLine();
}

void TTvPLC::EndUnansweredWait() {
  unansweredEnded_ = true;
  AwaitingReply = false;
  TickCount = 0;
  owed_.Clear();
  const int command = link_frame::FrameCommand(SendBuf, size_t(SendLen));
  if (cpuType_ < kNewCpuFamily || (command != kFirstClearAllCommand && command != kClearAllExCommand)) return;
  // The controller doesn't answer a clear-all: the link ends without closing.
  Medium = lmNone;
  StatusValid = Busy = Waiting = IdleSeen = ModalPause = false;
  SendLen = 0;
  LinkResult = -1;
}

bool TTvPLC::ChainHoldsLink() const {
  return sys_backup::IsDataStage(Job) || Job == pjRegFileRead || Job == pjRegFileWrite;
}

bool TTvPLC::TransferHoldsLink() const {
  if (ChainHoldsLink()) return true;
  const bool transfer = XferMode == xmReadProject || XferMode == xmReadOnline || XferMode == xmDownload ||
                        XferMode == xmRestore;
  // A transfer that failed or was given up holds nothing: its command ends it.
  return transfer && LinkResult == 0 && IsTransferJob(Job);
}

void TTvPLC::IdleAfterChain() {
  // The user's 取消 or a refusal stopped the chain; the link itself goes on.
  if (Medium != lmNone) LinkResult = 0;
  // A block still out when the chain stopped is not sent again (a restore's
  // block would be written after the 取消, and a silence asked about): its
  // reply, should it come, is an earlier request's.
  if (AwaitingReply) {
    AwaitingReply = false;
    TickCount = 0;
    FenceOwedReplies();
  }
}

bool TTvPLC::AwaitOutstandingReply() {
  if (Medium == lmNone) return false;
  chainStarting_ = true;
  if (!ReplyStillDue(host_.clock->Now())) {
    owed_.Fence(host_.clock->Now(), OwedLifetime());
    return true;
  }
  // Waiting keeps the replies from their steps: no next monitoring request
  // follows. A copy resent now would owe one reply more.
  Waiting = true;
  IdleSeen = false;
  holdResends_ = true;
  // The link's own rule may give the request up meanwhile (4303 No).
  const int32_t result = LinkResult;
  uint32_t ticks = clockTicks_, tickedAt = host_.clock->Now();
  while (Medium != lmNone && LinkResult == result) {
    const uint32_t now = host_.clock->Now();
    if (clockTicks_ != ticks) {
      ticks = clockTicks_;
      tickedAt = now;
    }
    // A clock that stopped counts no retries: two periods without a tick end the wait.
    if (now - tickedAt > 2 * ClockPeriod() || !ReplyStillDue(now)) break;
    host_.wait->Pump(kPumpSlice);
  }
  holdResends_ = false;
  Waiting = false;
  IdleSeen = false;
  // What is still owed belongs to the requests before the chain.
  owed_.Fence(host_.clock->Now(), OwedLifetime());
  return Medium != lmNone && LinkResult == result;
}

void TTvPLC::FenceOwedReplies() { owed_.Fence(host_.clock->Now(), OwedLifetime()); }

bool TTvPLC::SendAfterOwedReplies(uint8_t job, const AnsiString& body) {
  // The chain's first request goes at once: the wait before it took what the
  // requests before the chain still owe as theirs.
  if (std::exchange(chainStarting_, false)) return SendBody(job, body);
  FenceOwedReplies();
  if (!BuildFrame(job, body.data(), int(body.size()))) return false;
  requestHeldBack_ = true;
  return SendHeldBackRequest(host_.clock->Now());
}

bool TTvPLC::SendHeldBackRequest(uint32_t now) {
  if (!requestHeldBack_ || !ChainHoldsLink()) return false;
  // The user's 取消 (or a refusal) stopped the chain while its next request
  // waited for what earlier copies still owed: it is not sent (a restore's
  // block would be written after the 取消).
  if (LinkResult != 0) {
    requestHeldBack_ = false;
    return false;
  }
  if (owed_.Count(now, OwedLifetime()) > 0) {
    if (now - LastReplyTick <= ClockPeriod()) return true;
    // What is still owed after a quiet period never comes.
    owed_.Clear();
  }
  return SendPacket();
}

bool TTvPLC::ReplyStillDue(uint32_t now) {
  if (AwaitingReply) return true;
  return owed_.Count(now, OwedLifetime()) > 0 && now - LastReplyTick <= ClockPeriod();
}

uint32_t TTvPLC::ClockPeriod() const {
  const uint32_t interval = host_.timers->Interval(LinkTimer::Clock);
  return interval > 0 ? interval : uint32_t(std::max(TimeOut, 1)) * 1000u;
}

uint32_t TTvPLC::OwedLifetime() const { return uint32_t(std::max(Retry, 1) + 2) * ClockPeriod(); }

RequestResult TTvPLC::SendAndWaitStandalone(const char* body, int length, bool hourglass, bool noWait) {
  const uint8_t mode = XferMode, job = Job;
  XferMode = xmStandalone;
  const RequestResult answered = SendAndWait(body, length, hourglass, noWait);
  XferMode = mode;
  Job = job;
  return answered;
}

bool TTvPLC::SendProbe(bool clearReceive, const char* body, int length, bool hourglass, bool noWait) {
  if (clearReceive) {
    std::memset(RecvBuf, 0, sizeof RecvBuf);
    RecvLen = 0;
    recvComplete_ = false;
  }
  ProbeMode = true;
  ProbeNoise = ProbeAnswered = false;
  // The probe's answer is ProbeAnswered, whatever the wait made of it.
  const bool sent = SendAndWait(body, length, hourglass, noWait).Outcome() != RequestOutcome::NotSent;
  ProbeMode = false;
  return sent && ProbeAnswered;
}

void TTvPLC::EndWait(bool hourglass) {
  if (hourglass) host_.busy->SetBusy(false);
  Busy = false;
}

bool TTvPLC::WaitTimeOut(WaitBase& base, bool hourglass) {
  const uint32_t now = host_.clock->Now();
  // A box of the link stands, or stood since the last look: its time is not
  // waiting. A box that stood before the wait began is no pause of it.
  if (PausedFor(base.underBox, base.boxes) || base.pauses != pausesEnded_) {
    base.since = now;
    base.pauses = pausesEnded_;
  }
  if (unansweredByDesign_) {
    // Its patience runs while it is awaited and no box of the link stands: a
    // refusal that came in time is its answer, however long the user read the
    // refusal's box, and the link it came over stays.
    if (AwaitingReply && now - std::max(unansweredSentAt_, base.since) > unansweredPatience_)
      EndUnansweredWait();
    return true;
  }
  // A reply that came while a box stood is no time-out.
  if (!AwaitingReply || now - base.since <= uint32_t(Retry) * uint32_t(TimeOut) * 1000u) return true;
  TraceSend(true, true);
  TraceRecv(true, true);
  if (Medium == lmNone) {
    Waiting = false;
    LinkResult = -1;
    TickCount = 0;
    host_.linkForms->ActionOffLine();
    EndWait(hourglass);
    return false;
  }
  host_.timers->SetEnabled(LinkTimer::Clock, false);
  if (host_.linkForms->BlockOperationRunning()) {
    StatusValid = Waiting = AwaitingReply = false;
    LinkResult = -1;
    TickCount = 0;
    EndWait(hourglass);
    host_.linkForms->ActionOffLine();
    host_.notices->ShowBox(LoadStr(kBlockPendingOffline), kEditCaption, MB_OK | MB_ICONINFORMATION);
    return false;
  }
  if (host_.notices->ShowBox(LoadStr(kRetryAfterWait), kLinkErrorCaption, MB_YESNO | MB_ICONQUESTION) ==
      IDYES) {
    host_.timers->SetEnabled(LinkTimer::Clock, true);
    const int32_t sent = SentTotal;
    RestartTransport();
    TickCount = 0;
    base.since = host_.clock->Now();
    base.pauses = pausesEnded_;
    // The clock goes on while the transport restarts: its own retry may have
    // sent the request again already, and its reply come in. One copy on the
    // new transport is enough: a program change the controller got twice
    // would be made twice, and the second reply would meet the next request.
    if (AwaitingReply && SentTotal == sent) {
      AwaitingReply = false;
      SendPacket();
    }
    return true;
  }
  StatusValid = Waiting = AwaitingReply = false;
  LinkResult = 3;
  TickCount = 0;
  EndWait(hourglass);
  host_.linkForms->ActionOffLine();
  return false;
}

void TTvPLC::OnClockTick() {
  ++clockTicks_;
  SentSinceTick = RecvSinceTick = 0;
  SetPanel(link_panel::kTick, "");
  StatusPollDue = true;
  // A served link only answers; it has nothing to resend or poll.
  if (TickGuard || SlaveMode) return;
  TickGuard = true;
  if (AwaitingReply) {
    TickAwaited();
  } else if (Waiting) {
    IdleSeen = true;
  } else if (requestHeldBack_ && ChainHoldsLink()) {
    SendHeldBackRequest(host_.clock->Now());
  } else if (XferMode == xmIdle && !ChainHoldsLink()) {
    // A chain whose reply was refused waits for the main form to end it: a
    // poll in its place would pass it off as finished.
    SendFrame(pjMonitor, "02", 2);
  }
  TickGuard = false;
}

void TTvPLC::TickAwaited() {
  if (PausedFor(sentUnderBox_, sentBoxes_)) {
    TickCount = 0;
  } else {
    ++TickCount;
    SetPanel(link_panel::kTick, Format("%02X", TickCount));
    if (!ProbeMode && !VerifyRunning) VerifyDue = true;
  }
  if (ProbeMode) {
    if (TickCount > ProbeRetry) {
      AwaitingReply = Busy = Waiting = IdleSeen = ModalPause = false;
      SendLen = 0;
      if (!ProbeKeepsResult) LinkResult = -1;
      TickCount = 0;
    } else {
      SendPacket();
    }
    return;
  }
  // A request unanswered by design is neither asked about nor sent again.
  if (unansweredByDesign_) {
    if (TickCount >= 2) EndUnansweredWait();
    return;
  }
  if (TickCount > Retry) {
    TraceSend(true, true);
    TraceRecv(true, true);
    if (LinkResult != 0) {
      AwaitingReply = false;
      TickCount = 0;
      return;
    }
    MonitorPaused = true;
    if (host_.notices->ShowBox(LoadStr(kRetryAfterTicks), kLinkErrorCaption, MB_YESNO | MB_ICONQUESTION) ==
        IDYES) {
      RestartTransport();
      TickCount = 0;
      // Reopening waits with events running: a 取消 given meanwhile ends
      // the request, as one given before the question does.
      if (LinkResult != 0)
        AwaitingReply = false;
      else
        SendPacket();
      ClearLinkCounters();
    } else {
      StatusValid = false;
      LinkResult = 3;
      AwaitingReply = false;
      TickCount = 0;
      host_.linkForms->ActionOffLine();
    }
    MonitorPaused = false;
    // A wait behind this request starts its time-out again.
    ++pausesEnded_;
    return;
  }
  // A chain's wait for the replies still owed sends no copy more, nor does
  // a chain the user gave up (取消) before its command ended it.
  if (TickCount < 2 || holdResends_ || (ChainHoldsLink() && LinkResult != 0)) return;
  const int command = link_frame::FrameCommand(SendBuf, size_t(SendLen));
  if (cpuType_ >= kNewCpuFamily && (command == kFirstClearAllCommand || command == kClearAllExCommand)) {
    // The controller doesn't answer a clear-all: the link ends without closing.
    EndUnansweredWait();
    unansweredEnded_ = false;
    return;
  }
  if (Medium != lmTCPClient || TickCount % 3 == 2) SendPacket();
  host_.linkForms->UpdateStatusImages();
}
