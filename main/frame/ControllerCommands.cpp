// The PLC menu's commands on the connected controller (RUN and STOP, also of
// the simulator; clearing; the calendar; the register backup to a file and
// back) and the tools menu's CRC-16 calculator, with their Update rules.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <algorithm>
#include <vector>

#include "editor/TFormLadderEdit.h"
#include "editor/TTvSectionList.h"
#include "editor/core/EditConfig.h"
#include "frame/FormAction.h"
#include "frame/TFormProgress.h"
#include "frame/TQuillon.h"
#include "frame/core/RegBackupFile.h"
#include "link/TFormCRC16.h"
#include "link/TFormCalendar.h"
#include "link/TFormClearPLC.h"
#include "link/TFormFlash.h"
#include "link/TFormFlashWrite.h"
#include "link/TFormLink.h"
#include "link/TFormPortSetup.h"
#include "link/TFormProtocol.h"
#include "link/TFormRunEditMode.h"
#include "link/TFormRunEditWarn.h"
#include "model/LinkRefusal.h"
#include "model/TTvPLC.h"
#include "platform/AtomicFile.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBox.h"
#include "widgets/CommandForms.h"
#include "widgets/ModalHook.h"

namespace {

constexpr int kSyntaxErrors = 4108, kAskRun = 4109, kIdMismatch = 4110, kAskStop = 4111;
constexpr int kStopCaption = 4320, kRunCaption = 4321;
constexpr int kModulesNeedOS = 4386, kModulesCaption = 4385;
constexpr int kModemClears = 4380, kInitCaption = 4393, kClearCaption = 4394;
constexpr int kAskClearAll = 4396, kAskClearLadder = 4397, kAskClearReg = 4398, kAskClearCoil = 4399;
constexpr int kMemoryPack = 4485, kMemoryPackCaption = 4493;
constexpr int kBackupCaption = 4440, kRestoreCaption = 4441;
constexpr int kBackupCancelled = 4442, kBackupFileError = 4443, kBackupDone = 4444;
constexpr int kRestoreFileError = 4445, kRestoreCancelled = 4446, kRestoreDone = 4447;
constexpr uint8_t kIdRefused = 6;
constexpr uint16_t kNewFamily = 0x400, kRegFileOS = 0x300, kProtocolCPU = 880;
// The CPUs that save their program into Flash item by item (shown), and
// those that may (enabled).
constexpr uint16_t kFlashWriteFirst = 1280, kFlashWriteLastShown = 1359, kFlashWriteLast = 1327;
constexpr int kMemoryPackCommand = 4319;  // "MEMORY_PACK操作 ...", also a caption
constexpr int kPlcStatus = 4339, kProjectStatus = 4338;
constexpr int kFlashCommand = 4318;      // "Flash操作 ..." of the older family
constexpr uint16_t kFlashCPU = 848;      // the older family's Flash from here
constexpr uint8_t kGeneration10 = 0x10;  // a model generation with a station number
constexpr uint8_t kMemoryPackBit = 0x08, kCalendarBit = 0x40;
constexpr char kRegFilter[] = "Register File [*.xrd]|*.xrd|All Files [*.*]|*.*";
// Every profile is at station 1 after the controller's initialisation.
constexpr int kDefaultStation = 1;

// What the Update rules look at, taken once per update.
struct OnlineState {
  bool open = false;    // link state not 0: a project is open
  bool online = false;  // link states 2-6
  bool connected = false, simulating = false, run = false;
  uint16_t cpu = 0, imageOS = 0;
  uint8_t status1 = 0;
  bool generation10 = false;  // the project's model generation has bit 0x10
  bool ports[5] = {};         // the port dialog of port 0-4 may open
  bool runEditOption = false, runEditBlock = false;
};

struct UpdateRule {
  QAction* TQuillon::*action;
  bool (*enabled)(const OnlineState&);
};
// clang-format off
const UpdateRule kRules[] = {
  {&TQuillon::ActionRun,           [](const OnlineState& s) { return (s.online || s.simulating) && !s.run; }},
  {&TQuillon::ActionStop,          [](const OnlineState& s) { return (s.online || s.simulating) && s.run; }},
  {&TQuillon::ActionClearPLC,      [](const OnlineState& s) { return s.online; }},
  {&TQuillon::ActionSetupCalendar, [](const OnlineState& s) { return s.open && s.connected && (s.status1 & kCalendarBit) != 0; }},
  {&TQuillon::ActionRecallNum,     [](const OnlineState& s) { return s.online && s.connected; }},
  {&TQuillon::ActionReadRegToFile, [](const OnlineState& s) { return s.online && s.connected && s.imageOS >= kRegFileOS; }},
  {&TQuillon::ActionReadFileToReg, [](const OnlineState& s) { return s.online && s.connected && s.imageOS >= kRegFileOS; }},
  {&TQuillon::ActionCRC16Gen,      [](const OnlineState&) { return true; }},
  {&TQuillon::ActionSetupPort0,    [](const OnlineState& s) { return s.ports[0]; }},
  {&TQuillon::ActionSetupPort1,    [](const OnlineState& s) { return s.ports[1]; }},
  {&TQuillon::ActionSetupPort2,    [](const OnlineState& s) { return s.ports[2]; }},
  {&TQuillon::ActionSetUpPort2H,   [](const OnlineState& s) { return s.ports[2]; }},
  {&TQuillon::ActionSetupPort3,    [](const OnlineState& s) { return s.ports[3]; }},
  {&TQuillon::ActionSetupPort4,    [](const OnlineState& s) { return s.ports[4]; }},
  {&TQuillon::ActionFlashWrite,    [](const OnlineState& s) { return s.online && s.connected && s.cpu >= kFlashWriteFirst && s.cpu <= kFlashWriteLast; }},
  {&TQuillon::ActionRunEditMode,   [](const OnlineState& s) { return s.online && s.connected && s.cpu >= kNewFamily; }},
  {&TQuillon::ActionRunEditCR,     [](const OnlineState& s) { return s.runEditOption && s.runEditBlock && (s.simulating || s.connected); }},
  {&TQuillon::ActionRunEditEsc,    [](const OnlineState& s) { return s.runEditOption && s.runEditBlock && (s.simulating || s.connected); }},
  {&TQuillon::ActionSetProtocol,   [](const OnlineState& s) { return s.online && s.connected && s.cpu >= kProtocolCPU; }},
  {&TQuillon::ActionSetupStationNum, [](const OnlineState& s) {
     return s.connected ? s.online && (s.cpu >= kNewFamily || s.generation10)
                        : s.open && (s.imageOS >= kNewFamily || s.generation10); }},
  {&TQuillon::ActionFlash,         [](const OnlineState& s) {
     if (!s.open || !s.online || !s.connected) return false;
     return s.imageOS >= kNewFamily || (s.cpu >= kFlashCPU && !s.run); }},
  {&TQuillon::ActionPLSStatus,     [](const OnlineState& s) { return s.open && !s.simulating; }},
  {&TQuillon::ActionCmpPLCLad,     [](const OnlineState& s) { return s.open && !s.connected; }},
  {&TQuillon::ActionCmpPLCReg,     [](const OnlineState& s) { return !s.connected; }},
  {&TQuillon::ActionCommRestore,   [](const OnlineState& s) { return !s.open; }},
  {&TQuillon::ActionCommSysInit,   [](const OnlineState& s) { return !s.connected; }},
  {&TQuillon::ActionCommStatus,    [](const OnlineState& s) { return !s.connected; }},
  {&TQuillon::ActionCommRun,       [](const OnlineState& s) { return !s.connected; }},
  {&TQuillon::ActionCommStop,      [](const OnlineState& s) { return !s.connected; }},
  {&TQuillon::ActionCommFlash,     [](const OnlineState& s) { return !s.connected; }},
  {&TQuillon::ActionCommFlashWrite, [](const OnlineState& s) { return !s.connected && s.cpu >= kFlashWriteFirst; }},
};
// clang-format on

OnlineState StateOf(const TQuillon& form) {
  const ModelLink& link = *PLC->Host().link;
  OnlineState s;
  s.open = form.LinkState != 0;
  s.online = form.LinkState >= 2 && form.LinkState <= 6;
  s.connected = link.Connected();
  s.simulating = link.Simulating();
  s.run = link.IsRun();
  s.cpu = link.CPUType();
  s.imageOS = PLC->ProjectMem->OSVersion;
  s.status1 = link.StatusByte(1);
  s.generation10 = (PLC->ProjectMem->GetModelGeneration() & kGeneration10) != 0;
  s.runEditOption = EditConfig.RunEditMode != 0;
  s.runEditBlock = PLC->IsRunEditOpen();
  // An OEM configuration with its own port defaults names the ports it allows.
  const TOemNaming& oem = form.Naming.Oem;
  for (int port = 0; port < 5; ++port)
    s.ports[port] = s.connected && oem.Active && oem.NewPortDefaults
                        ? oem.PortEnabled[port]
                        : s.online && PLC->HasCommPort(port) && (port != 0 || form.Naming.PortEnabled[0]);
  return s;
}

// The profile chosen in the connection manager, when it was made.
LinkIniInf* ChosenProfile() { return FormLink != nullptr ? FormLink->SelectedProfile() : nullptr; }

int Ask(int textId, int captionId, int icon = MB_ICONQUESTION) {
  return MsgBox(textId, captionId, MB_YESNO | icon);
}

QFileDialog* RegFileDialog(TQuillon& form, const char* name, const char* title, bool save) {
  auto* d = new QFileDialog(&form);
  d->setObjectName(name);
  d->setWindowTitle(QString::fromUtf8(title));
  d->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  if (!save) d->setFileMode(QFileDialog::ExistingFile);
  TQuillon::SetFileDialog(d, "xrd", kRegFilter);
  return d;
}

// Runs the register-file job under the progress window; true when it ended.
// A refused block is told in the window as the refusal of a read or a write.
bool RunRegFileJob(int captionId, link_refusal::Request request) {
  TFormProgress& p = FormOf(FormProgress);
  p.setWindowTitle(QString::fromStdString(LoadStrUtf8(captionId)));
  p.Label->clear();
  p.Label->show();
  // The job's own end, never the link's return to monitoring: a block the
  // controller refused leaves the job waiting until Cancel.
  p.Done = [] { return PLC->RegFileFinished(); };
  p.Refused = [request] {
    const uint8_t digit = PLC->RegFileRefusal();
    return digit == 0 ? QString() : FromGbk(LoadStr(link_refusal::TextId(digit, request)));
  };
  const bool ok = ExecModal(p) == QDialog::Accepted;
  p.Refused = nullptr;
  p.Label->hide();
  return ok;
}

template <class Form>
void FreeForm(Form*& form) {
  delete form;
  form = nullptr;
}

// The OEM configuration read at start-up decides whether its port-default
// file counts: both port dialogs take its flag and number.
template <class Dialog>
void HandOemPortDefaults(Dialog& dialog, const TOemNaming& oem) {
  dialog.OemPortDefaults = oem.Active && oem.NewPortDefaults;
  dialog.OemNumber = oem.Number;
}

}  // namespace

