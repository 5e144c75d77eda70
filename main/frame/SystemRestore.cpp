// "系统还原 ...": writes a system backup (".jsb") or a register backup
// (".xrd") back into the connected controller. The file is deciphered and
// checked in memory; a protected backup asks for its password or the
// one-time encrypted password of the key value shown; the program replaces
// the project's only after every check has passed; the chosen areas go to
// the controller under the progress window, with the link's own port and
// protocol settings kept so that the link goes on working.
#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTime>
#include <QTimer>

#include "frame/BackupPasswordForms.h"
#include "frame/TFormFileDes.h"
#include "frame/TQuillon.h"
#include "frame/core/BackupImage.h"
#include "frame/core/BackupRestore.h"
#include "frame/core/ImageRecords.h"
#include "frame/core/PlcIdRequest.h"
#include "frame/core/ProjectFile.h"
#include "frame/core/RegBackupFile.h"
#include "link/LinkPortMove.h"
#include "link/TFormLink.h"
#include "link/TFormPLCSysBack.h"
#include "model/ImageBytes.h"
#include "model/LinkRefusal.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "quillcore/Quillcore18.h"
#include "tvutil/MsgBox.h"
#include "tvwin/Comm.h"
#include "widgets/CommandForms.h"
#include "widgets/ModalHook.h"

