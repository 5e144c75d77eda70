// What a checked reply does before its job's step takes it: the controller's
// error digit, the commands the link handles itself, the system-information
// checks of the controller against the project, and the dispatch to the step.
#include <algorithm>

#include "model/ChangedAreas.h"
#include "model/SysBackupAreas.h"
#include "model/TTvPLC.h"
#include "model/TextFormat.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBox.h"

namespace {

constexpr int kErrorTextBase = 5000;   // 5000 + digit; 5000 is also the caption "通讯指令"
constexpr int kValuesNotTaken = 4270;  // "PLC未接受写入的数值!"
constexpr int kLinkFailed = 4101;      // "联机发生错误或取消联机动作!"
constexpr int kLinkFailedCaption = 4302;
constexpr int kControllerLacksChange = 4476;  // "目前项目与联机PLC资料不一致或PLC程序密码封锁!..."
constexpr int kProjectInfoCaption = 4492;
constexpr int kBlockPendingOffline = 1225;
constexpr int kEditCaption = 4249;
constexpr int kLinkCaption = 1023;
constexpr int kWriteCaption = 4509;
constexpr int kCheckCaption = 1060;
constexpr int kSpecificModelCaption = 1045;
constexpr int kOutsideOSRange = 1047;
constexpr int kSeriesDiffer = 1071;
constexpr int kProjectNewerThanPLC = 4501;
constexpr int kPLCNewerThanProject = 4502;
constexpr int kModelDiffers = 1170;
constexpr int kOSBelowProject = 1171;
constexpr int kModelMustAgree = 1172;
constexpr int kOSMustAgree = 1173;
constexpr int kUnsupportedOS = 1175;
constexpr uint32_t kChecksumRepairInterval = 100;
constexpr uint16_t kNewCpuFamily = 1024;
constexpr uint16_t kHeaderSumWord = 128;
constexpr int kSysInfoReplyLength = 12;
// Series names of the main form's naming table for the 3.x, 4.x and 5.x families.
constexpr int kSeries3x = 1, kSeries4x = 2, kSeries5x = 4;

// What an error digit asks for.
enum class DigitAction : uint8_t { Process, Drop, Warn };
// Indexed by the low four bits of the error digit. Digits 0, 8, 12, 13 and 15 let the reply go on
// to its step, 1 refuses it without a box here, and the rest warn the user. HandleReply looks here
// only when the digit is not 0, so the first entry matters for a digit whose low four bits are 0.
constexpr DigitAction kDigitActions[16] = {
    DigitAction::Process, DigitAction::Drop,    DigitAction::Warn, DigitAction::Warn,
    DigitAction::Warn,    DigitAction::Warn,    DigitAction::Warn, DigitAction::Warn,
    DigitAction::Process, DigitAction::Warn,    DigitAction::Warn, DigitAction::Warn,
    DigitAction::Process, DigitAction::Process, DigitAction::Warn, DigitAction::Process,
};

// Each family starts at its own bound, and everything below 0x400 counts as 0x300: 0x4F0 gives
// 0x400, 0x540 gives 0x500 and 0x270 gives 0x300. The highest bound must be tested first, since
// 0x550 also passes the tests after it.
uint16_t FamilyOf(uint16_t os) {
  return os >= 0x550 ? 0x550 : os >= 0x500 ? 0x500 : os >= 0x400 ? 0x400 : 0x300;
}

}  // namespace