void TQuillon::CreateControllerActions() {
  PlcMenu()->addSeparator();
  MMTool = new QMenu(QString::fromUtf8("工具"), this);
  MMTool->setObjectName("MMTool");
  menuBar()->insertMenu(MMHelp->menuAction(), MMTool);

  ActionRun = MakeAction(this, "执行", "ActionRun", "F9");
  ActionStop = MakeAction(this, "停止运转", "ActionStop", "Ctrl+F9");
  ActionClearPLC = MakeAction(this, "清除资料 ...", "ActionClearPLC");
  ActionSetupCalendar = MakeAction(this, "万年历", "ActionSetupCalendar");
  ActionReadRegToFile = MakeAction(this, "缓存器备份 ...", "ActionReadRegToFile");
  ActionReadFileToReg = MakeAction(this, "缓存器还原 ...", "ActionReadFileToReg");
  ActionCRC16Gen = MakeAction(this, "CRC16 计算器 ...", "ActionCRC16Gen");
  MMPLC->addActions({ActionRun, ActionStop});
  MMPLC->addSeparator();
  ActionRecallNum = MakeAction(this, "拨号号码", "ActionRecallNum");
  MMPLC->addActions({ActionClearPLC, ActionSetupCalendar, ActionRecallNum});
  MMPLC->addSeparator();
  MMPLC->addActions({ActionReadRegToFile, ActionReadFileToReg});
  MMPLC->addSeparator();
  ActionFlashWrite = MakeAction(this, "程序储存至Flash", "ActionFlashWrite");
  connect(ActionFlashWrite, &QAction::triggered, this, &TQuillon::ActionFlashWriteExecute);
  MMPLC->addAction(ActionFlashWrite);
  ActionRunEditMode = MakeAction(this, "运转中编辑", "ActionRunEditMode");
  ActionRunEditMode->setCheckable(true);
  ActionRunEditCR = MakeAction(this, "编辑区块存入PLC", "ActionRunEditCR", "Ctrl+W");
  ActionRunEditEsc = MakeAction(this, "退出编辑区块", "ActionRunEditEsc");
  MMPLC->addActions({ActionRunEditMode, ActionRunEditCR, ActionRunEditEsc});
  addAction(ActionRunEditCR);
  connect(ActionRunEditMode, &QAction::triggered, this, &TQuillon::ActionRunEditModeExecute);
  connect(ActionRunEditCR, &QAction::triggered, this, &TQuillon::ActionRunEditCRExecute);
  connect(ActionRunEditEsc, &QAction::triggered, this, &TQuillon::ActionRunEditEscExecute);
  MMPLC->addSeparator();
  QAction** ports[] = {&ActionSetupPort0, &ActionSetupPort1, &ActionSetupPort2, &ActionSetupPort3,
                       &ActionSetupPort4};
  for (int port = 0; port < 5; ++port) {
    const QByteArray name = QByteArray("ActionSetupPort") + char('0' + port);
    QAction* a = MakeAction(this, "", name.constData());
    a->setText(QString::fromUtf8("Port %1 通讯参数").arg(port));
    connect(a, &QAction::triggered, this, [this, port] { ActionSetupPortExecute(port, false); });
    MMPLC->addAction(a);
    *ports[port] = a;
    if (port == 2) {
      ActionSetUpPort2H = MakeAction(this, "Port 2 通讯参数(H)", "ActionSetUpPort2H");
      connect(ActionSetUpPort2H, &QAction::triggered, this, [this] { ActionSetupPortExecute(2, true); });
      MMPLC->addAction(ActionSetUpPort2H);
    }
  }
  ActionSetupStationNum = MakeAction(this, "站号", "ActionSetupStationNum");
  connect(ActionSetupStationNum, &QAction::triggered, this, &TQuillon::ActionSetupStationNumExecute);
  ActionFlash = MakeAction(this, "", "ActionFlash");
  connect(ActionFlash, &QAction::triggered, this, &TQuillon::ActionFlashExecute);
  MMPLC->addActions({ActionSetupStationNum, ActionFlash});
  ActionSetProtocol = MakeAction(this, "通讯协议", "ActionSetProtocol");
  connect(ActionSetProtocol, &QAction::triggered, this, &TQuillon::ActionSetProtocolExecute);
  MMPLC->addAction(ActionSetProtocol);
  MMTool->addAction(ActionCRC16Gen);
  CreateCommActions();
  CreateCompareActions();
  addActions({ActionRun, ActionStop});  // their shortcuts work without the menu open

  connect(ActionRun, &QAction::triggered, this, &TQuillon::ActionRunExecute);
  connect(ActionStop, &QAction::triggered, this, &TQuillon::ActionStopExecute);
  connect(ActionClearPLC, &QAction::triggered, this, &TQuillon::ActionClearPLCExecute);
  connect(ActionSetupCalendar, &QAction::triggered, this, &TQuillon::ActionSetupCalendarExecute);
  connect(ActionRecallNum, &QAction::triggered, this, &TQuillon::ActionRecallNumExecute);
  connect(ActionReadRegToFile, &QAction::triggered, this, &TQuillon::ActionReadRegToFileExecute);
  connect(ActionReadFileToReg, &QAction::triggered, this, &TQuillon::ActionReadFileToRegExecute);
  connect(ActionCRC16Gen, &QAction::triggered, this, &TQuillon::ActionCRC16GenExecute);
  for (QMenu* menu : {MMPLC, MMTool})
    connect(menu, &QMenu::aboutToShow, this, &TQuillon::UpdateControllerActions);
  if (!PCNow) PCNow = [] { return QDateTime::currentDateTime(); };
  RegFileDialog(*this, "SaveDialogReg", "储存缓存器备份文件", true);
  RegFileDialog(*this, "OpenDialogReg", "开启缓存器备份文件", false);
  // The forms made on first use live until the main window goes.
  connect(this, &QObject::destroyed, [] {
    FreeForm(FormClearPLC);
    FreeForm(FormProgress);
    FreeForm(FormCRC16);
    FreeForm(FormRunEditMode);
    FreeForm(FormRunEditWarn);
    FreeForm(FormFlashWrite);
    FreeForm(FormFlash);
  });
  UpdateControllerActions();
}

