// The project-information command: the project's name, description and
// calendar option, and its move to another PLC model, across the layout
// families of the image (the limits of the two newest families checked
// before anything in the image changes) or within the old generations with
// the code engine checking the program for the new code generation.
#include "frame/ProjectInfoCommands.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "editor/dialogs/TFormCheck.h"
#include "frame/MessagePane.h"
#include "frame/TFormProject.h"
#include "frame/TQuillon.h"
#include "frame/core/FamilyLimits.h"
#include "frame/core/SyntaxTakeover.h"
#include "hardware/core/ModuleDatabase.h"
#include "model/ImageLayout.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "quillcore/Quillcore18.h"
#include "tvutil/MsgBox.h"
#include "widgets/CommandForms.h"
#include "widgets/ModalHook.h"

namespace {

// OS versions are compared as thresholds: 0x500 up to 0x54F is one layout family, and everything
// from 0x550 on is the next.
constexpr uint16_t kFamily500 = 0x500, kFamily550 = 0x550;
constexpr int kProjectInfoCaption = 4492;  // "项目信息"

family_limits::Usage UsageOf(const TPLCMem& image) {
  family_limits::Usage u;
  u.programWords = image.GetProgramUsed();
  u.vectorBytes = int(image.GetVectorEnd()) - int(image.GetVectorHead());
  u.docWords = image.GetDocUsed();
  u.rorWords = image.GetRORSize();
  return u;
}

}  // namespace

// Asks before a conversion and leaves the image untouched. Just the first limit exceeded is told,
// so a project over two limits meets the second one on the next try. withROR says whether the
// register area counts.
bool TQuillon::FitsLayoutFamily(uint16_t targetOS, bool withROR) {
  const auto exceeded = family_limits::FirstExceeded(targetOS, UsageOf(*PLC->ProjectMem), withROR);
  if (!exceeded) return true;
  MsgBoxStr(Format(LoadStr(exceeded->messageId).c_str(), exceeded->shown), kProjectInfoCaption,
            MB_OK | MB_ICONSTOP);
  return false;
}

// The family argument is what the image holds now, targetOS what it must become. True also means
// that nothing needed converting: target 0x510 with family 0x500 leaves the image alone, while
// family 0x550 or 0x400 is converted to the 0x500 layout. False comes from the limits, before any
// change.
bool TQuillon::ConvertLayoutFamily(uint16_t targetOS, uint16_t family) {
  if (!FitsLayoutFamily(targetOS, true)) return false;
  TPLCMem& image = *PLC->ProjectMem;
  if (targetOS < kFamily500 && family < kFamily500) return true;
  if (targetOS >= kFamily550) {
    if (family < kFamily550) image.ConvertToLayout550();
  } else if (targetOS >= kFamily500) {
    if (family >= kFamily550 || family < kFamily500) image.ConvertToLayout500();
  } else {
    // The early return above took the case of both sides below 0x500, so the image comes from a
    // 0x500 or 0x550 layout here.
    image.ConvertToLayout400();
  }
  return true;
}

