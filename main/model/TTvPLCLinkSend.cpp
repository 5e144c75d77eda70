// The link side's way out: framing a request, sending it over the open
// medium, keeping the copies that resending needs, and re-establishing a
// transport before a resend.
#include <cstring>

#include "model/LinkTraceListing.h"
#include "model/TTvPLC.h"
#include "tvutil/EventLog.h"

namespace {

constexpr int kSequenceLimit = 9999;
constexpr int kFirstCommandOfPublicSet = 0x40;
constexpr uint32_t kSerialRestartPause = 10;
constexpr uint32_t kClientDropPause = 200;
constexpr uint32_t kSocketRestartPause = 1000;

}  // namespace

bool TTvPLC::BuildFrame(uint8_t job, const char* body, int length) {
  if (length < 0) return false;
  // Job, SendLen and TickCount change only after the frame has been written, so a body that gives
  // no frame leaves the current job in place.
  const size_t n =
      link_frame::WriteFrame(StationNo, reinterpret_cast<const uint8_t*>(body), size_t(length), SendBuf);
  if (n == 0) return false;
  SendLen = int32_t(n);
  TickCount = 0;
  Job = job;
  return true;
}

bool TTvPLC::SendFrame(uint8_t job, const char* body, int length) {
  if (length == 2 && std::memcmp(body, "02", 2) == 0) statusAskedAt_ = host_.clock->Now();
  return BuildFrame(job, body, length) && SendPacket();
}

// Sends whatever SendBuf holds, so calling it again is how a request is resent. Without a medium
// only the simulator can answer, and only commands 0x00 to 0x3F; anything else fails.
bool TTvPLC::SendPacket() {
  if (Medium == lmNone) {
    const int command = link_frame::FrameCommand(SendBuf, size_t(SendLen));
    if (simulating_ && command >= 0 && command < kFirstCommandOfPublicSet) return SimuReply(SendBuf, SendLen);
    return false;
  }
  if (SendLen <= 0) return false;
  requestHeldBack_ = false;
  if (!simulating_) {
    // The first tick comes a whole period after the send.
    host_.timers->SetEnabled(LinkTimer::Clock, false);
    host_.timers->SetEnabled(LinkTimer::Clock, true);
  }
  AwaitingReply = true;
  // A box of the link that stands now is beneath this request's wait.
  sentUnderBox_ = ModalPause;
  sentBoxes_ = boxesStanding_;
  Log.AddDumpMem("SendPacket", SendBuf, uint16_t(SendLen), kLinkLogCategory);
  const uint32_t now = host_.clock->Now();
  TraceFrame("Send", now, SendBuf, SendLen);

  // The comparison must come before LastSent is overwritten, and PrevSent must take the old
  // LastSent first. Sending A, B, B gives RepeatCount 0, 0, 1 and leaves B in both copies.
  const bool same = SendLen == LastSentLen && std::memcmp(SendBuf, LastSent, size_t(SendLen)) == 0;
  RepeatCount = same ? RepeatCount + 1 : 0;
  std::memcpy(PrevSent, LastSent, sizeof PrevSent);
  PrevSentLen = LastSentLen;
  PrevSentTick = LastSentTick;
  std::memcpy(LastSent, SendBuf, size_t(SendLen));
  LastSentLen = SendLen;
  LastSentTick = now;

  // The number runs from 1 to 9999 and then starts at 1 again, the same wrap NextSeq uses in the
  // trace. It moves on before TraceSend, which compares it with the last traced number to
  // recognise the exchange after a failure.
  if (++SeqNo < 1 || SeqNo > kSequenceLimit) SeqNo = 1;
  TraceSend(false, false);
  RecvLen = 0;
  recvComplete_ = false;

  const auto medium = TLinkMedium(Medium);
  if (medium == lmTCPServer || (medium == lmSerial && SlaveMode)) {
    // The answer goes out with the slave reply, to the client that asked.
    if (SlaveReplies.size() < kMaxSlaveReplies)
      SlaveReplies.push_back(
          {std::vector<uint8_t>(SendBuf, SendBuf + SendLen), host_.transport->ReplyTarget(medium)});
    SlaveReplyPending = true;
  } else {
    host_.transport->Write(medium, SendBuf, size_t(SendLen));
    owed_.Sent(now, link_frame::FrameCommand(SendBuf, size_t(SendLen)));
  }
  ++SentTotal;
  ++SentSinceTick;
  return true;
}

void TTvPLC::TraceFrame(const char* head, uint32_t tick, const uint8_t* frame, int length) {
  if (!host_.linkForms->TraceLinkTicked()) return;
  host_.linkForms->AddTraceLine(Format("%s [%08ld] %d", head, long(tick), length));
  std::vector<std::string> dump;
  link_trace::AppendDump(dump, frame, length);
  for (const std::string& line : dump) host_.linkForms->AddTraceLine(line);
}

// Only reopens the medium; sending the request again is left to the caller. The pauses let events
// run, so the clock may resend or the user may cancel meanwhile: callers look at SentTotal or
// LinkResult afterwards before they send.
void TTvPLC::RestartTransport() {
  ModelTransport& t = *host_.transport;
  ModelTimers& timers = *host_.timers;
  // What the transport had on its way is gone with it.
  owed_.Clear();
  switch (Medium) {
    case lmSerial:
      SetPanel(link_panel::kRetry, "Retry");
      SetPanel(link_panel::kLink, "Close");
      t.Close(lmSerial);
      timers.Pause(kSerialRestartPause);
      t.Open(lmSerial);
      SetPanel(link_panel::kLink, "Open");
      break;
    case lmUDP:
      t.Rebind(lmUDP);
      timers.Pause(kSocketRestartPause);
      break;
    case lmTCPClient:
      if (t.Active(lmTCPClient)) {
        t.Close(lmTCPClient);
        timers.Pause(kClientDropPause);
      }
      t.Close(lmTCPClient);
      t.Open(lmTCPClient);
      timers.Pause(kSocketRestartPause);
      break;
    default:
      break;
  }
  VerifyDue = true;
}

// The short form for a bad monitoring reply: no panel texts and no VerifyDue. Serial and served
// links are left as they are and keep their owed replies, since nothing on its way was dropped.
void TTvPLC::RestartSocket() {
  ModelTransport& t = *host_.transport;
  if (Medium == lmUDP || Medium == lmTCPClient) owed_.Clear();
  if (Medium == lmUDP) {
    t.Rebind(lmUDP);
    host_.timers->Pause(kSocketRestartPause);
  } else if (Medium == lmTCPClient) {
    t.Close(lmTCPClient);
    host_.timers->Pause(kSocketRestartPause);
    t.Open(lmTCPClient);
  }
}

void TTvPLC::ClearLinkCounters() {
  SetPanel(link_panel::kTick, "");
  const struct {
    int32_t* count;
    int panel;
  } counters[] = {{&CmdErrors, link_panel::kCmdErrors},
                  {&ProtoErrors, link_panel::kProtoErrors},
                  {&MonitorErrors, link_panel::kMonitorErrors}};
  for (const auto& c : counters) {
    // A counter at 0 is skipped, so its panel is not written needlessly.
    if (*c.count == 0) continue;
    *c.count = 0;
    SetPanel(c.panel, "");
  }
}