void TQuillon::UpdateControllerActions() {
  if (ActionRun == nullptr) return;  // not made yet
  const OnlineState s = StateOf(*this);
  for (const UpdateRule& rule : kRules) (this->*rule.action)->setEnabled(rule.enabled(s));
  ActionRunEditMode->setChecked(s.runEditOption);
  ActionPLSStatus->setText(FromGbk(LoadStr(s.connected ? kPlcStatus : kProjectStatus)));
  const bool olderFlash = s.open && s.imageOS < kNewFamily;
  ActionFlash->setText(FromGbk(LoadStr(olderFlash ? kFlashCommand : kMemoryPackCommand)));
  ActionFlashWrite->setVisible(s.online && s.connected && s.cpu >= kFlashWriteFirst &&
                               s.cpu <= kFlashWriteLastShown);
}

void TQuillon::ActionRunExecute() {
  if (!PLC->CheckProgramSeries(2) || !CheckRetentiveSettings()) return;
  TPLCMem& m = *PLC->ProjectMem;
  if (PLC->Simulating()) {
    if (!m.IsSyntaxOK() && !RunSyntaxCheck(false, true)) {
      ErrorBox(kSyntaxErrors, kStopCaption);
      return;
    }
    PLC->SimuClearStop();
    EditConfig.SetRunMode(PLC->SimScanMode);
    PLC->SimuLoadProgram(true, false);
    PLC->SimRun = true;
    UpdateStatusImages();
    return;
  }
  if (!PLC->CheckEditPort(true)) return;
  if (!m.IsSyntaxOK() && (!PLC->CheckAsicProgramWrite() || !RunSyntaxCheck(false, true))) {
    ErrorBox(kSyntaxErrors, kStopCaption);
    return;
  }
  if (PLC->Connected() && PLC->CPUType() >= kNewFamily) {
    const uint16_t needed = PLC->GetModulesMinOS();
    if (PLC->CPUType() < needed)
      MsgBoxStr(Format(LoadStr(kModulesNeedOS).c_str(), needed >> 8, needed & 0xFF), kModulesCaption, MB_OK);
  }
  if (Ask(kAskRun, kStopCaption) != IDYES) return;
  // A request the controller refused with digit 1, or one lost, is told.
  PLC->TellRefusedWrite([] { return PLC->SetPLCRun(true); });
  if (PLC->RunReplyError == kIdRefused) MsgBox(kIdMismatch, kRunCaption, MB_OK | MB_ICONSTOP);
  PLC->ClearLinkCounters();
}