int TTvPLC::HandleReply() {
  // Set before the digit is looked at, so it is true for a refused reply too. SendAndWait
  // therefore has to test replyRefused_ first when it builds its result.
  replyAccepted_ = true;
  // A chain stands on a refusal only while it was the last reply.
  sysChainRefused_ = 0;
  if (ErrorDigit != 0) {
    host_.linkForms->AddTraceLine(Format("Error %X", ErrorDigit));
    const DigitAction action = kDigitActions[ErrorDigit & 0x0F];
    if (action == DigitAction::Drop) {
      replyRefused_ = true;
      refusedDigit_ = ErrorDigit;
      // The reply a send-and-wait waits for: its caller may tell the user.
      if (Busy && Job == pjPlain) ++SilentRefusals;
      NoteSysChainRefusal();
      EndRefusedTransfer(false);
      return 0;
    }
    if (action == DigitAction::Warn) return WarnErrorDigit();
  }
  switch (link_frame::FrameCommand(RecvBuf, size_t(RecvLen))) {
    case 0x02:
      TakeStatusBytes();
      break;
    case 0x15:
      // A monitoring reply of the wrong length never reaches its step. The request goes out again
      // only on odd error counts: the first and third error resend at once, the second just
      // restarts the socket, so a steady stream of bad replies doesn't resend each time. On a
      // serial link RestartSocket does nothing.
      if (Job == pjMonitor && RecvLen != MonitorReplyLen) {
        TraceSend(true, false);
        TraceRecv(true, false);
        ++MonitorErrors;
        SetPanel(link_panel::kMonitorErrors, Format("M%d", MonitorErrors));
        RestartSocket();
        if (MonitorErrors % 2 == 1) SendPacket();
        return 1;
      }
      break;
    case 0x16:
    case 0x1F:
      StatusValid = false;
      break;
    case 0x2A: {
      // A result of -1 means the checks have no objection and the reply goes on to its job's step.
      // Zero or more ends the handling here, so the step never sees the reply.
      const int result = CheckSysInfoReply();
      if (result >= 0) return result;
      break;
    }
    case 0x36: {
      const int station = link_frame::HexByteAt(RecvBuf, size_t(RecvLen), link_frame::kReplyData);
      if (station < 0 || size_t(RecvLen) < link_frame::kReplyData + 5) return ReplyProtocolError();
      PLCStationReply = uint8_t(station);
      break;
    }
    default:
      break;
  }
  return DispatchReply();
}

// Watches nest, and each call needs one TellWatched to lower the count again. The outermost keeps
// its starting counters in outerWatch_ as well; the caller gets a copy of the counters as they
// stand, to be compared when its watch ends.
TTvPLC::WriteWatch TTvPLC::WatchWrite() {
  if (refusalWatches_++ == 0) {
    outerWatch_ = {SilentRefusals, LostRequests};
    heldBackTold_ = false;
  }
  return {SilentRefusals, LostRequests};
}

// True tells the caller not to make the change. Inside a watch the box comes up for the first
// held-back change only, so a command that makes many changes doesn't show it for each one.
bool TTvPLC::HoldBackChange() {
  if (!ChangeNotTaken) return false;
  if (NotTakenWatched() || heldBackTold_) return true;
  heldBackTold_ = refusalWatches_ > 0;
  ShowBox(kControllerLacksChange, kProjectInfoCaption, MB_OK | MB_ICONEXCLAMATION);
  return true;
}

void TTvPLC::TellWatched(const WriteWatch& watch, bool read) {
  // A read refused is a read not given, for a write watched around it too:
  // a write's read-back refused does not say the write was refused.
  if (read && SilentRefusals != watch.refusals) {
    // The refusals since the watch began move over to the lost requests. With 3 refusals at the
    // start and 5 now, LostRequests grows by 2 and SilentRefusals goes back to 3, so an enclosing
    // write watch reports a failed link and not values refused.
    LostRequests += SilentRefusals - watch.refusals;
    SilentRefusals = watch.refusals;
  }
  // An inner watch ends without a box; what it counted stays in the counters for the outermost
  // one, which shows at most one box. A refused write takes precedence over a lost request.
  if (--refusalWatches_ > 0) return;
  const bool refused = SilentRefusals != watch.refusals;
  if (refused && !read)
    LinkBox(LoadStr(kValuesNotTaken), kErrorTextBase, MB_OK | MB_ICONEXCLAMATION);
  else if (refused || LostRequests != watch.lost)
    LinkBox(LoadStr(kLinkFailed), kLinkFailedCaption, MB_OK | MB_ICONEXCLAMATION);
}

