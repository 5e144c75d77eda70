// "系统备份 ...": copies the connected controller into one enciphered system
// backup file. The user chooses the areas, confirms the program ID and the
// password, chooses the protection and writes a description; the
// whole-controller read runs under the progress window, and the chosen
// records with their CRC are enciphered in memory and written atomically
// (no plain copy ever lies on disk).
#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>
#include <utility>

#include "editor/dialogs/TFormPassword.h"
#include "frame/TFormFileDes.h"
#include "frame/TFormPLCSysBackPsw.h"
#include "frame/TFormPLCSysBackSet.h"
#include "frame/TQuillon.h"
#include "frame/TransferForms.h"
#include "frame/core/BackupImage.h"
#include "frame/core/ImageRecords.h"
#include "frame/core/ProgramState.h"
#include "link/TFormLink.h"
#include "link/TFormPLCSysBack.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"
#include "tables/core/ExchangeFile.h"
#include "tvutil/MsgBox.h"
#include "widgets/CommandForms.h"
#include "widgets/ModalHook.h"

namespace {

constexpr int kBlocksPending = 1226, kBlocksCaption = 4249;
constexpr int kLadSaveClosed = 1220, kSaveCaption = 1021;
constexpr int kEnterProgramId = 4420, kProgramIdWrong = 4421;
constexpr int kEnterPassword = 4102, kPasswordWrong = 4103;
constexpr int kBackupCancelled = 4442, kUnprotectedCaption = 4426, kBackupCaption = 4438;
constexpr int kFileError = 4443, kBackupDone = 4444;
constexpr int kReadFailed = 4271;  // "读回PLC缓存器失败!"
constexpr TLinkState kOnline = 2;
constexpr uint16_t kFirstBackupCpu = 656, kNewCpuFamily = 1024, kFileRegCpuEnd = 1280;
constexpr uint16_t kProgramIdField = 132;

int SecretLength(const TPLCMem& m) { return m.IsNewLayout() ? 8 : 6; }

// Asks for the program ID until it matches; false on Cancel.
bool AskProgramId(const TPLCMem& m, AnsiString& entry) {
  for (;;) {
    if (!AskPassword(kEnterProgramId, SecretLength(m), entry)) return false;
    if (m.IsNewLayout() ? m.CheckTextField(kProgramIdField, entry) : entry == m.GetProgramID()) return true;
    WarningBox(kProgramIdWrong, kEnterProgramId);
  }
}

bool PasswordMatches(const TPLCMem& m, const AnsiString& entry) {
  return m.IsNewLayout() ? m.CheckPassword(kProgramPassword, entry)
                         : entry == m.GetPassword(kProgramPassword);
}

// Asks for the program password until it matches; false on Cancel.
bool AskProgramPassword(const TPLCMem& m, AnsiString& entry) {
  for (;;) {
    if (!AskPassword(kEnterPassword, SecretLength(m), entry)) return false;
    if (PasswordMatches(m, entry)) return true;
    WarningBox(kPasswordWrong, kEnterPassword);
  }
}

// The image can be taken; "Ladder Error!!" when not.
bool ImageUsable() {
  if (!PLC->IsImageInvalid()) return true;
  MsgBoxText("Ladder Error!!", "", 0);
  return false;
}

TBackupLinkProfile ProfileOf(const LinkIniInf& p) {
  TBackupLinkProfile l;
  l.Texts = {p.Name, p.Type, p.Address, p.Aux0, p.Aux1, p.Reserved};
  l.Baud = uint16_t(p.ValueA);
  l.Parity = uint16_t(p.ValueB);
  l.DataBits = uint16_t(p.DataBits);
  l.StopBits = uint16_t(p.StopBits);
  l.Station = uint8_t(p.Station);
  return l;
}

// The 70-byte state block: the station answered and, on newer CPUs, the
// port parameters and protocol flags. False at the first read that failed:
// a restore would write what stands in its place into the ports.
bool ReadStateBlock(TPLCStateBlock& b) {
  b = {};
  if (!PLC->ReadStationNumber(b[0])) return false;
  if (PLC->CPUType() < kNewCpuFamily) return true;
  const struct {
    const char* ref;
    size_t at;
  } kWords[] = {{"R4050", 2},  {"R4146", 4},  {"R4158", 6}, {"R4161", 8},
                {"R4043", 10}, {"R4044", 12}, {"R4047", 20}};
  for (const auto& w : kWords) {
    uint16_t v = 0;
    if (!PLC->ReadRegisters(w.ref, &v, 1)) return false;
    b[w.at] = uint8_t(v);
    b[w.at + 1] = uint8_t(v >> 8);
  }
  return true;
}

}  // namespace