void TQuillon::ActionStopExecute() {
  if (!PLC->CheckRunEditDone()) return;
  if (PLC->Simulating()) {
    PLC->SimuStop();
    PLC->SimRun = false;
    UpdateStatusImages();
    return;
  }
  if (Ask(kAskStop, kRunCaption) == IDYES) PLC->TellRefusedWrite([] { return PLC->SetPLCRun(false); });
}

void TQuillon::ActionClearPLCExecute() {
  // Its editors close before any request goes: not under one that waits.
  if (PLC->RefusedAsBusy()) return;
  PLC->CheckEditPort(true);  // a report only
  if (PLC->CPUType() >= kNewFamily && (PLC->StatusByte(0) & kMemoryPackBit) != 0)
    InformationBox(kMemoryPack, kMemoryPackCaption);
  if (!PLC->CheckRunEdit(false, false)) return;
  TFormClearPLC& f = FormOf(FormClearPLC);
  if (ExecModal(f) != QDialog::Accepted) return;
  LinkIniInf* profile = ChosenProfile();
  // The project goes with the controller's program: a modified one is offered
  // for saving first, and its editors close. The project itself and the link
  // state stay until the clear was answered or the link ended, so the clock
  // goes on: a controller from CPU 1024 does not answer a clear of
  // everything, and the clock's second tick ends its link quietly.
  const auto closeEditors = [this] {
    if (!SaveModifiedFirst()) return false;
    SectionList().CloseAll();
    return true;
  };
  if (f.RadioButtonClearAll->isChecked()) {
    if (profile != nullptr && profile->Type == kLinkTypeModem) {
      InformationBox(kModemClears, kInitCaption);
      return;
    }
    if (Ask(kAskClearAll, kInitCaption, MB_ICONEXCLAMATION) != IDYES || !closeEditors()) return;
    // A clear the controller refused, or one the link never sent or gave up
    // (a controller below CPU 1024 answers it), is told and changes nothing:
    // the project, the profile and the link stay as they were.
    if (!PLC->TellNotTaken(PLC->ClearPLCAll())) return;
    if (profile != nullptr) {
      if (profile->Type == kLinkTypeSerial) SetInitialisedLine(*profile);
      profile->Station = kDefaultStation;
      // A controller from CPU 1024 takes the clear without an answer and
      // ends the link (at its initialised settings): the clear goes once
      // more over the link opened again.
      if (PLC->Medium == lmNone) {
        ResetProject();
        if (OpenLink(*profile)) PLC->TellNotTaken(PLC->ClearPLCAll());
      }
    }
  } else if (f.RadioButtonClearLadder->isChecked()) {
    if (Ask(kAskClearLadder, kClearCaption) != IDYES || !closeEditors()) return;
    if (!PLC->TellNotTaken(PLC->ClearPLCLadder())) return;
  } else {
    const bool registers = f.RadioButtonClearReg->isChecked();
    if (Ask(registers ? kAskClearReg : kAskClearCoil, kClearCaption) == IDYES)
      PLC->TellNotTaken(PLC->SendAndWait(registers ? "28" : "26", 2, true, false));
    return;
  }
  // The program the project held is gone from the controller: the project
  // and the link close (a controller that dropped the link at the clear
  // leaves no medium but still the connected flag), and the cleared
  // controller is read into a new project as going online does.
  PLC->CloseLink();
  PLC->SetConnected(false);
  ResetProject();
  ReadProjectFromPLC(false);
}