bool TTvPLC::TellNotTaken(RequestResult result) {
  if (result.IsTaken()) return true;
  // Inside a watched write the watch tells it, once.
  if (refusalWatches_ > 0) {
    if (result.Lost()) ++LostRequests;
    // HandleReply may have counted the same refusal already. Counting it twice does no harm,
    // because TellWatched only asks whether the counters moved, not by how much.
    if (result.Outcome() == RequestOutcome::Refused && result.Digit() == 1) ++SilentRefusals;
    return false;
  }
  if (result.Outcome() == RequestOutcome::Refused) {
    // Only digit 1 still needs telling here: the other refusing digits had their box in
    // WarnErrorDigit when the reply came in.
    if (result.Digit() == 1) LinkBox(LoadStr(kValuesNotTaken), kErrorTextBase, MB_OK | MB_ICONEXCLAMATION);
  } else {
    LinkBox(LoadStr(kLinkFailed), kLinkFailedCaption, MB_OK | MB_ICONEXCLAMATION);
  }
  return false;
}

void TTvPLC::NoteSysChainRefusal() {
  // The chain's step never sees the refused reply: its stage stands.
  if (sys_backup::IsDataStage(Job)) sysChainRefused_ = ErrorDigit;
}

void TTvPLC::EndRefusedTransfer(bool told) {
  // A program transfer ends at a refusal, the download that begins a
  // restore too: its window closes, and the command tells the refusal.
  const bool writing = XferMode == xmDownload || XferMode == xmRestore;
  const bool transfer = XferMode == xmReadProject || XferMode == xmReadOnline || writing;
  const bool transferJob = (Job >= 1 && Job <= 9) || Job == 32;
  // A LinkResult other than 0 means the transfer already has its outcome, which a late refusal
  // must not overwrite.
  if (!transfer || !transferJob || LinkResult != 0) return;
  LinkResult = -1;
  // The reads among a download's requests: its status and system information.
  const int command = link_frame::FrameCommand(SendBuf, size_t(SendLen));
  const bool write = writing && command != 0x00 && command != 0x02 && command != 0x2A;
  transferRefusal_ = told    ? TransferRefusal::Told
                     : write ? TransferRefusal::WriteRefused
                             : TransferRefusal::None;
  RestoreTransferStart();
}

// The counterpart of TellNotTaken for requests that ask for data. A refusal with digit 1 is told
// as a failed link, because no values were written that could have been refused; the other digits
// were told by WarnErrorDigit. Within a watch the counting is left to TellNotTaken.
bool TTvPLC::TellNotAnswered(RequestResult result) {
  if (result.IsTaken()) return true;
  if (refusalWatches_ > 0) return TellNotTaken(result);
  if (result.Outcome() != RequestOutcome::Refused || result.Digit() == 1)
    LinkBox(LoadStr(kLinkFailed), kLinkFailedCaption, MB_OK | MB_ICONEXCLAMATION);
  return false;
}

int TTvPLC::WarnErrorDigit() {
  replyRefused_ = true;
  refusedDigit_ = ErrorDigit;
  host_.timers->SetEnabled(LinkTimer::CheckRunFlag, false);
  LinkBox(LoadStr(kErrorTextBase + ErrorDigit), kErrorTextBase, MB_OK | MB_ICONEXCLAMATION);
  if (host_.linkForms->BlockOperationRunning()) {
    // Clearing AwaitingReply is what lets a SendAndWait in its message pump leave its loop. The
    // flags are cleared before ActionOffLine and the notice, so nothing that runs during them
    // finds a request still open.
    StatusValid = Waiting = AwaitingReply = Busy = false;
    LinkResult = 3;
    TickCount = 0;
    host_.linkForms->ActionOffLine();
    host_.notices->ShowBox(LoadStr(kBlockPendingOffline), kEditCaption, MB_OK | MB_ICONINFORMATION);
    return 0;
  }
  SysBackupOK = false;
  NoteSysChainRefusal();
  EndRefusedTransfer(true);
  // Digit 5 is answered with a repair: from 0x400 on, the header sum is worked out again and its
  // word written to the controller, then the check timer runs at the short interval. For other
  // digits the timer stays off, as it was switched off before the box.
  if (ErrorDigit == 5) {
    if (cpuType_ >= kNewCpuFamily) {
      ProjectMem->UpdateHeaderSum();
      // The link's own repair, also in the middle of a transfer.
      const OwnRequests own(*this);
      WriteProgramWord(kHeaderSumWord);
    }
    host_.timers->SetInterval(LinkTimer::CheckRunFlag, kChecksumRepairInterval);
    host_.timers->SetEnabled(LinkTimer::CheckRunFlag, true);
  } else {
    host_.timers->SetInterval(LinkTimer::CheckRunFlag, 0);
  }
  return 1;
}

