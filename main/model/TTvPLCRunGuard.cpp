// The guards before a change reaches a running controller, starting and
// stopping it, and comparing its program memory with the project's.
#include <algorithm>
#include <vector>

#include "model/ImageBytes.h"
#include "model/ImageLayout.h"
#include "model/TTvPLC.h"
#include "model/TextFormat.h"
#include "platform/StringTable.h"
#include "quillcore/Quillcore18.h"
#include "tvutil/MsgBox.h"

namespace {

namespace sys = image_layout::sys;
namespace old = image_layout::old;

constexpr uint16_t kNewCpuFamily = 1024;
constexpr int kStopToEdit = 4450;  // "PLC运转中,无法进行程序编辑!\n是否停止PLC并继续编辑?"
constexpr int kRunCaption = 4321;
constexpr int kNoActiveEditor = 4249;
constexpr int kRunEditCaption = 4245;
constexpr int kProgramDiffers = 4476;
constexpr int kProjectInfoCaption = 4492;
constexpr int kMemoryPackPresent = 4485;
constexpr int kMemoryPackCaption = 4493;
constexpr uint8_t kMemoryPackBit = 0x08;
constexpr int kVerifyPanel = 11;
constexpr int kUsagePanel = 6;
constexpr uint32_t kRunFlagInterval = 3000;
// What a RUN request of a newer CPU writes first: the check words, the
// program head from the syntax flag on, and the program-dependent bytes.
constexpr uint16_t kRunHeadBytes = 31;
constexpr uint16_t kProgramBytes = 492;
// The older CPUs' program-word bytes that a RUN request carries.
constexpr uint16_t kOldRunWord = 0x67FA;
constexpr uint16_t kOldSTPByte = 0x67EC, kOldSTPByte2 = 0x67ED;
constexpr int kRangeBlock = 256;
constexpr int kRangeBuffer = 2560;

}  // namespace