void TQuillon::ActionSetupCalendarExecute() {
  TFormCalendar calendar(PCNow, this);
  ExecModal(calendar);
}

void TQuillon::ActionReadRegToFileExecute() {
  auto* dialog = findChild<QFileDialog*>("SaveDialogReg");
  const AnsiString path = ChooseFile(*dialog);
  if (path.empty()) return;
  if (!PLC->StartReadRegFile() || !RunRegFileJob(kBackupCaption, link_refusal::Request::Read)) {
    // Ended before the box: no block goes out, nor out again, while it stands.
    PLC->EndRegFile();
    WarningBox(kBackupCancelled, kBackupCaption);
    return;
  }
  const std::vector<uint8_t> bytes = reg_backup::Pack(&PLC->SysBackupTable[TTvPLC::kRegFileFirstCell]);
  if (!WriteFileAtomic(path, bytes.data(), bytes.size())) {
    WarningBox(kBackupFileError, kBackupCaption);
    return;
  }
  InformationBox(kBackupDone, kBackupCaption);
}

void TQuillon::ActionReadFileToRegExecute() {
  if (!PLC->CheckRunEdit(false, false)) return;
  auto* dialog = findChild<QFileDialog*>("OpenDialogReg");
  const AnsiString path = ChooseFile(*dialog);
  if (path.empty()) return;
  QFile file(FromGbk(path));
  const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  // A short file would send whatever the buffer held before: refused.
  if (!reg_backup::Unpack(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()),
                          &PLC->SysBackupTable[TTvPLC::kRegFileFirstCell])) {
    WarningBox(kRestoreFileError, kRestoreCaption);
    return;
  }
  if (!PLC->StartWriteRegFile() || !RunRegFileJob(kRestoreCaption, link_refusal::Request::Write)) {
    PLC->EndRegFileWrite();
    WarningBox(kRestoreCancelled, kRestoreCaption);
    return;
  }
  InformationBox(kRestoreDone, kRestoreCaption);
}