namespace {

constexpr uint16_t kFamilyOld2 = 0x300, kFamily400 = 0x400;
constexpr int kTranslateFailed = 1174;      // "无法转换至新的设定PLC型号,是否查看细节?"
constexpr int kTranslateCaption = 1160;     // "PLC型号转换"
constexpr int kFindingText = 128;           // bytes of one finding's text
constexpr uint8_t kMAControllerBit = 0x20;  // status byte 0

// The family a comparison as a whole sees: both old generations are one.
uint16_t WholeFamily(uint16_t os) {
  // For example 0x210 and 0x320 both give 0x300 and compare equal, while 0x320 and 0x400 do not.
  if (os < kFamily400) return kFamilyOld2;
  if (os < kFamily500) return kFamily400;
  return os < kFamily550 ? kFamily500 : kFamily550;
}

bool IsMC(const TVarkoModule& m) { return m.AuxType == 'C'; }

// The two model bytes of the image's layout.
std::pair<uint32_t, uint32_t> ModelBytes(const TPLCMem& image) {
  // The offsets follow the image's present OSVersion, so a pair fetched on one side of 0x400 does
  // not serve an image on the other side.
  if (image.OSVersion < kFamily400) return {image_layout::old::kCodeSizeMark, image_layout::old::kFlags};
  return {image_layout::sys::kFormatMark, image_layout::sys::kModelFlags};
}

// The series the image's contents show, for the message that names it.
const char* ContentSeries(uint16_t family) {
  if (family >= kFamily550) return "Jq";
  return family >= kFamily500 ? "Jqz" : "Vks";
}

// The test is not symmetric: an OS of 0x520 accepts contents of 0x500 and 0x550, but an OS of
// 0x550 refuses contents of 0x500.
bool ContentsFitOS(uint16_t os, uint16_t contents) {
  if (os >= kFamily550) return contents >= kFamily550;
  if (os >= kFamily500) return contents >= kFamily500;
  return contents < kFamily500;
}

void InfoBox(const AnsiString& text, int flags) { MsgBoxStr(text, kProjectInfoCaption, flags); }

// The image's system block moved into the family of a model of OS targetOS
// (one of the new-layout families, or back to the 0x400 layout), whatever
// its read-only register area holds; an image already of that family stays.
void MoveSystemBlock(TPLCMem& image, uint16_t targetOS) {
  // Unlike ConvertLayoutFamily, this checks no limits and does not look at the detected family;
  // the caller has to ask FitsLayoutFamily first for a target of 0x500 or above.
  if (targetOS >= kFamily550)
    image.ConvertToLayout550();
  else if (targetOS >= kFamily500)
    image.ConvertToLayout500();
  else
    image.ConvertToLayout400();
}

// What the project-information command can change of a project. A change
// the user made is a modification: the project is then offered for saving
// when it closes.
struct ProjectFacts {
  AnsiString name, description, model;
  bool calendar = false;
  std::vector<uint8_t> image;
  uint16_t os = 0;
  uint8_t modelClass = 0, hMark = 0;
  // Compares member by member, the image by its bytes, so a field added here takes part in the
  // decision without further code.
  bool operator==(const ProjectFacts&) const = default;
};

ProjectFacts FactsOf(const TQuillon& form) {
  const TPLCMem& m = *PLC->ProjectMem;
  // The values are matched by position and must keep the order of the members in ProjectFacts. The
  // image is copied whole, because the command edits it in place.
  return {form.ProjectName,
          form.ProjectDescription,
          form.ModelName,
          form.CalendarOption,
          std::vector<uint8_t>(m.Image, m.Image + TPLCMem::kImageSize),
          m.OSVersion,
          m.ModelClass,
          m.HModelMark};
}

// Marks the project modified on every way out of the command that changed it.
class ChangeMarker {
 public:
  explicit ChangeMarker(TQuillon& form) : form_(form), before_(FactsOf(form)) {}
  ~ChangeMarker() {
    // Compares states instead of tracking edits: a change that was put back before the return
    // leaves no mark, and a refused command that did change something still sets it.
    if (!(FactsOf(form_) == before_)) form_.SetModified(true, kNoArea);
  }
  ChangeMarker(const ChangeMarker&) = delete;
  ChangeMarker& operator=(const ChangeMarker&) = delete;

 private:
  TQuillon& form_;
  const ProjectFacts before_;
};

}  // namespace

// Gives the model name for a project that has none. Class 16 is MA and 64 is MC; another class
// gives an empty name. Class 64 with OS 0x320 gives ModelVkeMC, and from 0x500 on one name serves
// both classes.
AnsiString TQuillon::DefaultMainUnit(uint8_t modelClass, uint16_t os) const {
  if (modelClass != 16 && modelClass != 64) return {};
  const bool mc = modelClass == 64;
  if (os < kFamilyOld2) return (mc ? Naming.ModelVKMC : Naming.ModelVKMA).Get();
  if (os < kFamily400) return (mc ? Naming.ModelVkeMC : Naming.ModelVkeMA).Get();
  if (os < kFamily500) return (mc ? Naming.ModelVksMC : Naming.ModelVksMA).Get();
  return (os < kFamily550 ? Naming.ModelJqzM : Naming.ModelJqM).Get();
}

