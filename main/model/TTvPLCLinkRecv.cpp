// The link side's way in: every transport hands its received chunks to
// RecvData, which rebuilds the frame, checks it, answers bad frames and wrong
// echoes, and keeps the reply.
#include <cstring>

#include "model/SlaveAnswer.h"
#include "model/TTvPLC.h"
#include "tvutil/EventLog.h"

namespace {

constexpr uint32_t kProtocolErrorPause = 100;

}  // namespace

bool TTvPLC::CheckFrame(const uint8_t* frame, int length) const {
  return length > 0 && link_frame::CheckReply(frame, size_t(length));
}

int TTvPLC::SlaveAnswer(const uint8_t* frame, int length) {
  uint8_t* image = SimImage();
  if (image == nullptr || length <= 0) return srUnsupported;
  std::string body;
  const TSlaveResult result = AnswerPublicRequest(frame, size_t(length), image, body);
  if (result != srAnswered) return result;
  SetPanel(link_panel::kSlaveCommand, "Cmd:" + body.substr(0, 2));
  // An answer of ours is sent, never awaited: it has nothing to say back.
  (void)SendAndWait(body.data(), int(body.size()), false, true);
  return srAnswered;
}

int TTvPLC::RecvData(const uint8_t* bytes, int count) {
  if (Medium == lmNone) return 1;
  if (count <= 0) {
    Log.AddString("RecvData DataCnt = 0", kLinkLogCategory);
    return 0;
  }
  if (count > int(link_frame::kMaxFrame)) {
    Log.AddString("RecvData DataCnt > 2048", kLinkLogCategory);
    host_.notices->ShowMessage("RecvData DataCnt is too over!");
    return 0;
  }
  if (ProbeMode && (bytes[0] != link_frame::kSTX || ProbeAnswered)) ProbeNoise = true;
  if (PLCDiffers) {
    RecvLen = 0;
    StatusValid = false;
    LinkResult = 3;
    AwaitingReply = false;
    CloseLink();
    return 0;
  }
  Log.AddDumpMem("RecvData", bytes, uint16_t(count), kLinkLogCategory);

  // A frame handed on earlier is no frame in progress; it and its length
  // stay for its step until another frame begins.
  size_t pending = recvComplete_ ? 0 : size_t(RecvLen);
  const link_frame::AssembleResult a = link_frame::AssembleChunk(RecvBuf, pending, bytes, size_t(count));
  if (ProbeMode && a.noise) ProbeNoise = true;
  if (a.overflowed) DropOverflow();
  if (a.kind == link_frame::AssembleResult::Dropped && !a.overflowed && recvComplete_) return 1;
  RecvLen = int32_t(pending);
  recvComplete_ = a.kind == link_frame::AssembleResult::Complete;
  if (!recvComplete_) return 1;

  if (SlaveMode) {
    const int outcome = SlaveAnswer(RecvBuf, RecvLen);
    SetPanel(link_panel::kSlave, SlaveResultText(TSlaveResult(outcome)));
    return 1;
  }

  const uint32_t now = host_.clock->Now();
  // The reply to a copy sent before a chain began, or before a 取消, is that
  // request's when it echoes its command: the request out now still waits
  // for its own. One that echoes the request out now is its own.
  const int outNow =
      AwaitingReply && !requestHeldBack_ ? link_frame::FrameCommand(SendBuf, size_t(SendLen)) : -1;
  if (owed_.Received(now, OwedLifetime(), link_frame::FrameCommand(RecvBuf, size_t(RecvLen)), outNow)) {
    host_.linkForms->AddTraceLine("Reply of an earlier request");
    RecvLen = 0;
    recvComplete_ = false;
    // The last reply a held-back request waited for.
    if (owed_.Count(now, OwedLifetime()) == 0) SendHeldBackRequest(now);
    return 1;
  }
  std::memcpy(PrevReply, LastReply, sizeof PrevReply);
  PrevReplyLen = LastReplyLen;
  PrevReplyTick = LastReplyTick;
  std::memcpy(LastReply, RecvBuf, size_t(RecvLen));
  LastReplyLen = RecvLen;
  LastReplyTick = now;
  TickCount = 0;
  // A frame that comes while no request waits (a 取消 or a give-up ended the
  // wait) answers a request already finished with: a bad or wrongly echoed
  // one is no reason to send the last request again.
  const bool requestOut = AwaitingReply;
  AwaitingReply = false;

  const bool valid = CheckFrame(RecvBuf, RecvLen);
  if (ProbeMode) {
    if (!valid) {
      ProbeNoise = true;
      RecvLen = 0;
      return 0;
    }
    ErrorDigit = uint8_t(link_frame::ErrorDigitOf(RecvBuf, size_t(RecvLen)));
    if (link_frame::FrameCommand(RecvBuf, size_t(RecvLen)) !=
        link_frame::FrameCommand(SendBuf, size_t(SendLen))) {
      ProbeNoise = true;
      SendPacket();
    } else {
      ProbeAnswered = true;
    }
    return 1;
  }
  if (!valid) return ReplyProtocolError(requestOut);

  ++RecvTotal;
  ++RecvSinceTick;
  Log.AddDumpMem("RecvPacket", RecvBuf, uint16_t(RecvLen), kLinkLogCategory);
  TraceFrame("RecvQ", now, RecvBuf, RecvLen);
  ErrorDigit = uint8_t(link_frame::ErrorDigitOf(RecvBuf, size_t(RecvLen)));
  const int echoed = link_frame::FrameCommand(RecvBuf, size_t(RecvLen));
  const int sent = link_frame::FrameCommand(SendBuf, size_t(SendLen));
  TraceRecv(false, false);
  if (echoed != sent) return ReplyWrongEcho(echoed, sent, requestOut);
  return HandleReply();
}

int TTvPLC::ReplyProtocolError(bool resend) {
  RecvLen = 0;
  recvComplete_ = false;
  Log.AddString("Error Protocol", kLinkLogCategory);
  host_.timers->Pause(kProtocolErrorPause);
  ++TickCount;
  SetPanel(link_panel::kTick, Format("%02X?", TickCount));
  ++ProtoErrors;
  SetPanel(link_panel::kProtoErrors, Format("P?%d", ProtoErrors));
  if (resend && LinkResult == 0) {
    RestartSocket();
    // A 取消 or a give-up that came while the socket reopened ends the request.
    if (LinkResult == 0) SendPacket();
  }
  return 1;
}

int TTvPLC::ReplyWrongEcho(int echoed, int sent, bool resend) {
  TraceSend(true, false);
  TraceRecv(true, false);
  host_.linkForms->AddTraceLine(Format("Command Error %02X != %02X", echoed, sent));
  ++TickCount;
  SetPanel(link_panel::kTick, Format("%02Xc", TickCount));
  ++CmdErrors;
  SetPanel(link_panel::kCmdErrors, Format("C%d", CmdErrors));
  // A 取消 or a give-up came: the request is not sent again either.
  if (!resend || LinkResult != 0) return 1;
  RestartSocket();
  // Reopening waits with events running: a 取消 may come meanwhile.
  if (LinkResult == 0) SendPacket();
  return 1;
}

void TTvPLC::DropOverflow() {
  Log.AddString("Error Protocol", kLinkLogCategory);
  ++ProtoErrors;
  SetPanel(link_panel::kProtoErrors, Format("P?%d", ProtoErrors));
}