bool TTvPLC::CheckRunEdit(bool allowRunEdit, bool editsProgram) {
  if (!connected_) return true;
  ModelRunGuard& guard = *host_.runGuard;
  if (IsRun()) {
    if (cpuType_ >= kNewCpuFamily && allowRunEdit) {
      if (!editsProgram || RunEditEntered) return true;
      // The link may end while the user reads these questions (a silence
      // given up, the monitoring finding the programs apart): no RUN-mode
      // block opens on a link that ended, and the edit is not made.
      if (host_.editors->RunEditOption()) {
        if (RunEditWriting || RunEditAbandoning) return true;
        if (!guard.WarnRunEdit() || !connected_) return false;
        RunEditEntered = true;
        return true;
      }
      if (simulating_) {
        guard.SetRunEditWarned();
        guard.SetRunEditMode(true);
        RunEditEntered = true;
        return true;
      }
      const ModelRunGuard::Choice way = guard.AskRunEditMode();
      if (!connected_) return false;
      switch (way) {
        case ModelRunGuard::RunEdit:
          if (!guard.WarnRunEdit() || !connected_) return false;
          guard.SetRunEditMode(true);
          RunEditEntered = true;
          return true;
        case ModelRunGuard::StopEdit:
          if (!StopToEdit()) return false;
          break;
        default:
          return false;
      }
    } else {
      if (LinkBox(LoadStr(kStopToEdit), kRunCaption, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return false;
      if (!CheckRunEditDone()) return false;
      if (simulating_) {
        SimRun = false;
        return true;
      }
      if (!StopToEdit()) return false;
    }
  }
  // The previous plain request still hangs.
  if (AwaitingReply && Job == pjPlain) {
    host_.linkForms->Beep();
    return false;
  }
  return true;
}

bool TTvPLC::StopToEdit() {
  for (;;) {
    // Only a status read answered after the STOP says the controller stopped:
    // after a give-up the cleared status bytes read as STOP. A refused STOP
    // was answered, and the status read after it says whether the controller
    // stopped all the same (a refused read leaves the RUN read before).
    RequestResult stop = RequestResult::NotSent();
    if (!TellRefusedWrite([this, &stop] {
          stop = StopAndPoll();
          return stop ? StatusReadGiven(PollStatus()) : stop;
        }) &&
        (stop.Outcome() != RequestOutcome::Refused || IsRun()))
      return false;
    if (!IsRun()) {
      ClearRunEditBlockFlags();
      return true;
    }
    // The controller took the STOP and runs on.
    if (LinkBox(LoadStr(kStopToEdit), kRunCaption, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
      return false;
  }
}

void TTvPLC::ClearRunEditBlockFlags() {
  RunEditEntered = RunEditPending = RunEditAddAbove = RunEditAddBelow = false;
  RunEditWriting = RunEditAbandoning = false;
}

bool TTvPLC::CheckRunEditDone() {
  if (!connected_ || !IsRun() || cpuType_ < kNewCpuFamily || !host_.editors->RunEditOption() ||
      !RunEditEntered)
    return true;
  const int answer = host_.runGuard->AbandonRunEditBlock();
  if (answer >= 0) return answer == 1;
  host_.notices->ShowBox(LoadStr(kNoActiveEditor), kRunEditCaption, MB_OK | MB_ICONEXCLAMATION);
  return true;
}

bool TTvPLC::SetPLCRun(bool run) {
  if (IsRun() == run) return true;
  if (!run) {
    // A STOP ends RUN-mode editing, and the image holds the running program,
    // not an open block's networks: the block is given up first, as the user
    // answers. One kept open keeps the controller running, nothing sent.
    if (IsRunEditOpen() && (!CheckRunEditDone() || IsRunEditOpen())) return false;
    // A controller that still runs after a refused STOP keeps its RUN-mode edit block.
    if (!StopPLC(1)) return false;
    ClearRunEditBlockFlags();
    return true;
  }
  TPLCMem& m = *ProjectMem;
  uint8_t* img = m.Image;
  SetEngineParams();
  const uint8_t stp = GetSTPSyntax(CodeWords(img), int32_t(m.GetMemWords()));
  AnsiString body;
  if (cpuType_ < kNewCpuFamily) {
    img[kOldSTPByte] = stp;
    SetProgramTypeMarks();
    m.UpdateChecksums(true, 1);
    body = Format("1C67FA%02X%02X00000000%04X%02X%02X00000000000%02X%X0000000000000%04X",
                  img[kOldRunWord + 1], img[kOldRunWord], m.GetVectorHead(), img[kOldSTPByte2],
                  img[kOldSTPByte], m.GetProgramSumByte(), img[old::kSyntax] & 0x0F, m.GetDocHead());
  } else {
    img[kProgramBytes] = stp;
    SetProgramTypeMarks();
    m.UpdateChecksums(true, 1);
    body = "0F" + AccessText() + "3";
    const auto segment = [&](int count, uint16_t address) {
      body += Format("%02Xp%04X", count, address);
      for (int i = 0; i < count; ++i) body += Format("%02X", img[address + i]);
    };
    segment(8, uint16_t(sys::kSysSum));
    segment(kRunHeadBytes, uint16_t(sys::kSyntax));
    segment(2, kProgramBytes);
  }
  // The RUN goes out only over check words the controller took: after a
  // refused or lost check write it stays in STOP (the caller tells why).
  // The project's check words describe the project's program: over a
  // program the controller holds without a change it did not take, they
  // would give that program sums that do not fit it, so its own stay.
  if (!ChangeNotTaken && !Request(body)) return false;
  ModelTimers& timers = *host_.timers;
  timers.SetEnabled(LinkTimer::CheckRunFlag, false);
  timers.SetInterval(LinkTimer::CheckRunFlag, kRunFlagInterval);
  const bool running = RunPLC(1);
  RefreshStatus(false);
  if (timers.Interval(LinkTimer::CheckRunFlag) != 0) timers.SetEnabled(LinkTimer::CheckRunFlag, true);
  return running && IsRun();
}

bool TTvPLC::ReadProgramRange(uint16_t address, uint16_t length, bool writeBack, bool goOn) {
  bool complete = false;
  return ReadProgramRange(address, length, writeBack, goOn, complete);
}

bool TTvPLC::ReadProgramRange(uint16_t address, uint16_t length, bool writeBack, bool goOn, bool& complete) {
  complete = false;
  if (!connected_) return false;
  complete = ProjectMem->OSVersion < kNewCpuFamily;
  if (complete) return false;
  // The work buffer holds 2560 bytes: a longer range is refused unread.
  if (length > kRangeBuffer || uint32_t(address) + length > TPLCMem::kImageSize) return false;
  std::vector<uint8_t> work(kRangeBuffer, 0xFF);
  uint8_t* img = ProjectMem->Image;
  bool differed = false;
  complete = true;
  for (int done = 0; done < length; done += kRangeBlock) {
    const int count = std::min(kRangeBlock, length - done);
    const uint16_t at = uint16_t(address + done);
    const AnsiString body = "11" + AccessText() +
                            (count == kRangeBlock ? AnsiString("1000") : Format("1%02X0", count)) +
                            Format("%04X", at);
    if (!Request(body)) {
      complete = false;
      continue;
    }
    const size_t end = size_t(std::max(LastReplyLen - 3, 0));
    for (int i = 0; i < count; ++i) {
      const int b = link_frame::HexByteAt(LastReply, end, link_frame::kReplyData + 2 * size_t(i));
      if (b < 0) break;
      work[size_t(done + i)] = uint8_t(b);
    }
    for (int i = 0; i < count; ++i) {
      const uint16_t p = uint16_t(at + i);
      if (work[size_t(done + i)] == img[p]) continue;
      differed = true;
      if (!goOn) return true;
      // A correction the controller did not take leaves it unchecked.
      if (writeBack) {
        if (!TellNotTaken(SendProgramWord(i == 0 ? p : uint16_t(p - 1)))) complete = false;
      } else
        img[p] = work[size_t(done + i)];
    }
  }
  return differed;
}

bool TTvPLC::VerifyProgramWithPLC(uint16_t address, uint16_t length) {
  bool answered = false;
  return VerifyProgramWithPLC(address, length, answered);
}

bool TTvPLC::VerifyProgramWithPLC(uint16_t address, uint16_t length, bool& answered) {
  SetPanel(kVerifyPanel, "V");
  RefreshStatus(false);
  VerifyDue = false;
  VerifyRunning = true;
  bool same = true;
  bool complete = false;
  const bool differed = ReadProgramRange(address, length, false, false, complete);
  if (differed) {
    SetPanel(kVerifyPanel, "Vx");
    StatusValid = Waiting = false;
    LinkResult = -1;
    TickCount = 0;
    host_.notices->ShowBox(LoadStr(kProgramDiffers), kProjectInfoCaption, MB_OK | MB_ICONINFORMATION);
    if (StatusBytes[0] & kMemoryPackBit)
      host_.notices->ShowBox(LoadStr(kMemoryPackPresent), kMemoryPackCaption, MB_OK | MB_ICONINFORMATION);
    host_.linkForms->ActionOffLine();
    Busy = false;
    same = false;
  } else if (!complete || ProjectMem->OSVersion < kNewCpuFamily) {
    // Blocks that never came compare with nothing: the program is not verified.
    same = false;
  }
  SetPanel(kVerifyPanel, "");
  VerifyDue = VerifyRunning = false;
  answered = complete || differed;
  return same;
}

uint32_t TTvPLC::FindImageDifference(bool whole, uint32_t start, uint32_t end) {
  uint8_t* project = ProjectMem->Image;
  const uint8_t* plc = PLCMem->Image;
  const bool newer = ProjectMem->OSVersion >= kNewCpuFamily;
  if (whole) {
    start = newer ? 128 : ProjectMem->ProgramStart;
    end = newer ? TPLCMem::kImageSize : 0x8000;
  }
  end = std::min<uint32_t>(end, TPLCMem::kImageSize);
  // Bytes the controller keeps up to date itself, and the one compared under a mask.
  const auto skipped = [newer](uint32_t a) {
    if (newer) return a < 128 || (a >= 192 && a <= 201) || a == sys::kSyntax || a >= 0xFFFE;
    return a == old::kSyntax || a == old::kProgramSum;
  };
  const uint32_t masked = newer ? sys::kModelFlags : old::kFlags;
  for (uint32_t a = start; a < end; ++a) {
    if (skipped(a)) continue;
    const uint8_t mask = a == masked ? 0xFD : 0xFF;
    if ((project[a] & mask) != (plc[a] & mask)) return a;
  }
  if (newer) {
    if (whole)
      for (uint32_t a : {uint32_t(sys::kSyntax), uint32_t(sys::kModelFlags), uint32_t(sys::kSysSum),
                         uint32_t(sys::kSysSum + 1)})
        project[a] = plc[a];
  } else {
    for (uint32_t a : {uint32_t(old::kSyntax), uint32_t(old::kFlags), uint32_t(old::kProgramSum)})
      project[a] = plc[a];
  }
  SetPanel(kUsagePanel, ProjectMem->GetUsageText());
  return 0;
}