void TQuillon::TakeOverProjectForm() {
  ProjectName = ToGbk(FormProject->EditName->text());
  // The edit field separates lines with a bare line feed, while the project keeps carriage return
  // and line feed.
  ProjectDescription = ToGbk(FormProject->MemoDescription->toPlainText().replace("\n", "\r\n"));
  CalendarOption = FormProject->CheckBoxCalendar->isChecked();
}

void TQuillon::ActionProjectInfExecute() {
  TTvPLC& plc = *PLC;
  TPLCMem& image = *plc.ProjectMem;
  // An open RUN-mode edit has to be settled first; otherwise the command ends before the form is
  // filled.
  if (!plc.CheckRunEditDone()) return;
  if (!IsKnownModel()) {
    MsgBoxStr(Format(LoadStr(1092).c_str(), ModelName.c_str()), kProjectInfoCaption, MB_OK);
    return;
  }
  // The form is made once and reused, so its fields are filled again on each call and do not show
  // an earlier, cancelled entry.
  if (!FormProject) FormProject = new TFormProject(this);
  FormProject->EditName->setText(FromGbk(ProjectName));
  FormProject->MemoDescription->setPlainText(FromGbk(ProjectDescription));
  if (ModelName.empty()) ModelName = DefaultMainUnit(image.ModelClass, image.OSVersion);
  FormProject->SelectModel(ModelName);
  const AnsiString oldModel = ModelName;
  // Has to follow SelectModel. A disabled box keeps the state it has, and TakeOverProjectForm
  // reads that state all the same.
  if (FormProject->CheckBoxCalendar->isEnabled()) FormProject->CheckBoxCalendar->setChecked(CalendarOption);
  // Made after the default model name is filled in, so that filling in a missing name does not
  // count as a change by the user.
  const ChangeMarker marker(*this);
  if (ExecModal(*FormProject) != QDialog::Accepted || !FormProject->SelectedModel) return;
  const TVarkoModule& m = *FormProject->SelectedModel;

  if (m.Name == oldModel) {
    // With the model kept, the layout found in the contents is held against the OS version: OS
    // 0x520 over contents of 0x400 is refused with the series "Vks", and the form's entries are
    // not taken over.
    const uint16_t contents = image.DetectLayoutFamily();
    if (image.OSVersion >= kFamily400 && !ContentsFitOS(image.OSVersion, contents)) {
      InfoBox(Format(LoadStr(1164).c_str(), ContentSeries(contents)), MB_OK);
      return;
    }
    TakeOverProjectForm();
    RefreshProjectRoot();
    return;
  }
  if (plc.Connected()) {
    // While connected, the model may change within the controller's family but not across it; the
    // two generations below 0x400 count as one.
    if (WholeFamily(m.MinOS) != WholeFamily(image.OSVersion)) {
      MsgBox(1072, kProjectInfoCaption, MB_OK | MB_ICONSTOP);
      return;
    }
    if ((plc.StatusByte(0) & kMAControllerBit) && IsMC(m)) {
      MsgBox(4495, kProjectInfoCaption, MB_OK | MB_ICONSTOP);
      return;
    }
  }
  // There is no direct step between the generations below 0x400 and the families from 0x500 on.
  // Upward, a project can go through a 0x400 model with two commands; downward, the way ends at
  // 0x400, since ChangeOldLayoutModel refuses the next step.
  if ((m.MinOS >= kFamily500 && image.OSVersion < kFamily400) ||
      (m.MinOS < kFamily400 && image.OSVersion >= kFamily500)) {
    InfoBox(Format(LoadStr(1075).c_str(), Naming.SeriesName(3).c_str(), Naming.SeriesName(1).c_str()),
            MB_OK | MB_ICONSTOP);
    return;
  }
  // The project command leaves the ROR size to the 0x550 family.
  if (m.MinOS >= kFamily500 && !FitsLayoutFamily(m.MinOS, m.MinOS < kFamily550)) return;

  const uint8_t modelClass = IsMC(m) ? 64 : 16;
  // One side at 0x500 or above is enough for the move of the system block, as with 0x400 to 0x500
  // or 0x550 to 0x400. With both sides below, the code engine decides.
  if (m.MinOS >= kFamily500 || image.OSVersion >= kFamily500) {
    MoveSystemBlock(image, m.MinOS);
    SetStatusPanelText(6, image.GetUsageText());
    TakeOverProjectForm();
    ModelName = m.Name;
    image.HModelMark = !ModelName.empty() && ModelName[0] == 'H' ? 1 : 0;
    ShowProjectRoot();
    image.SetModel(modelClass, m.MaxOS);
    // Comes after the block move and SetModel, so that the sums cover the image as these leave it.
    image.UpdateChecksums(false);
    SetLadSysPara(image.GetRORSize(), image.GetModelGeneration(), plc.GetLadOSVersion(), plc.GetLadFlags());
  } else if (!ChangeOldLayoutModel(m)) {
    return;
  }
  RefreshTables();
  RefreshMainSections();
  RefreshSubSections();
  RefreshStatusPages();
  RefreshProjectRoot();
}