void TTvPLC::TakeStatusBytes() {
  uint8_t bytes[4] = {0, 0, 0, 0};
  for (size_t i = 0; i < 4; ++i) {
    const int b = link_frame::HexByteAt(RecvBuf, size_t(RecvLen) - 3, link_frame::kReplyData + 2 * i);
    if (b < 0) break;
    bytes[i] = uint8_t(b);
  }
  // Equal bytes end here, so the popup and the images are redrawn only on a change. Bytes missing
  // from a short reply count as 0 in the comparison.
  if (std::equal(std::begin(bytes), std::end(bytes), StatusBytes)) return;
  std::copy(std::begin(bytes), std::end(bytes), StatusBytes);
  host_.linkForms->SetRunPopup(IsRun());
  host_.linkForms->UpdateStatusImages();
}

int TTvPLC::DispatchReply() {
  const auto step = [this](uint8_t job) {
    const OwnRequests own(*this);
    return job < JobSteps.size() && JobSteps[job] ? JobSteps[job]() : 1;
  };
  // The order decides who gets the reply. Jobs 11 to 31 run their step even while a command is
  // busy or waiting. Jobs 1 to 10 and 32 run only on a free link: a waiting command gets IdleSeen
  // instead, which ends the first loop of SendAndWait and lets its own request go out.
  if (Job >= 11 && Job <= 31) step(Job);
  if (Busy) return 1;
  if (Waiting) {
    IdleSeen = true;
    return 1;
  }
  if ((Job >= 1 && Job <= 10) || Job == 32) {
    const int result = step(Job);
    if (Job == 5) return result;
  }
  if (TickCount == 0) SetPanel(link_panel::kTick, "");
  return 1;
}

int TTvPLC::CheckSysInfoReply() {
  if (RecvLen != kSysInfoReplyLength) {
    // A reply of the wrong length counts like a clock tick without an answer, so repeated ones
    // bring TickAwaited closer to asking the user whether to go on.
    ++TickCount;
    SetPanel(link_panel::kTick, Format("%02Xv", TickCount));
    SendPacket();
    return 1;
  }
  const int osByte = link_frame::HexByteAt(RecvBuf, size_t(RecvLen), 7);
  if (osByte < 0) return ReplyProtocolError();
  const uint8_t modelClass = RecvBuf[6] != '0' ? 64 : 16;
  // The two hex digits are the upper part of the version: "43" gives 0x43 * 16 = 0x430. The lowest
  // hex digit is therefore always 0, which the later comparison with RequiredOSVersion allows for.
  const uint16_t os = uint16_t(osByte * 16);
  if (Job == 2 && (os > 0x5FF || os < 0x270)) {
    LinkBox(LoadStr(kUnsupportedOS), kLinkCaption, MB_OK | MB_ICONEXCLAMATION);
    LinkResult = -1;
    return 0;
  }
  TPLCMem& project = *ProjectMem;
  const auto outsideRange = [&] {
    uint16_t low = 0, high = 0;
    if (!host_.linkForms->SpecificModelRange(low, high) || (os >= low && os <= high)) return false;
    LinkBox(LoadStr(kOutsideOSRange), kSpecificModelCaption, MB_OK | MB_ICONSTOP);
    LinkResult = -1;
    return true;
  };
  if (XferMode == xmReadProject) {
    project.ModelClass = modelClass;
    project.OSVersion = os;
    if (outsideRange()) return 0;
    if (os < kNewCpuFamily) StatusValid = false;
    SetCPUType(os);
    return -1;
  }
  if (XferMode != xmReadOnline && XferMode != xmDownload && XferMode != xmRestore) return -1;
  if (XferMode == xmReadOnline) {
    PLCMem->ModelClass = modelClass;
    PLCMem->OSVersion = os;
    RequiredOSVersion = os;
  }
  if (outsideRange()) return 0;
  if (os < kNewCpuFamily) StatusValid = false;
  SetCPUType(os);
  return CompareControllerWithProject(modelClass, os);
}

