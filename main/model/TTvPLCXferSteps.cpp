// The first steps of a program transfer: the start, the system information,
// the status (with the stop and clear of a download) and the program password.
#include <algorithm>

#include "model/ImageLayout.h"
#include "model/TransferSteps.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBox.h"

namespace {

using namespace xfer;

constexpr int kLinkCaption = 1023;
constexpr int kModelDiffers = 1170;
constexpr int kModelMustAgree = 1172;
constexpr int kWriteCaption = 4182;
constexpr int kStopToWrite = 4451;
constexpr int kExtToOld = 4508;
constexpr int kExtToOldCaption = 4509;
constexpr int kPasswordCaption = 4405;
constexpr int kPasswordLength = 8;
constexpr uint16_t kPasswordCPU = 1072;
constexpr uint8_t kPasswordStatusVersion = 67;
// Below this version an older-layout read goes straight to the system blocks, a write sends the
// short code-size request, and a project with the extended code area is refused.
constexpr uint16_t kMarkerWriteCPU = 0x300;
constexpr const char* kUnknownModule = "Didn't Support This PLC Module";

}  // namespace

namespace xfer {

// Decodes two hex characters per byte from kReplyData on, leaving out the last three bytes of the
// frame. It stops at the first pair that is missing or not hex and returns the number decoded. The
// rest of out is untouched, so callers preset it with the values a short reply should mean.
int ReplyBytes(const TTvPLC& plc, uint8_t* out, int most) {
  const size_t end = plc.RecvLen >= 3 ? size_t(plc.RecvLen) - 3 : 0;
  int n = 0;
  for (; n < most; ++n) {
    const int b = link_frame::HexByteAt(plc.RecvBuf, end, link_frame::kReplyData + 2 * size_t(n));
    if (b < 0) break;
    out[n] = uint8_t(b);
  }
  return n;
}

// The answer is held until EndModalPause has run, so each pause begun here is also ended before
// the caller acts on the answer.
int Box(TTvPLC& plc, const AnsiString& text, int captionId, int flags) {
  plc.BeginModalPause();
  const int answer = plc.Host().notices->ShowBox(text, captionId, flags);
  plc.EndModalPause();
  return answer;
}

// A family other than the two named gets the widest limits. PhasesFit holds a download against the
// ROR and ladder counts.
FamilyLimits LimitsOf(uint16_t os) {
  switch (FamilyNumber(os)) {
    case 0x500:
      return {2, 30, 16, 4};
    case 0x550:
      return {8, 62, 32, 8};
    default:
      return {24, 158, 64, 8};
  }
}

}  // namespace xfer

// Wraps each bool step as a job handler returning 1 or 0. The lambdas hold this object's address,
// so the table serves this object alone. Both status jobs share one step.
void TTvPLC::InstallTransferSteps() {
  const auto put = [this](uint8_t job, bool (TTvPLC::*step)()) {
    JobSteps[job] = [this, step] { return (this->*step)() ? 1 : 0; };
  };
  put(kJobStart, &TTvPLC::OnXferStart);
  put(kJobSysInfo, &TTvPLC::OnXferSysInfo);
  put(kJobStatus, &TTvPLC::OnXferStatus);
  put(kJobNewStatus, &TTvPLC::OnXferStatus);
  put(kJobCodeSize, &TTvPLC::OnXferCodeSize);
  put(kJobSysBlock, &TTvPLC::OnXferSysBlock);
  put(kJobROR, &TTvPLC::OnXferRORBlock);
  put(kJobLadder, &TTvPLC::OnXferLadderBlock);
  put(kJobDoc, &TTvPLC::OnXferDocBlock);
  put(kJobVector, &TTvPLC::OnXferVectorBlock);
}

bool TTvPLC::OnXferStart() {
  // The starter cleared the outcome: one set since then is the user's 取消
  // (or the link's end), and the transfer goes no further.
  if (LinkResult != 0) return Abandon(*this);
  StepCount = 0;
  SetConnected(true);
  MonitorErrors = 0;
  // Bytes the controller does not deliver then read as 0xFF rather than as leftovers. An online
  // read fills PLCMem, so the project's image is left alone.
  if (XferMode == xmReadProject)
    std::fill(std::begin(ProjectMem->Image), std::end(ProjectMem->Image), uint8_t(0xFF));
  if (XferMode == xmReadOnline) std::fill(std::begin(PLCMem->Image), std::end(PLCMem->Image), uint8_t(0xFF));
  if (!Reading(*this) && !Writing(*this)) return false;
  SendSysInfoQuery();
  return true;
}