void TQuillon::ActionSetupPortExecute(int port, bool port2H) {
  TFormPortSetup& f = *PortSetupForm();
  HandOemPortDefaults(f, Naming.Oem);
  f.Port = port;
  f.Port2H = port2H ? 1 : 0;
  ExecModal(f);
}

void TQuillon::ActionSetProtocolExecute() {
  TFormProtocol& f = *ProtocolForm();
  HandOemPortDefaults(f, Naming.Oem);
  f.EnableUpperPorts(PLC->ProjectMem->OSVersion);
  ExecModal(f);
}

void TQuillon::ActionRunEditModeExecute() {
  if (!PLC->CheckRunEditDone()) {
    UpdateControllerActions();
    return;
  }
  EditConfig.SetRunEditMode(EditConfig.RunEditMode == 0);
  if (EditConfig.RunEditMode == 0) PLC->RunEditEntered = false;
  SectionList().ReloadAll();
  UpdateControllerActions();
}

void TQuillon::ActionFlashWriteExecute() {
  if (!PLC->CheckRunEdit(false, false)) return;
  if (!PLC->ProjectMem->IsSyntaxOK() && !RunSyntaxCheck(false, true))
    ErrorBox(kSyntaxErrors, kMemoryPackCommand);
  TFormFlashWrite& f = FormOf(FormFlashWrite);
  bool* pending = PLC->FlashPending;
  QCheckBox* parts[] = {f.CheckBoxConfig, f.CheckBoxLadder, f.CheckBoxROR, f.CheckBoxDoc};
  const bool all = !PLC->FlashOutOfDate || pending[0];
  (all ? f.RadioButtonAll : f.RadioButtonPart)->setChecked(true);
  for (int i = 0; i < 4; ++i) parts[i]->setChecked(pending[i + 1]);
  f.RadioButtonClick();
  if (ExecModal(f) == QDialog::Accepted) {
    // A part the controller did not take is told, and stops the parts after it.
    if (f.RadioButtonAll->isChecked()) {
      PLC->TellNotTaken(PLC->SaveToFlash('0'));
    } else {
      for (int i = 0; i < 4; ++i)
        if (parts[i]->isChecked() && !PLC->TellNotTaken(PLC->SaveToFlash(char('1' + i)))) break;
    }
  }
  if (PLC->FlashOutOfDate && std::none_of(pending, pending + 5, [](bool p) { return p; }))
    PLC->FlashOutOfDate = false;
}

void TQuillon::ActionFlashExecute() {
  if (!SaveChecksPass() || !PLC->CheckRunEditDone() || !PLC->CheckProgramSeries(1)) return;
  TPLCMem& m = *PLC->ProjectMem;
  if (!m.IsSyntaxOK() && !RunSyntaxCheck(false, true))
    ErrorBox(kSyntaxErrors, m.IsNewLayout() ? kMemoryPackCommand : kFlashCommand);
  TFormFlash& f = FormOf(FormFlash);
  f.FromOnline = true;
  ExecModal(f);
}

void TQuillon::ActionRunEditCRExecute() {
  if (TFormLadderEdit* editor = SectionList().GetActiveEdit()) editor->SaveRunEditBlock();
}

void TQuillon::ActionRunEditEscExecute() {
  if (TFormLadderEdit* editor = SectionList().GetActiveEdit()) editor->AbandonRunEditBlock();
}

void TQuillon::ActionCRC16GenExecute() {
  if (FormCRC16 == nullptr) FormCRC16 = new TFormCRC16(nullptr);
  ExecModal(*FormCRC16);
}
