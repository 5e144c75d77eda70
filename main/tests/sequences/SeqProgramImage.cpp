#include "SeqProgramImage.h"

#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "SeqInvariants.h"
#include "frame/TQuillon.h"
#include "frame/core/ProjectFile.h"
#include "model/ImageLayout.h"
#include "model/TTvPLC.h"

namespace sequences {

namespace {

namespace layout = image_layout;

// The commands that write the controller's program memory: a download's
// blocks, an online edit, the flash and clears, the protection fields.
const std::vector<std::string> kProgramWrites = {"13", "08", "09", "1D", "0F", "12", "16", "1E", "1F", "25"};
// A download's program blocks, newer and older controllers.
const std::vector<std::string> kDownloadBlocks = {"13", "08", "09"};
// The clears 清除资料 sends.
const std::vector<std::string> kClears = {"1F", "1E", "16", "12", "28", "26"};
// 4476: the program read back after 从PLC开启 is not the controller's; then
// the image's password error is set on purpose.
constexpr const char* kVerifyFailed = "目前项目与联机PLC资料不一致或PLC程序密码封锁!\n 请重新联机";
constexpr const char* kPasswordError = "Password Error!!";
constexpr const char* kSaveFailed = "储存档案发生错误";
constexpr const char* kCompareSame = "程序检查相同";
// 4096: 联机 found project and controller different.
constexpr const char* kOnlineDiffers = "目前项目与联机PLC资料不一致,是否要重新将项目重新存入PLC?";

bool Online() { return Quillon->LinkState >= 2 && !PLC->Simulating(); }

bool Contains(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

std::string Hex4(uint32_t at) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", at);
  return text;
}

// The bytes a relayout may set from the rest: the sums and the syntax flag.
void LeaveOutSums(std::vector<uint8_t>& image, bool newer) {
  if (newer) {
    std::fill(image.begin() + layout::sys::kSysSum, image.begin() + layout::sys::kSysSumFirst, uint8_t(0));
    image[layout::sys::kSyntax] = 0;
  } else {
    image[layout::old::kSyntax] = image[layout::old::kProgramSum] = 0;
  }
}

// The step gave a program request of the controller a fault, or the user
// stopped one: the controller may hold what the project does not.
bool ProgramRequestFaulted(const StepDone& step) {
  if (step.gaveUp || step.stopped) return true;
  if (std::any_of(step.fired.begin(), step.fired.end(),
                  [](const peer::PeerFault& f) { return Contains(kProgramWrites, f.command); }))
    return true;
  // A write the controller itself did not take, or did not answer.
  return std::any_of(step.received.begin(), step.received.end(), [](const peer::ReceivedRequest& r) {
    return Contains(kProgramWrites, r.body.substr(0, 2)) && (r.digit < 0 || !TakenAsAnswer(r.digit));
  });
}

}  // namespace

std::optional<uint32_t> ProgramDifference(const uint8_t* project, const uint8_t* controller, bool newer,
                                          uint32_t programStart) {
  const uint32_t start = newer ? 128 : programStart, end = newer ? TPLCMem::kImageSize : 0x8000;
  const auto skipped = [newer](uint32_t a) {
    if (newer) return (a >= 192 && a <= 201) || a == layout::sys::kSyntax || a >= 0xFFFE;
    return a == layout::old::kSyntax || a == layout::old::kProgramSum;
  };
  const uint32_t masked = newer ? layout::sys::kModelFlags : layout::old::kFlags;
  for (uint32_t a = start; a < end; ++a) {
    if (skipped(a)) continue;
    const uint8_t mask = a == masked ? 0xFD : 0xFF;
    if ((project[a] & mask) != (controller[a] & mask)) return a;
  }
  return std::nullopt;
}

bool ToldApart(const StepDone& step, const ControllerDump& dump) {
  const QString told = QString::fromUtf8(kVerifyFailed);
  if (std::none_of(step.shown.begin(), step.shown.end(), [&](const QString& t) { return t == told; }))
    return false;
  const std::optional<std::vector<uint8_t>> memory = dump();
  if (!memory || memory->size() < TPLCMem::kImageSize || !PLC->ProjectMem) return false;
  const TPLCMem& m = *PLC->ProjectMem;
  constexpr uint32_t kVerifiedFirst = 256, kVerifiedEnd = 512;
  return ProgramDifference(m.Image, memory->data(), m.IsNewLayout(), m.ProgramStart).has_value() ||
         (m.IsNewLayout() &&
          !std::equal(m.Image + kVerifiedFirst, m.Image + kVerifiedEnd, memory->data() + kVerifiedFirst));
}

std::optional<Broken> UnitsLaidOut() {
  if (Quillon->LinkState == 0 || !PLC->ProjectMem || PLC->IsRunEditOpen()) return std::nullopt;
  TPLCMem& m = *PLC->ProjectMem;
  const bool newer = m.IsNewLayout();
  std::vector<uint8_t> held(m.Image, m.Image + TPLCMem::kImageSize);
  const uint16_t subStart = m.SubStart, programEnd = m.ProgramEnd;
  // What laying out sets besides the image: the units' and networks' places.
  std::vector<std::pair<uint16_t, uint16_t>> places;
  for (const SectionList* list : {&PLC->MainSections, &PLC->SubSections})
    for (int i = 0; i < list->Count(); ++i) {
      const TTvSection& unit = *list->Objects(i);
      places.push_back({unit.Start, unit.MneStart});
      for (const auto& net : unit.Nets) places.push_back({net->Start, net->MneStart});
    }
  PLC->SectionsToImage();
  std::vector<uint8_t> laid(m.Image, m.Image + TPLCMem::kImageSize);
  // Everything back as it was, the image first.
  std::memcpy(m.Image, held.data(), held.size());
  m.SubStart = subStart;
  m.ProgramEnd = programEnd;
  size_t next = 0;
  for (const SectionList* list : {&PLC->MainSections, &PLC->SubSections})
    for (int i = 0; i < list->Count(); ++i) {
      TTvSection& unit = *list->Objects(i);
      unit.Start = places[next].first;
      unit.MneStart = places[next++].second;
      for (const auto& net : unit.Nets) {
        net->Start = places[next].first;
        net->MneStart = places[next++].second;
      }
    }
  LeaveOutSums(held, newer);
  LeaveOutSums(laid, newer);
  const auto differ = std::mismatch(held.begin(), held.end(), laid.begin());
  if (differ.first == held.end()) return std::nullopt;
  const uint32_t at = uint32_t(differ.first - held.begin());
  char what[96];
  std::snprintf(what, sizeof what, " (the image holds %02X, the units give %02X)", held[at], laid[at]);
  return Broken{"screen-file", "the units laid out do not give the program the project holds: image byte " +
                                   Hex4(at) + what};
}

std::optional<Broken> RunBlockClosed(bool otherProject) {
  const bool open = PLC->IsRunEditOpen() || PLC->RunEditPending;
  if (!open) return std::nullopt;
  if (Quillon->LinkState < 2 && !PLC->Simulating())
    return Broken{"screen-file", "a RUN-mode edit block is open offline"};
  if (!PLC->Connected() && !PLC->Simulating())
    return Broken{"screen-file", "a RUN-mode edit block is open without a link or a simulation"};
  if (otherProject) return Broken{"screen-file", "a RUN-mode edit block is open in another project"};
  return std::nullopt;
}

std::optional<Broken> Saveable(const StepDone& step) {
  for (const QString& text : step.shown) {
    if (text == kPasswordError)
      return Broken{"saveable", "the step's save was refused with \"Password Error!!\""};
    if (text.startsWith(QString::fromUtf8(kSaveFailed)))
      return Broken{"saveable", "the step's save failed: \"" + text.toStdString() + "\""};
  }
  if (Quillon->LinkState == 0 || !PLC->ProjectMem) return std::nullopt;
  TPLCMem& m = *PLC->ProjectMem;
  if (m.PasswordError && !step.shown.contains(QString::fromUtf8(kVerifyFailed)))
    return Broken{"saveable", "the project's image is marked with a password error: 保存 will refuse it"};
  // The file the writer would write reads back whole, with the image.
  // The writer refreshes the image's marks and sums first; compared with the
  // image as it wrote it, then the image is put back.
  const std::vector<uint8_t> image(m.Image, m.Image + TPLCMem::kImageSize);
  const std::optional<std::vector<uint8_t>> file =
      BuildProjectFile(Quillon->Naming, Quillon->ProjectStores());
  const bool holdsImage = file && CheckProjectImage(file->data(), file->size(), m.Image) == TImageCheck::Same;
  std::memcpy(m.Image, image.data(), image.size());
  if (!file) return Broken{"saveable", "the writer gives no file: a record is too long"};
  TProjectFileContents contents;
  contents.Tables.RORSize = Quillon->Tables.RORSize;
  if (!ParseProjectRecords(file->data(), file->size(), contents))
    return Broken{"saveable", "the writer's file does not read back"};
  if (contents.ImageCheckFailed || contents.UnknownTag)
    return Broken{"saveable", "the writer's file reads back with a bad image record or a tag unknown"};
  if (!holdsImage) return Broken{"saveable", "the writer's file does not hold the project's image"};
  return std::nullopt;
}

void ProgramAgreement::Start() {
  inStep_ = false;
  refusedChange_.clear();
}

void ProgramAgreement::BeforeStep(const std::string& linkIni) {
  linkIni_ = linkIni;
  file_ = Quillon->ProjectFile;
  bytes_ = ProjectBytes();
}

std::optional<Broken> ProgramAgreement::AfterStep(const StepDone& step, bool otherProject,
                                                  const std::string& linkIni, const ControllerDump& dump) {
  if (auto b = RefusedClear(step, linkIni)) return b;
  if (auto b = RunBlockClosed(otherProject)) return b;
  if (auto b = UnitsLaidOut()) return b;
  if (auto b = Saveable(step)) return b;
  if (otherProject || step.reloads) refusedChange_.clear();
  if (step.stopped && std::any_of(step.received.begin(), step.received.end(), [](const auto& r) {
        return r.body.rfind("12", 0) == 0 || Contains(kDownloadBlocks, r.body.substr(0, 2));
      }))
    downloadCut_ = true;
  if (auto b = ChangeOverRefused(step, refusedChange_)) return b;
  // A whole download (a command's own, or one that follows a comment
  // relocation) the program ended puts the two in step again.
  if (!PLC->ChangeNotTaken && std::any_of(step.received.begin(), step.received.end(), [](const auto& r) {
        return Contains(kDownloadBlocks, r.body.substr(0, 2)) && r.digit >= 0 && TakenAsAnswer(r.digit);
      }))
    refusedChange_.clear();
  return Controller(step, otherProject, dump);
}

std::optional<Broken> ChangeOverRefused(const StepDone& step, std::string& refused) {
  for (const peer::ReceivedRequest& r : step.received) {
    if (r.body.rfind("1D", 0) != 0) continue;
    // A copy of the refused change sent again is not another change; one
    // the controller took gave it the change after all.
    if (!refused.empty() && r.body == refused && r.digit >= 0 && TakenAsAnswer(r.digit)) {
      refused.clear();
      continue;
    }
    if (!refused.empty() && r.body != refused)
      return Broken{"change-over-refused",
                    "a program change went out over a program that lacks one the controller refused (" +
                        refused.substr(0, 24) + "...), placed by the project's addresses and sums"};
    if (r.digit >= 0 && !TakenAsAnswer(r.digit)) refused = r.body;
  }
  return std::nullopt;
}

std::optional<Broken> ProgramAgreement::Controller(const StepDone& step, bool otherProject,
                                                   const ControllerDump& dump) {
  const std::string item = step.Item();
  const bool clean = step.fired.empty() && !step.gaveUp && !step.stopped;
  if (!Online()) {
    inStep_ = false;
    refusedChange_.clear();
    return std::nullopt;
  }
  if (ProgramRequestFaulted(step) || otherProject || step.reloads) inStep_ = false;
  // What puts the two in step: a download, a comparison that found them the
  // same, a 联机 that found them equal (or downloaded).
  const int differs = int(step.shown.indexOf(QString::fromUtf8(kOnlineDiffers)));
  if (step.shown.contains(QString::fromUtf8(kCompareSame)) && !step.stopped && !step.gaveUp) inStep_ = true;
  const bool downloaded = differs >= 0 && step.picks.value(differs) == QMessageBox::Yes;
  if (clean && (item == "ActionSaveAsToPLC" || (item == "ActionOnLine" && downloaded)) && step.note.empty()) {
    inStep_ = true;
    downloadCut_ = false;
  }
  // A download cut short by the user's 取消 leaves the controller a mix of two
  // programs, its sums and header of one and blocks of the other: a 联机 that
  // reads it into a project builds that project's own, and only a whole
  // download puts the two in step again.
  if (clean && item == "ActionOnLine" && step.note.empty() && differs < 0 && !downloadCut_) inStep_ = true;
  if (inStep_) refusedChange_.clear();
  if (!inStep_ || PLC->IsRunEditOpen()) return std::nullopt;
  const std::optional<std::vector<uint8_t>> memory = dump();
  if (!memory || memory->size() < TPLCMem::kImageSize) return std::nullopt;
  const TPLCMem& m = *PLC->ProjectMem;
  const auto at = ProgramDifference(m.Image, memory->data(), m.IsNewLayout(), m.ProgramStart);
  if (!at) return std::nullopt;
  char what[64];
  std::snprintf(what, sizeof what, " (project %02X, controller %02X)", m.Image[*at], (*memory)[*at]);
  inStep_ = false;
  return Broken{"controller-program",
                "in step with the controller, its program differs from the project's at " + Hex4(*at) + what};
}

std::optional<Broken> ProgramAgreement::RefusedClear(const StepDone& step, const std::string& linkIni) const {
  // A close the user gave (held through a wait, it may come in this step)
  // takes the project away by the user's doing.
  if (step.Item() != "ActionClearPLC" || step.userClosed) return std::nullopt;
  const auto refused = std::find_if(step.fired.begin(), step.fired.end(), [](const peer::PeerFault& f) {
    return Contains(kClears, f.command) && f.kind == peer::FaultKind::Refuse && !TakenAsAnswer(f.arg);
  });
  if (refused == step.fired.end()) return std::nullopt;
  const std::string cause = "清除资料's request " + refused->command + " was refused with error digit " +
                            std::to_string(refused->arg);
  std::string lost;
  // A project without a file may be saved under a name of its own when the
  // clear offers to save it first: the same project, now with a file.
  if ((!file_.empty() && Quillon->ProjectFile != file_) || Quillon->LinkState == 0)
    lost += ", the project it had open is gone";
  else if (ProjectBytes() != bytes_)
    lost += ", the project changed";
  if (linkIni != linkIni_) lost += ", the connection profile changed";
  if (lost.empty()) return std::nullopt;
  return Broken{"refused-clear", cause + "; yet" + lost.substr(1)};
}

}  // namespace sequences