bool TTvPLC::OnXferSysInfo() {
  if (LinkResult != 0) return Abandon(*this);
  StepCount = 2;
  // This is decided before the status query, so a refused download has not yet stopped or cleared
  // the controller. The nonzero LinkResult marks the transfer as failed.
  if (Writing(*this) && IsExtCodeArea() && ProjectMem->OSVersion < kMarkerWriteCPU) {
    Box(*this, FormatStrId(kExtToOld, host_.mainWindow->ProjectModelName().c_str()), kExtToOldCaption,
        MB_OK | MB_ICONSTOP);
    LinkResult = -1;
    return false;
  }
  SendStatusQuery();
  return true;
}

namespace {

// The counts of a download's phases stay within its family's limits.
bool PhasesFit(const TPLCMem& m) {
  // The older layouts have no per-phase limits here; the program end just has to lie between its
  // start and the old memory size.
  if (!Newer(m)) return m.ProgramEnd >= m.ProgramStart && m.ProgramEnd <= TPLCMem::kOldMemSize;
  const FamilyLimits lim = LimitsOf(m.OSVersion);
  // Rounds up to blocks of 128 registers: 128 give 1 block, 129 give 2.
  const uint32_t ror = (uint32_t(m.GetRORSize()) + 127) / 128;
  // Without this test the subtraction below would go negative and turn into a huge unsigned block
  // count.
  if (m.ProgramEnd < image_layout::sys::kBlockSize) return false;
  // A program ending exactly at kBlockSize still counts as one ladder block; kNewBlock bytes more
  // make it two.
  const uint32_t ladder = uint32_t(m.ProgramEnd - image_layout::sys::kBlockSize) / kNewBlock + 1;
  return ror <= lim.ror && ladder <= lim.ladder;
}

}  // namespace

