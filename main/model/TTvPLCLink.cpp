// The link side of the central PLC object: its state, and opening and closing
// the transports.
#include <algorithm>

#include "model/ImageLayout.h"
#include "model/TTvPLC.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBox.h"

namespace {

constexpr int kLinkCaption = 1023;  // "联机至PLC"
constexpr int kUnknownModemLine = 1114;
constexpr int kModemDialFailed = 1115;
constexpr int kLinkFailed = 4101;  // "联机发生错误或取消联机动作!"
constexpr int kLinkFailedCaption = 4302;
constexpr int kValuesNotTaken = 4270;  // "PLC未接受写入的数值!"
constexpr int kErrorTextBase = 5000;   // the caption "通讯指令"
// Outcomes of a link whose controller differs from the project in model or
// OS version, after the user agreed to change the project.
constexpr int32_t kModelChangeAgreed = 1, kOSChangeAgreed = 2;
constexpr uint16_t kNewCpuFamily = 1024;
constexpr uint32_t kCloseRequestPause = 100;

}  // namespace

void TTvPLC::ResetLinkState(int32_t state) {
  LinkResult = state;
  if (state == -1) {
    Medium = lmNone;
    owed_.Clear();
    StatusValid = false;
    ProbeMode = false;
    ProbeKeepsResult = false;
    MonitorPaused = false;
    ClientOpened = false;
  } else if (state == 100) {
    TickGuard = false;
  } else {
    return;
  }
  AwaitingReply = false;
  Busy = false;
  SendLen = 0;
  Waiting = false;
  IdleSeen = false;
  ModalPause = false;
  TickCount = 0;
}

void TTvPLC::ReleaseWaits() {
  Busy = Waiting = IdleSeen = ModalPause = TickGuard = false;
  if (AwaitingReply) return;
  SendLen = 0;
  TickCount = 0;
}

void TTvPLC::SetConnected(bool connected) {
  connected_ = connected;
  ConnectedCopy = connected;
}

void TTvPLC::SetCPUType(uint16_t cpuType) { cpuType_ = cpuType; }

bool TTvPLC::IsExtCodeArea() const {
  const uint8_t mark = ProjectMem->Image[image_layout::old::kCodeSizeMark];
  return mark == 'T' || mark == 'V';
}

bool TTvPLC::IsRun() const {
  if (simulating_) return SimRun;
  return (StatusBytes[0] & 0x01) != 0 && connected_;
}

void TTvPLC::ResetForProject() {
  Medium = lmNone;
  PackBurnPending = false;
  std::fill(std::begin(StatusBytes), std::end(StatusBytes), 0);
  CmdErrors = MonitorErrors = ProtoErrors = 0;
  SentTotal = RecvTotal = SentSinceTick = RecvSinceTick = 0;
}

int TTvPLC::LinkBox(const AnsiString& text, int captionId, int flags) {
  BeginModalPause();
  const int answer = host_.notices->ShowBox(text, captionId, flags);
  EndModalPause();
  return answer;
}

AnsiString TTvPLC::ReplyFrame() const {
  return AnsiString(reinterpret_cast<const char*>(LastReply), size_t(LastReplyLen));
}

void TTvPLC::ForgetTransfer() {
  // A transfer that ended with the link before holds nothing of a new one.
  XferMode = xmNone;
  Job = pjNone;
}

bool TTvPLC::OpenMedium(TLinkMedium medium) {
  if (Medium != lmNone) return false;
  ForgetTransfer();
  // A "Close" left by an earlier serial link says nothing of this one.
  SetPanel(link_panel::kLink, "");
  if (medium == lmTCPClient) {
    // The client connects in the background; the medium counts from now.
    Medium = lmTCPClient;
    ClientOpened = true;
    host_.transport->Open(medium);
    return true;
  }
  if (!host_.transport->Open(medium)) return false;
  Medium = medium;
  if (medium == lmSerial) SetPanel(link_panel::kLink, "Open");
  return true;
}

bool TTvPLC::OpenSerial() { return OpenMedium(lmSerial); }

bool TTvPLC::OpenUDP() { return OpenMedium(lmUDP); }

bool TTvPLC::OpenTCPClient() { return OpenMedium(lmTCPClient); }

bool TTvPLC::OpenTCPServer() { return OpenMedium(lmTCPServer); }

