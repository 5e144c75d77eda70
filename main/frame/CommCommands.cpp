// The communication-mode commands: each meets the controller through a
// temporary link (initialise, read the status, RUN, STOP, the MEMORY_PACK
// wizard, the Flash save) and leaves the link state as it found it; the
// restore of a backup, which opens its own link, leaves no project open.
#include <QAction>
#include <QLabel>
#include <QMenu>

#include "frame/FormAction.h"
#include "frame/TQuillon.h"
#include "link/TFormFlash.h"
#include "link/TFormPLCSysBack.h"
#include "model/TTvPLC.h"
#include "tvutil/MsgBox.h"
#include "widgets/CommandForms.h"
#include "widgets/ModalHook.h"

namespace {

constexpr int kAskStopAndInit = 4395, kAskInit = 4396, kInitCaption = 4393;
constexpr int kInitDone = 1202, kLinkCaption = 1023;
constexpr int kRunning = 4138, kStopped = 4139;
constexpr int kAskStop = 4111, kRunCaption = 4321;
constexpr int kMemoryPackBurn = 4482, kMemoryPackCaption = 4493;
constexpr uint32_t kSettleMs = 300;
constexpr uint16_t kNewFamily = 0x400;
constexpr uint8_t kRunBit = 0x01, kMemoryPackBit = 0x08, kKindMABit = 0x20;
constexpr int kInitialStation = 1;

bool Running() { return (PLC->StatusByte(0) & kRunBit) != 0; }

void Settle() { PLC->Host().timers->Pause(kSettleMs); }

bool Confirm(int textId, int captionId, int icon) {
  return MsgBox(textId, captionId, MB_YESNO | icon) == IDYES;
}

}  // namespace

void TQuillon::CreateCommActions() {
  ActionPLSStatus = MakeAction(this, "项目状态", "ActionPLSStatus");
  connect(ActionPLSStatus, &QAction::triggered, this, &TQuillon::ActionPLSStatusExecute);
  MMPLC->addAction(ActionPLSStatus);
  ActionCommSysInit = MakeAction(this, "初始全部资料", "ActionCommSysInit");
  ActionCommStatus = MakeAction(this, "读取系统状态", "ActionCommStatus");
  ActionCommRun = MakeAction(this, "执行", "ActionCommRun");
  ActionCommStop = MakeAction(this, "停止运转", "ActionCommStop");
  ActionCommFlash = MakeAction(this, "MEMORY_PACK操作 ...", "ActionCommFlash");
  ActionCommFlashWrite = MakeAction(this, "程序储存至Flash", "ActionCommFlashWrite");
  ActionCommRestore = MakeAction(this, "系统还原 ...", "ActionCommRestore");
  connect(ActionCommSysInit, &QAction::triggered, this, &TQuillon::ActionCommSysInitExecute);
  connect(ActionCommStatus, &QAction::triggered, this, &TQuillon::ActionCommStatusExecute);
  connect(ActionCommRun, &QAction::triggered, this, [this] { ActionCommRunExecute(true); });
  connect(ActionCommStop, &QAction::triggered, this, [this] { ActionCommRunExecute(false); });
  connect(ActionCommFlash, &QAction::triggered, this, &TQuillon::ActionCommFlashExecute);
  connect(ActionCommFlashWrite, &QAction::triggered, this, &TQuillon::ActionCommFlashWriteExecute);
  connect(ActionCommRestore, &QAction::triggered, this, &TQuillon::ActionCommRestoreExecute);
  MMPLC->addSeparator();
  MMPLC->addActions({ActionCommSysInit, ActionCommStatus, ActionCommRun, ActionCommStop, ActionCommFlash,
                     ActionCommRestore});
  // The Flash save has no menu item of its own (a hidden action would be a disabled one).
  addAction(ActionCommFlashWrite);
}

void TQuillon::ActionCommSysInitExecute() {
  RunTemporaryLink(true, [](LinkIniInf& profile) {
    if (Running()) {
      if (!Confirm(kAskStopAndInit, kInitCaption, MB_ICONEXCLAMATION)) return PLC->ReportLinkOutcome();
      // A controller that did not stop is not cleared.
      if (!PLC->TellRefusedWrite([] { return PLC->StopPLC(1); })) return;
      Settle();
    } else if (!Confirm(kAskInit, kInitCaption, MB_ICONEXCLAMATION)) {
      return PLC->ReportLinkOutcome();
    }
    // From CPU 1024 the controller takes it without an answer.
    if (!PLC->TellNotTaken(PLC->SendClearAll("16"))) return;
    InformationBox(kInitDone, kLinkCaption);
    if (profile.Type != kLinkTypeSerial) return;
    SetInitialisedLine(profile);
    profile.Station = kInitialStation;
  });
}

void TQuillon::ActionCommStatusExecute() {
  RunTemporaryLink(false, [this](LinkIniInf&) {
    ShowSystemStatus((PLC->StatusByte(0) & kKindMABit) != 0 ? 16 : 64, PLC->CPUType());
  });
}

void TQuillon::ActionCommRunExecute(bool run) {
  RunTemporaryLink(false, [run](LinkIniInf&) {
    // A request the link lost says nothing of the controller.
    const RequestResult request = PLC->SendAndWait(run ? "1A1" : "1A0", 3, false, false);
    if (request.Lost()) return PLC->ReportLinkFailure();
    // A refused RUN or STOP is the controller's answer too: the status read
    // after it says what the controller does; one not answered says nothing.
    if (!PLC->TellNotAnswered(PLC->PollStatus())) return;
    PLC->TellNotTaken(request);
    InformationBox(Running() ? kRunning : kStopped, kLinkCaption);
    Settle();
  });
}

void TQuillon::ActionCommFlashExecute() {
  RunTemporaryLink(false, [](LinkIniInf&) {
    if (PLC->CPUType() >= kNewFamily) {
      PLC->RefreshStatus(false);
    } else if (Running()) {
      if (!Confirm(kAskStop, kRunCaption, MB_ICONQUESTION)) return;
      // The wizard opens only on a stopped controller.
      if (!PLC->TellRefusedWrite([] { return PLC->SetPLCRun(false); })) return;
      Settle();
    }
    TFormFlash& f = FormOf(FormFlash);
    f.FromOnline = false;
    // The wizard's requests need a connected controller; only while it is open.
    PLC->SetConnected(true);
    ExecModal(f);
    PLC->CloseLink();
    PLC->SetConnected(false);
  });
}

void TQuillon::ActionCommFlashWriteExecute() {
  RunTemporaryLink(false, [this](LinkIniInf&) { ActionFlashWriteExecute(); });
}

void TQuillon::ActionCommRestoreExecute() {
  if (LinkState != 0 || PLC->Connected()) return;
  // The restore opens the link itself and leaves it open for this command to close.
  if (RestoreSysFile(false) && FormOf(FormPLCSysBack).LabelBackLad->isEnabled() &&
      PLC->CPUType() >= kNewFamily && (PLC->StatusByte(0) & kMemoryPackBit) != 0)
    InformationBox(kMemoryPackBurn, kMemoryPackCaption);
  EndTemporaryLink(LinkState != 0, false, 0);
}