// A read passes here once and goes on to the code-size step or the system blocks. A download comes
// back under the same job after each reply, and the echoed command tells where it stands: 00 or 02
// is the status, 1A the stop, 12 the clear. A running controller therefore takes the path status,
// 1A, 12, first block; a stopped one skips 1A.
bool TTvPLC::OnXferStatus() {
  if (LinkResult != 0) return Abandon(*this);
  StepCount = 5;
  TPLCMem& image = Target(*this);
  const int echo = Echo(*this);
  if (Reading(*this)) {
    if (!Newer(image)) {
      uint8_t b[2] = {0, 0};
      if (XferMode == xmReadProject) {
        ReplyBytes(*this, b, 2);
        StatusBytes[0] = b[0];
        StatusBytes[1] = b[1];
        StatusBytes[2] = StatusBytes[3] = 0;
      }
      // These versions have no code-size step, so the values OnXferCodeSize would set are set here
      // and block 126 is requested directly.
      if (image.OSVersion < kMarkerWriteCPU) {
        BlockIndex = 126;
        BlockCount = 127;
        image.ProgramStart = image_layout::old::kProgramStart;
        return Send(*this, kJobSysBlock, Format("04%02X", BlockIndex));
      }
      return Send(*this, kJobCodeSize, "01E7A70000");
    }
    ParseStatusReply();
    if (XferMode == xmReadOnline) MonitorPaused = true;
    AnsiString model;
    GetModelText(true, false, model);
    if (IsUnknownOemModule(model)) {
      Box(*this, kUnknownModule, kLinkCaption, MB_OK | MB_ICONSTOP);
      if (XferMode == xmReadOnline) RefreshStatus(false);
      LinkResult = XferMode == xmReadOnline ? 1 : -1;
      return Abandon(*this);
    }
    const AnsiString project = host_.mainWindow->ProjectModelName();
    // The project's name has to be the beginning of the controller's model text, so a longer model
    // text still matches. A project without a name is not compared.
    if (XferMode == xmReadOnline && !project.empty() && model.compare(0, project.size(), project) != 0) {
      const int answer = Box(*this, FormatStrId(kModelDiffers, model.c_str(), project.c_str()), kLinkCaption,
                             MB_YESNOCANCEL | MB_ICONEXCLAMATION);
      // Even a Yes ends this transfer. The answer lives on in LinkResult, 1 for Yes and -1
      // otherwise, and anything but Yes also brings the second message.
      if (answer != IDYES) Box(*this, LoadStr(kModelMustAgree), kLinkCaption, MB_OK | MB_ICONEXCLAMATION);
      RefreshStatus(false);
      LinkResult = answer == IDYES ? 1 : -1;
      return false;
    }
    // The password is settled before the first block is requested; a cancelled or refused one
    // fails the read.
    if (!EnterProgramPassword()) {
      LinkResult = -1;
      return Abandon(*this);
    }
    MonitorPaused = false;
    // The newer layout counts from the start of the image, so the program start and the block base
    // are both 0.
    image.ProgramStart = 0;
    BlockBase = 0;
    BlockIndex = 0;
    BlockCount = 2;
    return Send(*this, kJobSysBlock, "11" + xfer::AccessText(*this) + "1000" + Format("%04X", BlockBase));
  }
  if (!Writing(*this)) return false;
  TPLCMem& m = *ProjectMem;
  if (echo == 0x00 || echo == 0x02) {
    if (echo == 0x00) {
      ParseStatusReply();
      MonitorPaused = true;
      const AnsiString project = host_.mainWindow->ProjectModelName();
      // The model is compared for xmDownload alone; other writing modes go on without the
      // question.
      if (XferMode == xmDownload && Newer(m) && !project.empty()) {
        AnsiString model;
        GetModelText(true, false, model);
        if (IsUnknownOemModule(model)) {
          Box(*this, kUnknownModule, kLinkCaption, MB_OK | MB_ICONSTOP);
          RefreshStatus(false);
          LinkResult = -1;
          return false;
        }
        if (model.compare(0, project.size(), project) != 0) {
          const bool yes = Box(*this, FormatStrId(kModelDiffers, model.c_str(), project.c_str()),
                               kLinkCaption, MB_YESNOCANCEL | MB_ICONEXCLAMATION) == IDYES;
          if (!yes) Box(*this, LoadStr(kModelMustAgree), kLinkCaption, MB_OK | MB_ICONEXCLAMATION);
          LinkResult = yes ? 1 : -1;
          return false;
        }
      }
    } else {
      // This reply carries two status bytes. The other two are zeroed so that no flags from an
      // earlier status remain in them.
      uint8_t b[2] = {0, 0};
      ReplyBytes(*this, b, 2);
      StatusBytes[0] = b[0];
      StatusBytes[1] = b[1];
      StatusBytes[2] = StatusBytes[3] = 0;
    }
    MonitorPaused = false;
    host_.linkForms->UpdateStatusImages();
    // A damaged image would be clipped: refused before the controller is touched.
    if (!PhasesFit(m)) {
      LinkResult = -1;
      return false;
    }
    if (StatusBytes[0] & 0x01) {
      // Bit 0 of the first status byte means the controller has to be stopped first. Any answer
      // but Yes ends the download with nothing changed in the controller.
      if (Box(*this, LoadStr(kStopToWrite), kWriteCaption, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
        LinkResult = -1;
        RepeatCount = 0;
        return false;
      }
      Send(*this, kJobStatus, "1A0");
      // The bit is cleared as soon as the stop is sent, so the run display changes before the
      // reply arrives.
      StatusBytes[0] &= uint8_t(~0x01);
      host_.linkForms->SetRunPopup(IsRun());
      host_.linkForms->UpdateStatusImages();
      return true;
    }
    return Send(*this, kJobStatus, "12");
  }
  if (echo == 0x1A) return Send(*this, kJobStatus, "12");
  if (echo != 0x12) return false;
  if (!Newer(m)) {
    // Both forms lead to OnXferCodeSize; from 0x300 on the request also carries the station and
    // code-size mark bytes of the project image.
    if (cpuType_ < kMarkerWriteCPU) return Send(*this, kJobCodeSize, "02");
    host_.timers->Pause(100);
    return Send(*this, kJobCodeSize,
                Format("03E7A7%02X%02X", m.Image[image_layout::old::kStation],
                       m.Image[image_layout::old::kCodeSizeMark]));
  }
  m.ProgramStart = 0;
  BlockBase = 0;
  BlockIndex = 0;
  BlockCount = 2;
  uint8_t& marks = m.Image[image_layout::sys::kProtectMarks];
  // Kept before the byte is changed, so that RestoreTransferStart can undo the change if the
  // download fails.
  downloadMarks_ = marks;
  // With the three low bits clear, bit 0x40 is dropped as well: 0x48 becomes 0x08, while 0x41
  // stays. This comes before the first block is built.
  if ((marks & 0x07) == 0) marks &= uint8_t(~0x40);
  AnsiString body;
  BuildProgBlockWrite(body, 0);
  return Send(*this, kJobSysBlock, body);
}

// Acts on a failed transfer alone. A download gets back the one byte OnXferStatus changed, a
// project read the whole image saved at its start. Both copies are released after use, so a second
// call changes nothing.
void TTvPLC::RestoreTransferStart() {
  if (LinkResult == 0) return;
  if (XferMode == xmDownload && downloadMarks_) {
    ProjectMem->Image[image_layout::sys::kProtectMarks] = *downloadMarks_;
    downloadMarks_.reset();
  }
  if (XferMode != xmReadProject || !ReadStartImage) return;
  *ProjectMem = *ReadStartImage;
  ReadStartImage.reset();
}

// Returns true without asking when the CPU or status version is too low or the controller's
// password bit (0x04 of the third status byte) is clear. Otherwise PasswordPending stays set until
// the controller accepts the text, and false means cancelled or refused.
bool TTvPLC::EnterProgramPassword() {
  if (cpuType_ < kPasswordCPU || StatusInf.StatusVersion < kPasswordStatusVersion || !(StatusBytes[2] & 0x04))
    return true;
  // The status refreshes and the standalone exchange run in the middle of a transfer step, so its
  // job number is put back on both ways out.
  const uint8_t job = Job;
  PasswordPending = true;
  PasswordAccepted = false;
  EnteredPassword.clear();
  AnsiString text;
  BeginModalPause();
  const bool confirmed = host_.transferForms->AskProgramPassword(kPasswordCaption, kPasswordLength, text);
  EndModalPause();
  if (!confirmed) {
    RefreshStatus(true);
    Job = job;
    return false;
  }
  EnteredPassword = text.substr(0, kPasswordLength);
  // The field is always eight characters: a longer text was cut above and a shorter one is filled
  // with blanks, so "AB12" is followed by four.
  AnsiString field(kPasswordLength, ' ');
  field.replace(0, EnteredPassword.size(), EnteredPassword);
  RefreshStatus(true);
  const AnsiString body = "25" + xfer::AccessText(*this) + ":" + field;
  // The length test comes before the reply character is read; a missing, short or different reply
  // leaves the password pending.
  if (SendAndWaitStandalone(body.data(), int(body.size()), false, false) &&
      LastReplyLen > int(link_frame::kReplyData) && LastReply[link_frame::kReplyData] == '1')
    PasswordPending = false;
  RefreshStatus(true);
  Job = job;
  if (PasswordPending) return false;
  PasswordAccepted = true;
  return true;
}

// False means the verification read was not answered. True covers both nothing to check and a
// password that did not match, so the outcome has to be taken from PasswordFlags[0] or
// UnlockedByPassword.
bool TTvPLC::CheckPasswordOnRead() {
  SubPasswordText.clear();
  if (!connected_ || !PasswordFlags[0] || cpuType_ < kPasswordCPU ||
      StatusInf.StatusVersion < kPasswordStatusVersion || !(StatusBytes[2] & 0x04) || PasswordPending ||
      !PasswordAccepted)
    return true;
  // A block the controller did not give verifies nothing, and is told as any
  // read not given; a difference was told by the verification itself.
  if (!TellUnansweredRead([this] { return VerifyProgramWithPLC(256, 256); })) return false;
  // The entered text opens the project only if it also equals the password field stored in the
  // project image.
  if (ProjectMem->CheckTextField(image_layout::sys::kPassword0, EnteredPassword)) {
    PasswordFlags[0] = false;
    SubPasswordText = EnteredPassword;
    UnlockedByPassword = true;
  }
  return true;
}