bool TTvPLC::OpenModem(const AnsiString& line) {
  if (Medium != lmNone) return false;
  const int refusal = !host_.transport->HasModemLine(line)    ? kUnknownModemLine
                      : !host_.transport->OpenModemLine(line) ? kModemDialFailed
                                                              : 0;
  if (refusal != 0) {
    LinkBox(LoadStr(refusal), kLinkCaption, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  ForgetTransfer();
  ModemLine = line;
  Medium = lmModem;
  SetPanel(link_panel::kLink, "");
  return true;
}

bool TTvPLC::StartSimulator() {
  simulating_ = true;
  SetConnected(true);
  SetCPUType(ProjectMem->OSVersion);
  SimRun = false;
  SimCounters[0] = SimCounters[1] = 0;
  RunEditPending = false;
  host_.timers->SetEnabled(LinkTimer::ClockSimu, true);
  return true;
}

bool TTvPLC::CloseLink() {
  if (Medium == lmNone) return false;
  if (!SlaveMode) {
    if (cpuType_ >= kNewCpuFamily && StatusValid) {
      host_.timers->Pause(kCloseRequestPause);
      // The link closes whatever the controller makes of the announcement.
      (void)SendAndWait("3F", 2, false, false);
    }
    SetConnected(false);
    UndoArmed = false;
    // A RUN-mode edit block still open stays the program's.
    if (IsRunEditOpen()) host_.runGuard->KeepRunEditBlock();
    RunEditEntered = RunEditPending = RunEditAddAbove = RunEditAddBelow = false;
    RunEditWriting = RunEditAbandoning = false;
    // The MEMORY_PACK note and burn belong to this controller; what its Flash
    // copy still lacks stays marked until it is saved there.
    PackNoteShown = false;
    PackBurnPending = false;
    ChangeNotTaken = false;
    verifyRefusalTold_ = false;
    MonitorPaused = false;
    MonitorReplyLen = 0;
    CmdErrors = MonitorErrors = ProtoErrors = 0;
    LastTracedSeq = 0;
    TraceErrPending = TraceRecvDue = false;
    // What was typed for this controller's password is asked again on the
    // next link; the units the project locks stay as the user left them.
    PasswordPending = PasswordAccepted = UnlockedByPassword = false;
  }
  const auto medium = TLinkMedium(Medium);
  if (medium != lmUDP) host_.transport->Close(medium);
  if (medium == lmSerial) SetPanel(link_panel::kLink, "Close");
  std::fill(std::begin(StatusBytes), std::end(StatusBytes), 0);
  Medium = lmNone;
  owed_.Clear();
  return true;
}

void TTvPLC::ReportLinkOutcome() {
  const TransferRefusal refusal = transferRefusal_;
  transferRefusal_ = TransferRefusal::None;
  if (LinkResult < 0) {
    if (refusal == TransferRefusal::WriteRefused)
      LinkBox(LoadStr(kValuesNotTaken), kErrorTextBase, MB_OK | MB_ICONEXCLAMATION);
    else if (refusal != TransferRefusal::Told)
      LinkBox(LoadStr(kLinkFailed), kLinkFailedCaption, MB_OK | MB_ICONEXCLAMATION);
  } else if (LinkResult == kModelChangeAgreed || LinkResult == kOSChangeAgreed) {
    // The user said Yes to changing the project: the command where it changes.
    host_.linkForms->ProjectInformation();
  }
}

bool TTvPLC::GoOffline() {
  const bool simulated = simulating_;
  // The simulated controller keeps its registers, forced values and breakpoints over
  // the end of a simulation as over its STOP: the next simulation starts from them.
  if (simulated) SimuSaveImage();
  simulating_ = false;
  SetConnected(false);
  // A RUN-mode edit block still open stays the program's.
  if (simulated && IsRunEditOpen()) host_.runGuard->KeepRunEditBlock();
  if (simulated) RunEditEntered = RunEditPending = RunEditAddAbove = RunEditAddBelow = false;
  SimRun = false;
  SetPanel(link_panel::kLinkState, "");
  SetPanel(link_panel::kLink, "");
  if (SlaveMode) {
    CloseLink();
    host_.linkForms->SetLinkState(kLinkStateOffline);
    SlaveMode = false;
    SlaveReplyPending = false;
    SlaveReplies.clear();
  }
  if (simulated) {
    // The simulated values went with the simulator: no page or editor may go on showing them as live.
    ClearElementStatus();
    host_.linkForms->MonitorRoundDone();
  }
  return true;
}