void TQuillon::CreateSystemBackupActions() {
  ActionReadSysToFile = new QAction(QString::fromUtf8("系统备份 ..."), this);
  ActionReadSysToFile->setObjectName("ActionReadSysToFile");
  PlcMenu()->addAction(ActionReadSysToFile);
  connect(ActionReadSysToFile, &QAction::triggered, this, &TQuillon::ActionReadSysToFileExecute);
  connect(PlcMenu(), &QMenu::aboutToShow, this, &TQuillon::UpdateSystemBackupActions);
  UpdateSystemBackupActions();
}

void TQuillon::UpdateSystemBackupActions() {
  const bool enabled = LinkState >= kOnline && PLC->Connected() && PLC->CPUType() >= kFirstBackupCpu;
  for (QAction* a : {ActionReadSysToFile, ActionReadFileToSys})
    if (a) a->setEnabled(enabled);
}

void TQuillon::CancelSystemBackup() {
  if (TimerClock) TimerClock->stop();
  if (Gauge) Gauge->hide();
  // Ended before the box: no block goes out, nor out again, while it stands.
  EndSystemTransfer();
  WarningBox(kBackupCancelled, kBackupCaption);
}

void TQuillon::EndSystemTransfer() {
  if (Gauge) Gauge->hide();
  PLC->EndSysFile();
  // Nothing else starts the clock again, and without it nothing polls.
  if (TimerClock && LinkState >= kOnline && PLC->Medium != lmNone) TimerClock->start();
}