// Returns -1 when the transfer may go on. Otherwise it returns 0 and leaves the reason in
// LinkResult: -1 for refused, 1 when the user accepts a different model, 2 when the user accepts a
// controller version below the required one.
int TTvPLC::CompareControllerWithProject(uint8_t modelClass, uint16_t os) {
  TPLCMem& project = *ProjectMem;
  const uint16_t projectOS = project.OSVersion;
  AnsiString a, b;
  FormatVersionText(a, project.ModelClass, projectOS);
  FormatVersionText(b, modelClass, os);
  const bool writing = XferMode == xmDownload || XferMode == xmRestore;
  const int caption = writing ? kWriteCaption : kLinkCaption;
  const auto series = [this](int index) { return host_.mainWindow->SeriesName(index); };
  const auto refuse = [this](const AnsiString& text, int captionId, int icon) {
    LinkBox(text, captionId, MB_OK | icon);
    LinkResult = -1;
    return 0;
  };
  if ((os >= 0x500 || projectOS >= 0x500) && FamilyOf(os) != FamilyOf(projectOS))
    return refuse(FormatStrId(kSeriesDiffer, a.c_str(), b.c_str()), caption, MB_ICONSTOP);
  if (os < 0x400 && projectOS >= 0x400)
    return refuse(FormatStrId(kProjectNewerThanPLC, series(kSeries4x).c_str(), series(kSeries5x).c_str(),
                              series(kSeries3x).c_str()),
                  caption, MB_ICONEXCLAMATION);
  if (os >= 0x400 && projectOS < 0x400)
    return refuse(FormatStrId(kPLCNewerThanProject, series(kSeries3x).c_str(), series(kSeries4x).c_str(),
                              series(kSeries5x).c_str()),
                  kCheckCaption, MB_ICONEXCLAMATION);
  // Below 0x500 only the version's hundreds digit counts: 0x330 and 0x310 agree, while 0x330 and
  // 0x270 differ, as 0x330 ^ 0x270 = 0x140 has a bit in 0xF00. From 0x500 on, the family test
  // above has already compared the versions.
  const bool modelDiffers = modelClass != project.ModelClass ||
                            (os < 0x500 && projectOS < 0x500 && ((os ^ projectOS) & 0xF00) != 0);
  if ((XferMode == xmReadOnline || XferMode == xmDownload) && modelDiffers) {
    if (host_.linkForms->IsUnknownOemModule(b)) {
      LinkBox("Didn't Support This PLC Module", kLinkCaption, MB_OK | MB_ICONSTOP);
      LinkResult = -1;
    } else if (LinkBox(FormatStrId(kModelDiffers, b.c_str(), a.c_str()), kLinkCaption,
                       MB_YESNOCANCEL | MB_ICONQUESTION) == IDYES) {
      LinkResult = 1;
    } else {
      refuse(LoadStr(kModelMustAgree), kLinkCaption, MB_ICONEXCLAMATION);
    }
    return 0;
  }
  if (writing) {
    // The lowest digit is masked off because the controller never reports it: a required 0x435
    // passes on a controller of 0x430, a required 0x440 brings up the question.
    if ((RequiredOSVersion & 0xFFF0) > (os & 0xFFF0)) {
      FormatVersionText(a, project.ModelClass, RequiredOSVersion);
      if (LinkBox(FormatStrId(kOSBelowProject, a.c_str(), b.c_str()), kLinkCaption,
                  MB_YESNOCANCEL | MB_ICONQUESTION) == IDYES)
        LinkResult = 2;
      else
        refuse(LoadStr(kOSMustAgree), kLinkCaption, MB_ICONEXCLAMATION);
      return 0;
    }
    // The project's file keeps the OS version: a project that takes the
    // controller's is changed, and closing it asks to save.
    if (project.OSVersion != os) {
      project.OSVersion = os;
      host_.transferForms->SetProjectModified(kNoArea);
    }
  }
  return -1;
}
