// The temporary link of the commands that meet the controller without going
// online: the profile opened, the controller identified and checked; and the
// version-family check before a comparison.
#include <QTimer>

#include "frame/TQuillon.h"
#include "frame/core/ModelFamily.h"
#include "link/TFormLink.h"
#include "model/LinkFrame.h"
#include "model/TTvPLC.h"
#include "model/TextFormat.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBox.h"

namespace {

constexpr int kOpenFailed = 1117, kLinkCaption = 1023;
constexpr int kUnsupportedOS = 1175;
constexpr int kProjectNewer = 4501, kControllerNewer = 4502, kCheckCaption = 1060;
constexpr int kEditPortTaken = 4477, kEditPortCaption = 4095;
constexpr uint16_t kNewFamily = 0x400, kLowestOS = 0x270, kHighestOS = 0x5FF;
// A "2A" reply: STX, station, command, error digit, model kind, the OS byte
// at 7-8, checksum, ETX.
constexpr size_t kSysInfoReplyBytes = 12, kOSByteAt = 7;

AnsiString SeriesName(const TQuillon& form, model_family::Series s) { return form.Naming.SeriesName(s); }

// The project's generation (3.x or 4.x/5.x) against the controller's; false after the message.
bool SameGeneration(const TQuillon& form, uint16_t projectOS, uint16_t cpu) {
  using namespace model_family;
  const AnsiString v3 = SeriesName(form, kVke), v4 = SeriesName(form, kVks), v5 = SeriesName(form, kJq);
  AnsiString text;
  if (projectOS >= kNewFamily && cpu < kNewFamily)
    text = FormatStrId(kProjectNewer, v4.c_str(), v5.c_str(), v3.c_str());
  else if (projectOS < kNewFamily && cpu >= kNewFamily)
    text = FormatStrId(kControllerNewer, v3.c_str(), v4.c_str(), v5.c_str());
  else
    return true;
  MsgBoxStr(text, kCheckCaption, MB_OK | MB_ICONSTOP);
  return false;
}

// Whether an opening request was answered. A refusal with digit 1 comes
// with no box of its own: it fails the opening as a request given up does,
// so that the command's outcome report tells it once.
bool OpeningAnswered(RequestResult read) {
  if (read.Outcome() == RequestOutcome::Refused && read.Digit() == 1 && PLC->LinkResult == 0)
    PLC->LinkResult = -1;
  return bool(read);
}

}  // namespace

LinkIniInf* TQuillon::OpenTemporaryLink(bool checkEditPort, bool& linkOpened, uint16_t projectOS,
                                        bool checkSeries) {
  linkOpened = false;
  if (PLC->Connected() || !AskLinkProfile()) return nullptr;
  LinkIniInf* profile = LinkForm().SelectedProfile();
  if (profile == nullptr) return nullptr;
  if (!OpenLink(*profile)) {
    ErrorBox(kOpenFailed, kLinkCaption);
    return nullptr;
  }
  linkOpened = true;
  if (TimerClock) TimerClock->stop();
  PLC->AwaitingReply = false;
  PLC->StationNo = uint8_t(profile->Station);
  if (!OpeningAnswered(PLC->SendAndWaitStandalone("2A", 2, true, false))) return nullptr;
  const AnsiString reply = PLC->ReplyFrame();
  if (reply.size() < kSysInfoReplyBytes) return nullptr;
  const int osByte =
      link_frame::HexByteAt(reinterpret_cast<const uint8_t*>(reply.data()), reply.size(), kOSByteAt);
  const uint16_t cpu = uint16_t(osByte < 0 ? 0 : osByte << 4);
  if (cpu < kLowestOS || cpu > kHighestOS) {
    WarningBox(kUnsupportedOS, kLinkCaption);
    return nullptr;
  }
  if (checkSeries && !SameGeneration(*this, projectOS, cpu)) return nullptr;
  if (cpu < kNewFamily) {
    if (!OpeningAnswered(PLC->SendAndWait("02", 2, true, false))) return nullptr;
    PLC->SetCPUType(cpu);
    PLC->GetReplyBytes(PLC->StatusBytes);
    return profile;
  }
  if (!OpeningAnswered(PLC->SendAndWait("00", 2, true, false))) return nullptr;
  PLC->ParseStatusReply();
  if (checkEditPort && PLC->PortNo != PLC->EditPortNo) {
    MsgBoxStr(FormatStrId(kEditPortTaken, int(PLC->EditPortNo), int(PLC->PortNo)), kEditPortCaption,
              MB_OK | MB_ICONEXCLAMATION);
    return nullptr;
  }
  return profile;
}

void TQuillon::RunTemporaryLink(bool checkEditPort, const std::function<void(LinkIniInf&)>& work) {
  const TLinkState before = LinkState;
  bool opened = false;
  LinkIniInf* profile = OpenTemporaryLink(checkEditPort, opened, 0, false);
  if (profile != nullptr) work(*profile);
  // The requests ran the clock for their retries; it stops with the link.
  EndTemporaryLink(opened, profile == nullptr, before);
}

bool TQuillon::CheckModelVersions(uint16_t projectVersion, uint16_t cpuType, const AnsiString& name,
                                  const AnsiString& caption) {
  const auto project = model_family::FamilyOf(projectVersion);
  if (!project) {
    MsgBoxText("File's version is >= 6.00 !!", caption, MB_OK | MB_ICONSTOP);
    return false;
  }
  const auto controller = model_family::FamilyOf(cpuType);
  if (!controller) {
    MsgBoxText("PLC's version is >= 6.00 !!", caption, MB_OK | MB_ICONSTOP);
    return false;
  }
  if (*project == *controller) return true;
  AnsiString text =
      Format(LoadStr(1057).c_str(), name.c_str(), Naming.SeriesName(project->series).c_str(),
             project->base >> 8, project->base & 0xFF, Naming.SeriesName(controller->series).c_str(),
             controller->base >> 8, controller->base & 0xFF);
  if (project->base == 512 && controller->base == 768)
    return MsgBoxText(text + "\n Continue?", caption, MB_YESNO | MB_ICONQUESTION) == IDYES;
  MsgBoxText(text, caption, MB_OK | MB_ICONSTOP);
  return false;
}