void TQuillon::ActionReadSysToFileExecute() {
  UpdateSystemBackupActions();
  if (!ActionReadSysToFile->isEnabled()) return;
  if (ProgramBlockPending) {
    InformationBox(kBlocksPending, kBlocksCaption);
    return;
  }
  if (PLC->IsLadSaveClosed()) {
    InformationBox(kLadSaveClosed, kSaveCaption);
    return;
  }
  if (!PLC->CheckRunEditDone() || !PLC->CheckProgramSeries(1)) return;
  TPLCMem& m = *PLC->ProjectMem;

  // The areas: the file-register box only where such registers exist.
  TFormPLCSysBackSet& set = FormOf(FormPLCSysBackSet);
  const uint16_t cpu = PLC->CPUType();
  const bool fileRegs = cpu >= kNewCpuFamily && cpu < kFileRegCpuEnd;
  set.LabelBackFReg->setVisible(fileRegs);
  if (!fileRegs) set.LabelBackFReg->setChecked(false);
  if (ExecModal(set) != QDialog::Accepted) return;
  TFormPLCSysBack& progress = FormOf(FormPLCSysBack);
  const std::pair<QLabel*, QCheckBox*> kAreas[] = {
      {progress.LabelBackDiscr, set.LabelBackDiscr}, {progress.LabelBackSDiscr, set.LabelBackSDiscr},
      {progress.LabelBackReg, set.LabelBackReg},     {progress.LabelBackSReg, set.LabelBackSReg},
      {progress.LabelBackTCReg, set.LabelBackTCReg}, {progress.LabelBackFReg, set.LabelBackFReg},
  };
  for (const auto& [label, box] : kAreas) label->setEnabled(box->isChecked());
  const bool state = set.LabelBackPLCSys->isChecked(), program = set.LabelBackLad->isChecked();

  const LinkIniInf* profile = SelectedLinkProfile();
  if (profile == nullptr) return;
  TTagFileHeader header = MakeFileHeader(Naming, ModelName, m);

  AnsiString programId;
  if (state && !m.GetProgramID().empty() && !AskProgramId(m, programId)) return;
  AnsiString password;
  bool passwordAsked = false;
  const bool hasPassword = !m.GetPassword(kProgramPassword).empty();
  if (program) {
    if (!ImageUsable()) return;
    if (hasPassword) {
      if (!AskProgramPassword(m, password)) return;
      passwordAsked = true;
    }
  }

  TFormPLCSysBackPsw& psw = FormOf(FormPLCSysBackPsw);
  psw.RadioButton2->setEnabled(hasPassword);
  if (!hasPassword) psw.RadioButton1->setChecked(true);
  if (ExecModal(psw) != QDialog::Accepted) return CancelSystemBackup();
  AnsiString protection;
  if (psw.RadioButton2->isChecked()) {
    if (!passwordAsked && !ImageUsable()) return;
    bool kept = hasPassword && (passwordAsked || AskProgramPassword(m, password));
    if (kept) {
      if (!PasswordMatches(m, password)) {
        WarningBox(kPasswordWrong, kEnterPassword);
        return;
      }
      protection = m.IsNewLayout() ? password : m.GetPassword(kProgramPassword);
    } else {
      WarningBox(kBackupCancelled, kUnprotectedCaption);
    }
  }
  SetBackupHeaderFields(header, programId, protection);

  const AnsiString path = ChooseFile(*SaveDialogJSB);
  if (path.empty()) return;
  TFormFileDes& des = FormOf(FormFileDes);
  des.Memo1->clear();
  des.Memo1->setReadOnly(false);
  if (ExecModal(des) != QDialog::Accepted) return CancelSystemBackup();

  TBackupContent content;
  content.Description = ToGbk(des.Memo1->toPlainText());
  if (state) {
    content.HasState = true;
    content.Link = ProfileOf(*profile);
    if (!ReadStateBlock(content.State)) {
      WarningBox(kReadFailed, kBackupCaption);
      return CancelSystemBackup();
    }
  }

  progress.LabelbBackPLCSys->setEnabled(state);
  progress.LabelBackLad->setEnabled(program);
  // A warning digit of the controller's meanwhile clears it: the read failed.
  PLC->SysBackupOK = true;
  if (!PLC->StartReadSysToFile() || ExecModal(progress) != QDialog::Accepted) return CancelSystemBackup();
  if (!std::exchange(PLC->SysBackupOK, false)) {
    EndSystemTransfer();
    InformationBox(kBackupCancelled, kBackupCaption);
    return;
  }

  if (program) content.ImageRecords = MakeImageRecords(m.Image, m.OSVersion);
  TBackupAreaChoice choice;
  choice.Bits = progress.LabelBackDiscr->isEnabled();
  choice.SpecialBits = progress.LabelBackSDiscr->isEnabled();
  choice.Registers = progress.LabelBackReg->isEnabled();
  choice.ExtraRegisters = choice.Registers && cpu >= kNewCpuFamily;
  choice.SpecialRegisters = progress.LabelBackSReg->isEnabled();
  choice.TimerCounter = progress.LabelBackTCReg->isEnabled();
  choice.FileRegisters = progress.LabelBackFReg->isEnabled();
  TakeBackupAreas(PLC->SysBackupTable, choice, content);
  const std::vector<uint8_t> plain = BuildBackupImage(header, content);
  if (plain.empty() || !WriteBackupFile(path, plain, CryptLib1)) {
    WarningBox(kFileError, kBackupCaption);
    return;
  }
  InformationBox(kBackupDone, kBackupCaption);
}