namespace {

constexpr int kFileError = 4445, kRestoreCaption = 4439, kCrcWrong = 4448, kBackupCaption = 4438;
constexpr int kFormatError = 4094, kOpenCaption = 4093, kNewerVersion = 1099, kNewerCaption = 1020;
constexpr int kSwapToNew = 4436, kSwapToOld = 4437;
constexpr int kStopAsk = 4111, kRunAsk = 4109, kRunCaption = 4321, kSyntaxErrors = 4108, kStopCaption = 4320;
constexpr int kPasswordWrong = 4103, kEncryptedWrong = 4423, kPasswordCaption = 4422,
              kEncryptedCaption = 4424;
constexpr int kModelDiffers = 1169, kModbusAsk = 1209, kModbusCaption = 1201;
constexpr int kRestoreDone = 4447, kMemoryPack = 4485, kMemoryPackBurn = 4482, kMemoryPackCaption = 4493;
constexpr uint16_t kOlderFamilyCpu = 0x300;
constexpr uint16_t kNewCpuFamily = 1024, kFileRegCpuEnd = 1280, kFlashCpuFirst = 0x500, kFlashCpuLast = 0x54F;
constexpr uint8_t kRunBit = 0x01, kMemoryPackBit = 0x08;
constexpr uint8_t kGeneration4 = 0x40;
constexpr size_t kModelClassAt = 176, kGenerationAt = 177, kToolVersionAt = 192;
constexpr size_t kImageStation = 424;
constexpr uint8_t kMcClass = 64;
constexpr size_t kSpecialRegCell = 14050, kSpecialRegFirst = 3840;
constexpr int kR4047 = 4047;
// Where the state block keeps R4047 (R4161 at 8, the port registers as kStatePortWords has them).
constexpr size_t kStateR4047 = 20;
static_assert(std::size(kStatePortWords) == kPortCount);
constexpr int kBackupProgram = 1055;
constexpr int kPortRateRefused = 4472, kPortCaption = 4470;
constexpr int kPortShut = 1117, kPortShutCaption = 1023;
constexpr TLinkState kSerialLink = 2;
constexpr uint32_t kStopPause = 300, kRunPause = 100;

uint16_t HeaderWord(const TTagFileHeader& h, size_t at) { return uint16_t(h[at] | h[at + 1] << 8); }

bool EndsWithXrd(const AnsiString& path) {
  return path.size() >= 4 && QString::fromStdString(path.substr(path.size() - 4)).toLower() == ".xrd";
}

QByteArray ReadWhole(const AnsiString& path, bool& opened) {
  QFile file(FromGbk(path));
  opened = file.open(QIODevice::ReadOnly);
  return opened ? file.readAll() : QByteArray();
}

// A word of the file's special registers as the table holds it.
uint16_t& SpecialCell(int r) { return PLC->SysBackupTable[kSpecialRegCell + size_t(r) - kSpecialRegFirst]; }
uint16_t StateWord(const TPLCStateBlock& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

void Pause(uint32_t ms) { PLC->Host().timers->Pause(ms); }

// The file's R4047 to the link's own port, which then leaves the link's
// protocol: its controller may not answer, and silence is no refusal. The
// link ends offline without a question. False when refused or never sent (told).
bool SwitchLinkPortProtocol(uint16_t r4047) {
  const auto modbus = [r4047] { return PLC->WriteRegister("R4047", r4047, false); };
  if (!PLC->TellNotTaken(PLC->Quietly(PLC->ClockPeriod(), true, modbus))) return false;
  PLC->EndLinkQuietly();
  return true;
}

// The main window's views of the program: its editors, tables and message lines.
class ProgramViews final : public TProgramViews {
 public:
  explicit ProgramViews(TQuillon& form) : form_(form) {}
  void CloseProgramViews() override { form_.CloseProgramViews(); }

 private:
  TQuillon& form_;
};

}  // namespace

void TQuillon::CreateSystemRestoreActions() {
  ActionReadFileToSys = new QAction(QString::fromUtf8("系统还原 ..."), this);
  ActionReadFileToSys->setObjectName("ActionReadFileToSys");
  PlcMenu()->addAction(ActionReadFileToSys);
  connect(ActionReadFileToSys, &QAction::triggered, this, &TQuillon::ActionReadFileToSysExecute);
  MMSysFilePswRand = new QAction(QString::fromUtf8("加密密码产生"), this);
  MMSysFilePswRand->setObjectName("MMSysFilePswRand");
  PlcMenu()->addAction(MMSysFilePswRand);
  connect(MMSysFilePswRand, &QAction::triggered, this, &TQuillon::MMSysFilePswRandClick);
  UpdateSystemBackupActions();
}

AnsiString TQuillon::MakeKeyValue() {
  return ::MakeKeyValue(uint32_t(QTime::currentTime().msecsSinceStartOfDay()), CryptLib2);
}

AnsiString TQuillon::MakeEncryptedPassword(const AnsiString& keyValue, const AnsiString& password) {
  return ::MakeEncryptedPassword(keyValue, password, CryptLib2);
}

void TQuillon::MMSysFilePswRandClick() {
  TFormPasswordB& f = FormOf(FormPasswordB);
  f.Edit1->clear();
  f.Edit2->clear();
  if (ExecModal(f) != QDialog::Accepted) return;
  const AnsiString password = ToGbk(f.Edit1->text()).substr(0, 6);
  const AnsiString key = ToGbk(f.Edit2->text()).substr(0, size_t(TCryptLib::kMaxPassword) - password.size());
  MsgBoxStr(MakeEncryptedPassword(key, password), kEncryptedCaption, MB_OK);
}

void TQuillon::AskRegConversion(bool generation4, uint16_t cpu) {
  const TFormPLCSysBack& p = FormOf(FormPLCSysBack);
  if (!p.LabelBackReg->isEnabled() && !p.LabelBackSReg->isEnabled() && !p.LabelBackTCReg->isEnabled() &&
      !p.LabelBackFReg->isEnabled())
    return;
  const AnsiString v3 = Naming.SeriesName(1), v4 = Naming.SeriesName(2);
  AnsiString text;
  if (cpu < kNewCpuFamily && generation4)
    text = Format(LoadStr(kSwapToOld).c_str(), v4.c_str(), v3.c_str());
  else if (cpu >= kNewCpuFamily && !generation4)
    text = Format(LoadStr(kSwapToNew).c_str(), v3.c_str(), v4.c_str());
  else
    return;
  if (MsgBoxStr(text, kRestoreCaption, MB_YESNO | MB_ICONQUESTION) == IDYES) SwapRegImageBytes(*PLC);
}

bool TQuillon::ReadSysFile(bool loadProgram, bool askConversion, TSysFileRead& out) {
  out = TSysFileRead();
  PLC->SysBackupHasHighD = false;
  const AnsiString path = ChooseFile(*OpenDialogJSB);
  if (path.empty()) return false;
  TFormPLCSysBack& p = FormOf(FormPLCSysBack);
  for (int area = 1; area <= 8; ++area) p.StepAreaLabel(area)->setEnabled(false);
  bool opened = false;
  const QByteArray bytes = ReadWhole(path, opened);
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
  if (EndsWithXrd(path)) {
    // Exactly the three register areas; anything else would be taken as them.
    if (!opened || size_t(bytes.size()) != reg_backup::kFileBytes ||
        !reg_backup::Unpack(data, size_t(bytes.size()), &PLC->SysBackupTable[TTvPLC::kRegFileFirstCell])) {
      WarningBox(kFileError, kRestoreCaption);
      return false;
    }
    p.LabelBackReg->setEnabled(true);
    out.Loaded = true;
    out.SystemFile = false;
    return true;
  }
  std::vector<uint8_t> plain;
  if (!opened || !CryptLib1.DecryptFileData(std::vector<uint8_t>(data, data + bytes.size()), plain)) {
    WarningBox(kFileError, kRestoreCaption);
    return false;
  }
  const TBackupRead read = ParseBackupImage(plain.data(), plain.size(), out.Header, out.Content);
  if (!read.CrcOk) {
    InformationBox(kCrcWrong, kBackupCaption);
    return false;
  }
  if (!CheckFileTitle(plain.data(), plain.size(), Naming)) {
    MsgBoxStr(BadTitleText(), kRestoreCaption, MB_OK | MB_ICONSTOP);
    return false;
  }
  out.Generation4 = IsGeneration4Header(out.Header) || read.Generation4Records;
  if (read.Unknown) {
    const uint16_t version = HeaderWord(out.Header, kToolVersionAt);
    MsgBoxStr(Format(LoadStr(kNewerVersion).c_str(), version / 100, version % 100), kNewerCaption,
              MB_OK | MB_ICONSTOP);
    return true;
  }
  // A record cut short or longer than its area: nothing of the file is used.
  if (read.Cut || read.Oversized || read.Malformed > 0) {
    WarningBox(kFormatError, kOpenCaption);
    return true;
  }
  const uint16_t cpu = PLC->CPUType();
  const bool fileRegCpu = cpu >= kNewCpuFamily && cpu < kFileRegCpuEnd;
  const TBackupAreaChoice found = PutBackupAreas(out.Content, PLC->SysBackupTable);
  p.LabelBackDiscr->setEnabled(found.Bits);
  p.LabelBackSDiscr->setEnabled(found.SpecialBits);
  p.LabelBackReg->setEnabled(found.Registers);
  p.LabelBackSReg->setEnabled(found.SpecialRegisters);
  p.LabelBackTCReg->setEnabled(found.TimerCounter);
  p.LabelBackFReg->setEnabled(found.FileRegisters && fileRegCpu);
  p.LabelbBackPLCSys->setEnabled(out.Content.HasState);
  PLC->SysBackupHasHighD = found.ExtraRegisters && fileRegCpu;
  if (loadProgram) {
    out.Image.assign(kProjectImageSize, 0xFF);
    out.CodeVersion = BackupProgramImage(out.Content.ImageRecords, out.Image.data());
    p.LabelBackLad->setEnabled(out.CodeVersion != 0);
  }
  out.Loaded = true;
  if (askConversion) AskRegConversion(out.Generation4, cpu);
  return true;
}

bool TQuillon::ReadRegisterBackup(uint16_t& backupCPU) {
  TSysFileRead read;
  if (!ReadSysFile(false, false, read) || !read.Loaded) return false;
  const TFormPLCSysBack& p = FormOf(FormPLCSysBack);
  if (!p.LabelBackReg->isEnabled() && !p.LabelBackSReg->isEnabled() && !p.LabelBackTCReg->isEnabled() &&
      !p.LabelBackFReg->isEnabled())
    return false;
  // Compared are the registers the file holds: D3072-D4095 only from a file that carries them.
  PLC->SysBackupHasHighD = !read.Content.ExtraRegisters.empty();
  // The family the registers were taken from: the 4.x ones carry their own records or header mark.
  backupCPU = read.Generation4 ? kNewCpuFamily : kOlderFamilyCpu;
  return true;
}

bool TQuillon::AskBackupPassword(const TTagFileHeader& header) {
  const TBackupSecrets s = BackupSecretsOf(header);
  if (!s.Protected) return s.Password.empty();
  TFormPasswordA& f = FormOf(FormPasswordA);
  const AnsiString key = MakeKeyValue();
  f.LabelRand->setText(FromGbk(key));
  for (;;) {
    if (f.RadioButton1->isChecked())
      f.RadioButton1Click();
    else
      f.RadioButton2Click();
    if (ExecModal(f) != QDialog::Accepted) return false;
    const AnsiString entry = ToGbk(f.Edit1->text());
    if (f.RadioButton1->isChecked()) {
      if (entry == s.Password) return true;
      InformationBox(kPasswordWrong, kPasswordCaption);
    } else {
      if (entry == MakeEncryptedPassword(key, s.Password.substr(0, 6))) return true;
      InformationBox(kEncryptedWrong, kPasswordCaption);
    }
  }
}

bool TQuillon::TakeBackupProgram(const TSysFileRead& read) {
  const TPLCMem& m = *PLC->ProjectMem;
  const uint8_t previousClass = m.ModelClass;
  const uint8_t newClass = read.Header[kModelClassAt];
  // An MA/MB program does not go into a project of another class. The
  // backup's program is scanned in its own layout, not the open project's.
  if (newClass != previousClass && previousClass != kMcClass &&
      GetLadIsMAMBType(CodeWords(read.Image.data()), TPLCMem::MemWordsFor(read.CodeVersion))) {
    MsgBoxStr(Format(LoadStr(kModelDiffers).c_str(), "MA", "MC"), kRestoreCaption, MB_OK | MB_ICONSTOP);
    return false;
  }
  ProgramViews views(*this);
  TakeProgramImage(*PLC, views, read.Image.data(), uint16_t(read.Header[kGenerationAt] << 4),
                   HeaderWord(read.Header, kToolVersionAt));
  return true;
}

bool TQuillon::TakeBackupStation(const TSysFileRead& read) {
  const TFormPLCSysBack& p = FormOf(FormPLCSysBack);
  // The profile follows the link's station, which follows only a number taken (or given up).
  auto write = [this](uint8_t station, bool store) {
    const RequestResult written = PLC->WriteStationNumber(station, store, store);
    if (LinkIniInf* profile = LinkForm().SelectedProfile()) {
      profile->Station = PLC->StationNo;
      LinkForm().SaveProfiles();
    }
    return PLC->TellNotTaken(written);
  };
  const uint8_t state = read.Content.State[0];
  if (p.LabelbBackPLCSys->isEnabled() && state != PLC->StationNo && !write(state, false)) return false;
  const TPLCMem& m = *PLC->ProjectMem;
  const uint8_t image = m.Image[kImageStation];
  if (p.LabelBackLad->isEnabled() && m.OSVersion >= 0x400 && image != 0xFF && image != PLC->StationNo)
    return write(image, true);
  return true;
}

TLinkGuard TQuillon::GuardLinkRegisters(const TSysFileRead& read, TLinkPortPlan& plan) {
  const TFormPLCSysBack& p = FormOf(FormPLCSysBack);
  PLC->RefreshStatus(false);
  const int port = PLC->PortNo;
  if (p.LabelBackSReg->isEnabled())
    plan.FileR4047 = SpecialCell(kR4047);
  else if (p.LabelbBackPLCSys->isEnabled())
    plan.FileR4047 = StateWord(read.Content.State, kStateR4047);
  plan.Modbus = ModbusOnPort(plan.FileR4047, port);
  // A word not read would leave the file's in the areas, and the link's
  // port would change under the restore.
  const auto readNow = [](const char* ref, uint16_t& now) {
    return PLC->TellUnansweredRead([&] { return PLC->ReadRegisters(ref, &now, 1); });
  };
  if (plan.Modbus) {
    if (MsgBox(kModbusAsk, kModbusCaption, MB_YESNO | MB_ICONQUESTION) != IDYES) return TLinkGuard::Stopped;
    uint16_t now = 0;
    if (!readNow("R4047", now)) return TLinkGuard::NotRead;
    SpecialCell(kR4047) = now;
  }
  // The port in use keeps its settings while the areas are written; the
  // file's value follows once they are.
  if (p.LabelBackSReg->isEnabled() && port >= 0 && port < kPortCount) {
    uint16_t now = 0;
    if (!readNow(PortRegister(port), now)) return TLinkGuard::NotRead;
    plan.Value = SpecialCell(kStatePortWords[port].Register);
    plan.Known = true;
    plan.Marked = plan.Value != now;
    SpecialCell(kStatePortWords[port].Register) = now;
  }
  return TLinkGuard::GoOn;
}

bool TQuillon::WriteLinkPortRegisters(const TSysFileRead& read, TLinkPortPlan& plan) {
  const TFormPLCSysBack& p = FormOf(FormPLCSysBack);
  if (!p.LabelbBackPLCSys->isEnabled() || p.LabelBackSReg->isEnabled()) return true;
  // The state block's port settings go to the ports the link doesn't use;
  // the port in use changes last, when the link is moved along with it.
  const TPLCStateBlock& b = read.Content.State;
  if (!plan.Modbus && !PLC->TellNotTaken(PLC->WriteRegister("R4047", StateWord(b, kStateR4047), false)))
    return false;
  for (int port = 0; port < kPortCount; ++port) {
    const uint16_t value = StateWord(b, kStatePortWords[port].StateAt);
    if (port != PLC->PortNo) {
      if (!PLC->TellNotTaken(PLC->WriteRegister(PortRegister(port), value, false))) return false;
    } else {
      plan.Value = value;
      plan.Known = plan.Marked = true;
    }
  }
  return true;
}

bool TQuillon::MoveSerialLink(TLinkPortPlan& plan, bool& modbusDue) {
  modbusDue = false;
  const int port = PLC->PortNo;
  if (LinkState != kSerialLink || !plan.Known || Comm == nullptr || PortRegister(port) == nullptr)
    return true;
  uint8_t stopCode = 0, parity = 0, dataCode = 0;
  int baud = 0;
  // A rate the PC's port can't take leaves the link as it is, and the word
  // of the file unwritten. Bit 4 of the word gives the stop bits, bit 6 the
  // data bits.
  if (!TTvPLC::DecodePortParams(port, plan.Value, stopCode, parity, dataCode, baud) ||
      !TTvPLC::IsStandardBaud(baud)) {
    WarningBox(kPortRateRefused, kPortCaption);
    return false;
  }
  const PcLine line{uint32_t(baud), TParity(parity), dataCode ? TByteSize::_8 : TByteSize::_7,
                    stopCode ? TStopBits::_2 : TStopBits::_1};
  // Over the serial line a changed word moves the PC only once it reads
  // back on the new line; an unchanged one is the line the link runs on
  // already. Over another medium the word is written as any other, and the
  // PC's port follows it (the link's own handling reports one that can't open).
  bool moved = true;
  if (PLC->Medium != lmSerial) {
    if (plan.Marked && !PLC->TellNotTaken(PLC->WriteRegister(PortRegister(port), plan.Value, false)))
      return false;
    moved = ApplyLine(*Comm, line);
  } else if (plan.Marked) {
    // The controller holding the word on its old line (Kept) took it too.
    const PortMove move = MoveLinkPort(*Comm, PortRegister(port), plan.Value, line);
    if (move == PortMove::PcPortShut) ErrorBox(kPortShut, kPortShutCaption);
    if (move != PortMove::Moved && move != PortMove::Kept) return false;
    moved = move == PortMove::Moved;
  } else {
    moved = ApplyLine(*Comm, line);
  }
  // The link's port leaving the link's protocol goes last of all.
  modbusDue = plan.Modbus;
  LinkIniInf* profile = LinkForm().SelectedProfile();
  if (plan.Modbus || !moved || profile == nullptr || profile->Type != kLinkTypeSerial) return true;
  StoreLine(line, *profile);
  LinkForm().SaveProfiles();
  return true;
}

bool TQuillon::RestoreSysFile(bool online) {
  TSysFileRead read;
  if (!ReadSysFile(true, online, read)) return false;
  if (!read.Loaded) return true;
  if (!online) {
    // Not connected: a link of its own, which the caller closes.
    bool opened = false;
    if (OpenTemporaryLink(false, opened, 0, false) == nullptr) {
      if (opened) PLC->ReportLinkOutcome();
      return true;
    }
    AskRegConversion(read.Generation4, PLC->CPUType());
  }
  TFormPLCSysBack& p = FormOf(FormPLCSysBack);
  // Stopped before the project is given up: it stays open as it is.
  auto keepProject = [&p] {
    p.LabelBackLad->setEnabled(false);
    return true;
  };
  // Ended once the project was given up for the backup's program, which
  // never reached the controller whole: the project closes as after the restore.
  auto closeGivenUpProject = [this, &p, online] {
    if (online && p.LabelBackLad->isEnabled()) {
      GoOfflineEditing();
      SetModified(false, kNoArea);
      CloseProject();
    }
    return false;
  };
  if (PLC->StatusBytes[0] & kRunBit) {
    if (MsgBox(kStopAsk, kRunCaption, MB_YESNO | MB_ICONQUESTION) != IDYES) return keepProject();
    // Nothing is restored into a controller that did not stop (a STOP not taken is told).
    if (!PLC->TellRefusedWrite([] { return PLC->SetPLCRun(false); })) return keepProject();
    Pause(kStopPause);
  }
  const uint16_t cpu = PLC->CPUType();
  const bool newerFile =
      read.SystemFile && read.Header[kGenerationAt] >= kGeneration4 && cpu >= kNewCpuFamily;
  TLinkPortPlan plan;
  if (read.SystemFile) {
    if (read.CodeVersion != 0) {
      // The open project is never lost silently: offered for saving first.
      if (!SaveModifiedFirst()) return keepProject();
      // What shows the program goes before the program does.
      CloseProgramViews();
      if (!CheckModelVersions(read.CodeVersion, cpu, LoadStr(kBackupProgram), LoadStr(kRestoreCaption)))
        return true;
    }
    TFormFileDes& des = FormOf(FormFileDes);
    des.Memo1->setPlainText(FromGbk(read.Content.Description));
    des.Memo1->setReadOnly(true);
    const int shown = ExecModal(des);
    des.Memo1->setReadOnly(false);
    if (shown != QDialog::Accepted) return true;
    if (!AskBackupPassword(read.Header)) return true;
    if (p.LabelBackLad->isEnabled() && !TakeBackupProgram(read)) return true;
    // A station the controller did not take, or a register of the link not
    // read, ends the restore before the areas; a project given up for the
    // backup's program, which never reached the controller, is closed as
    // after the restore.
    const bool stationTaken = TakeBackupStation(read);
    const TLinkGuard guard = stationTaken && newerFile ? GuardLinkRegisters(read, plan) : TLinkGuard::GoOn;
    if (guard == TLinkGuard::Stopped) return true;
    if (!stationTaken || guard == TLinkGuard::NotRead) return closeGivenUpProject();
  }

  const bool started = PLC->StartReadSysBeforeRestore();
  if (!started || ExecModal(p) != QDialog::Accepted) {
    // A request of the program's download the controller refused, or one
    // that failed, ended the transfer: told as the download tells it, and
    // nothing of the restore follows. 取消 and a No to going on are the
    // user's own, and end it as they are; a block the controller refused
    // before the 取消, which the window closed without showing, is told once
    // the link is idle again.
    const bool failed = PLC->LinkResult < 0;
    if (failed) PLC->ReportLinkOutcome();
    EndSystemTransfer();
    if (const int untold = started && !failed ? p.UntoldRefusal() : 0)
      MsgBox(untold, link_refusal::kErrorTextBase, MB_OK | MB_ICONEXCLAMATION);
    return failed ? closeGivenUpProject() : true;
  }

  // What the areas leave to write, each taken before the next; the first
  // the controller did not take ends the restore (told) without "还原完成!",
  // which comes only once every write of the restore was taken.
  const TBackupSecrets secrets = BackupSecretsOf(read.Header);
  if (read.SystemFile && p.LabelbBackPLCSys->isEnabled() && secrets.HasId) {
    PasswordBytes id{};
    for (size_t i = 0; i < id.size(); ++i) id[i] = i < secrets.Id.size() ? uint8_t(secrets.Id[i]) : ' ';
    if (!PLC->TellNotTaken(PLC->SendAndWait(PlcIdRequest(cpu, PLC->AccessWord(), false, id), true, false)))
      return false;
  }
  bool modbusDue = false;
  if (newerFile && (!WriteLinkPortRegisters(read, plan) || !MoveSerialLink(plan, modbusDue))) return false;
  // The switch of the link's own port to ModBus, the restore's last write,
  // ends the link: the RUN question and the Flash save go before it.
  if (!modbusDue) InformationBox(kRestoreDone, kRestoreCaption);

  if (MsgBox(kRunAsk, kRunCaption, MB_YESNO | MB_ICONQUESTION) == IDYES) {
    const TPLCMem& m = *PLC->ProjectMem;
    SetPLCCode(CodeWords(m.Image), m.GetMemWords());
    PLC->SetEngineParams();
    if (RunSyntaxCheck(false, true)) {
      // A RUN the controller refused, or one lost, is told as the RUN command tells it.
      if (!PLC->TellRefusedWrite([] { return PLC->SetPLCRun(true); }) && modbusDue) return false;
      Pause(kRunPause);
    } else {
      MsgBox(kSyntaxErrors, kStopCaption, MB_OK | MB_ICONSTOP);
    }
  }
  // The Flash save the controller did not take is told; the restore ends there.
  if (!(PLC->StatusBytes[0] & kRunBit) && cpu >= kFlashCpuFirst && cpu <= kFlashCpuLast &&
      !PLC->TellNotTaken(PLC->SendAndWait(Format("33%04X0", uint16_t(~PLC->AccessWord())), true, false)))
    return false;
  if (modbusDue) {
    if (!SwitchLinkPortProtocol(plan.FileR4047)) return false;
    InformationBox(kRestoreDone, kRestoreCaption);
  }
  return true;
}

void TQuillon::ActionReadFileToSysExecute() {
  UpdateSystemBackupActions();
  if (!ActionReadFileToSys->isEnabled()) return;
  const bool memoryPack = PLC->CPUType() >= kNewCpuFamily && (PLC->StatusBytes[0] & kMemoryPackBit);
  if (memoryPack) InformationBox(kMemoryPack, kMemoryPackCaption);
  // A running controller of the newer family passes here: the restore asks to stop it.
  if (!PLC->CheckRunEdit(true, false) || !RestoreSysFile(true)) return;
  if (!FormOf(FormPLCSysBack).LabelBackLad->isEnabled()) return;
  if (memoryPack) InformationBox(kMemoryPackBurn, kMemoryPackCaption);
  GoOfflineEditing();
  SetModified(false, kNoArea);
  CloseProject();
}