// Changes the model with both sides below 0x500: the image is marked for the new model, the engine
// checks the program, and the model name follows if there are no findings. The form's name,
// description and calendar option are taken over first and stay even when the model change is
// refused.
bool TQuillon::ChangeOldLayoutModel(const TVarkoModule& m) {
  TPLCMem& image = *PLC->ProjectMem;
  TakeOverProjectForm();
  const auto [byteA, byteB] = ModelBytes(image);
  // For a target below 0x400 these two bytes are overwritten before the check, so their values are
  // kept for a refusal.
  const uint8_t keptA = image.Image[byteA], keptB = image.Image[byteB];
  const uint8_t modelClass = IsMC(m) ? 64 : 16;
  if (m.MinOS < kFamily400) {
    if (image.OSVersion >= kFamily400) {
      InfoBox(Format(LoadStr(4499).c_str(), Naming.SeriesName(2).c_str(), Naming.SeriesName(1).c_str()),
              MB_OK | MB_ICONSTOP);
      return false;
    }
    // An MC model with MinOS 0x300 and the program at the old layout's standard start gets 'S'
    // here and 7 in the flags; with another start it gets 'T'.
    image.Image[image_layout::old::kCodeSizeMark] =
        m.MinOS < kFamilyOld2 ? 0xFF : (image.ProgramStart == image_layout::old::kProgramStart ? 'S' : 'T');
    image.Image[image_layout::old::kFlags] = IsMC(m) ? 7 : 5;
  } else if (image.OSVersion < kFamily400 && !ConvertToCodeSize20()) {
    return false;
  }
  image.UpdateChecksums(false);
  // The low part is the generation and 16 is added for MC: an MC model at 0x300 gives 3 + 16 = 19,
  // an MA model at 0x400 gives 4.
  const uint8_t generation = uint8_t((m.MinOS < kFamilyOld2  ? 2
                                      : m.MinOS < kFamily400 ? 3
                                                             : 4) +
                                     (IsMC(m) ? 16 : 0));
  if (TranslateLadderVersion(generation, m.MaxOS, false)) {
    ModelName = m.Name;
    ShowProjectRoot();
    image.SetModel(modelClass, m.MaxOS);
    image.UpdateChecksums(false);
    return true;
  }
  const auto [backA, backB] = ModelBytes(image);
  image.Image[backA] = keptA;
  image.Image[backB] = keptB;
  image.UpdateChecksums(false);
  // Yes runs the same check a second time, now with its findings listed; the change stays refused
  // either way.
  if (MsgBox(kTranslateFailed, kTranslateCaption, MB_YESNO | MB_ICONQUESTION) == IDYES)
    TranslateLadderVersionReport(generation, m.MaxOS, false);
  return false;
}

bool TQuillon::TranslateLadderVersion(uint8_t generation, uint16_t os, bool online) {
  return CheckCodeGeneration(generation, os, online, false);
}

bool TQuillon::TranslateLadderVersionReport(uint8_t generation, uint16_t os, bool online) {
  return CheckCodeGeneration(generation, os, online, true);
}

// Runs the engine on a copy of the image and succeeds with a count of zero. The slot values are
// then synchronised from the translated copy; with findings, that copy is dropped.
bool TQuillon::CheckCodeGeneration(uint8_t generation, uint16_t os, bool online, bool report) {
  TFormDockMessage& messages = MessagePane(*this);
  if (report) messages.ClearCheckMessages();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const TPLCMem& image = *PLC->ProjectMem;
  std::vector<uint16_t> work(TPLCMem::kImageSize / 2);
  std::memcpy(work.data(), image.Image, TPLCMem::kImageSize);
  // Goes in as the limit on findings and comes back as their number.
  int32_t count = ClampCheckLimit(ErrorCnt);
  auto codes = std::make_unique<int32_t[]>(kSyntaxReportSize);
  auto positions = std::make_unique<int32_t[]>(kSyntaxReportSize);
  auto texts = std::make_unique<char[]>(size_t(kSyntaxReportSize) * kFindingText);
  TranLadderVerEx(work.data(), image.GetMemWords(), generation, os, 0, &count, codes.get(), positions.get(),
                  texts.get());
  if (count == 0) PLC->SyncSlotValues(reinterpret_cast<const uint8_t*>(work.data()), online, false);
  QApplication::restoreOverrideCursor();
  if (report && count > 0) {
    // The list is cut to the size of the arrays, while the form below shows the full count.
    const int before = AddEngineFindings(messages, codes.get(), positions.get(), texts.get(), kFindingText,
                                         std::min(count, int32_t(kSyntaxReportSize)));
    TFormCheck& check = FormOf(FormCheck);
    check.PanelError->setText(QString::number(count));
    check.PanelWarring->setText("0");
    ExecModal(check);
    ShowNewFindings(messages, before);
  }
  return count == 0;
}

namespace {

// The action of the submenu of that object name, under that caption and name; none without the submenu.
QAction* MenuParent(TQuillon& form, const char* menuName, const char* caption, const char* name) {
  auto* menu = form.findChild<QMenu*>(menuName);
  if (!menu) return nullptr;
  menu->setTitle(QString::fromUtf8(caption));
  QAction* parent = menu->menuAction();
  parent->setObjectName(name);
  return parent;
}

}  // namespace

void CreateProjectInfoCommands(TQuillon& form) {
  form.ActionProjectInf = new QAction(QString::fromUtf8("专案信息"), &form);
  form.ActionProjectInf->setObjectName("ActionProjectInf");
  const QList<QAction*> items = form.MMProject->actions();
  // Inserting before a null action appends, which covers an empty menu.
  form.MMProject->insertAction(items.isEmpty() ? nullptr : items.first(), form.ActionProjectInf);
  QObject::connect(form.ActionProjectInf, &QAction::triggered, &form, &TQuillon::ActionProjectInfExecute);

  form.ActionProjectInfo = MenuParent(form, "MMProtection", "专案设定", "ActionProjectInfo");
  form.ActionDocument = MenuParent(form, "MMComment", "注解", "ActionDocument");
  form.ActionCodeSize = MenuParent(form, "MMCodeSize", "程序转换", "ActionCodeSize");
  // The comment items belong to the project menu, after its protection items.
  if (form.ActionDocument && form.ActionProjectInfo) {
    form.menuBar()->removeAction(form.ActionDocument);
    // The list is fetched again because the command inserted above has shifted the positions.
    const QList<QAction*> all = form.MMProject->actions();
    const qsizetype at = all.indexOf(form.ActionProjectInfo);
    // With the protection item at 3 of 6, the comment item goes before the one at 4. If it is last
    // or not in this menu, the null puts the comment item at the end.
    form.MMProject->insertAction(at >= 0 && at + 1 < all.size() ? all[at + 1] : nullptr, form.ActionDocument);
  }
  UpdateProjectInfoCommands(form);
}

// Nothing here watches LinkState, so this has to be called again when it changes. An action whose
// submenu was not found is null and is passed over.
void UpdateProjectInfoCommands(TQuillon& form) {
  const bool open = form.LinkState != 0;
  for (QAction* a : {form.ActionProjectInf, form.ActionProjectInfo, form.ActionDocument, form.ActionCodeSize})
    if (a) a->setEnabled(open);
}
