// The simulation commands of the main window: start and stop, pause and
// continue with counted scans, position breakpoints on the active editor's
// network, the conditional breakpoint, the breakpoint list and the settings
// dialog; their Update rules as one table.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include "editor/TFormLadderEdit.h"
#include "editor/TTvSectionList.h"
#include "editor/core/EditConfig.h"
#include "editor/core/TTvSectionEdit.h"
#include "frame/TQuillon.h"
#include "link/TFormSimuScanMode.h"
#include "model/TTvPLC.h"
#include "monitor/TFormDockBrkMsg.h"
#include "monitor/TFormSetBrkValue.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBox.h"
#include "widgets/CommandForms.h"
#include "widgets/ModalHook.h"

namespace {

constexpr int kContinueScan = 1027;       // "继续扫描"
constexpr int kPauseScan = 1028;          // "暂停扫描"
constexpr int kTooManyBreaks = 1039;      // "断点数超过20"
constexpr int kSimulationCaption = 1026;  // "程序仿真"
constexpr int kConditionPanel = 16;
// Lowest OSVersion for which the start action is enabled: 0x3FF is refused, 0x400 is accepted.
constexpr uint16_t kFirstSimulatedOS = 0x400;
constexpr TLinkState kOfflineEditing = 1;

bool Simulating(const TQuillon&) { return PLC->Simulating(); }
bool Always(const TQuillon&) { return true; }

// One action's Update rule: visible and enabled.
struct SimActionRule {
  // A pointer to member lets one constant table serve the window; the action itself is read at
  // each update and may still be null.
  QAction* TQuillon::*action;
  bool (*visible)(const TQuillon&);
  bool (*enabled)(const TQuillon&);
};

// clang-format off
const SimActionRule kRules[] = {
  {&TQuillon::ActionSimuLad, Always, [](const TQuillon& f) {
     // Starting needs a nonzero link state, no connection and no simulation already running, so a
     // second start cannot be chosen during a run.
     return !PLC->Connected() && f.LinkState != 0 && !PLC->Simulating() &&
            PLC->ProjectMem->OSVersion >= kFirstSimulatedOS; }},
  {&TQuillon::ActionSimuRunPause,    Simulating, [](const TQuillon&) { return PLC->Simulating() && PLC->IsRun(); }},
  {&TQuillon::ActionSimuAddDelBrkPt, Simulating, Simulating},
  {&TQuillon::ActionSimuSetBrkPt,    Simulating, Simulating},
  {&TQuillon::ActionSimuBrkGoOn,     Always,     [](const TQuillon&) { return PLC->Simulating() && PLC->SimStopped; }},
  {&TQuillon::ActionSimuBrkMsg,      Simulating, [](const TQuillon&) {
     // The enabled rule repeats the Simulating test because it is evaluated for hidden actions as
     // well.
     return PLC->Simulating() && PLC->HasDisabledBreakPoints(); }},
  {&TQuillon::ActionSimuLadStop,     Always,     Simulating},
  {&TQuillon::ActionSimuScanMode,    Simulating, Simulating},
};
// clang-format on

// The scanning-paused flag, the one the simulator bridge reads: the editors' run mode.
bool Paused() { return EditConfig.SimuPause != 0; }
void SetPaused(bool paused) { EditConfig.SetRunMode(paused); }

TFormSimuScanMode& ScanDialog() { return FormOf(FormSimuScanMode); }

}  // namespace

// Builds the actions in menu order and wires each to its Execute method. The rules run whenever
// the menu opens, and once at the end here so that the actions have a correct state before the
// first opening.
void TQuillon::CreateSimulationActions() {
  QMenu* menu = PlcMenu();
  const auto make = [&](QAction*& action, const char* caption, const char* name, void (TQuillon::*run)()) {
    action = new QAction(QString::fromUtf8(caption), this);
    action->setObjectName(name);
    menu->addAction(action);
    // The method pointer is captured by value because the connection outlives this call.
    connect(action, &QAction::triggered, this, [this, run] { (this->*run)(); });
  };
  menu->addSeparator();
  make(ActionSimuLad, "程序仿真", "ActionSimuLad", &TQuillon::ActionSimuLadExecute);
  make(ActionSimuRunPause, "暂停扫描", "ActionSimuRunPause", &TQuillon::ActionSimuRunPauseExecute);
  ActionSimuRunPause->setShortcut(QKeySequence("Alt+Space"));
  make(ActionSimuAddDelBrkPt, "加入/移除位置断点", "ActionSimuAddDelBrkPt",
       &TQuillon::ActionSimuAddDelBrkPtExecute);
  make(ActionSimuSetBrkPt, "设定内容中断条件", "ActionSimuSetBrkPt", &TQuillon::ActionSimuSetBrkPtExecute);
  make(ActionSimuBrkGoOn, "中斷繼續執行", "ActionSimuBrkGoOn", &TQuillon::ActionSimuBrkGoOnExecute);
  make(ActionSimuBrkMsg, "检视位置断点", "ActionSimuBrkMsg", &TQuillon::ActionSimuBrkMsgExecute);
  make(ActionSimuLadStop, "结束仿真", "ActionSimuLadStop", &TQuillon::ActionSimuLadStopExecute);
  make(ActionSimuScanMode, "仿真设定", "ActionSimuScanMode", &TQuillon::ActionSimuScanModeExecute);
  connect(menu, &QMenu::aboutToShow, this, &TQuillon::UpdateSimulationActions);
  UpdateSimulationActions();
}

// Applies the rule table, then picks the caption of the run/pause action. It depends on the pause
// flag and the break state, so code that changes either has to trigger an update.
void TQuillon::UpdateSimulationActions() {
  for (const SimActionRule& r : kRules) {
    QAction* a = this->*r.action;
    // Skips actions that have not been created yet.
    if (a == nullptr) continue;
    a->setVisible(r.visible(*this));
    a->setEnabled(r.enabled(*this));
  }
  if (ActionSimuRunPause)
    ActionSimuRunPause->setText(FromGbk(LoadStr(Paused() || PLC->SimStopped ? kContinueScan : kPauseScan)));
}

// Password check and simulator start can each refuse, and then nothing after them runs. The pause
// flag is cleared only after a successful start, so a new run begins unpaused.
void TQuillon::ActionSimuLadExecute() {
  if (!ActionSimuLad->isEnabled()) return;
  if (!CheckProgramPassword(nullptr, false, false)) return;
  if (!StartSimulation(true)) return;
  SetPaused(false);
  UpdateStatusImages();
  ScheduleActionUpdate();
}

// Takes the PLC object offline first, then resets the link state, pause flag and Image3, so that
// the refreshes at the end already show the offline state.
void TQuillon::ActionSimuLadStopExecute() {
  if (!PLC->Simulating()) return;
  PLC->GoOffline();
  if (LinkState != kOfflineEditing) SetLinkState(kOfflineEditing);
  // The flag is the editors' run mode and would otherwise outlive the simulation.
  SetPaused(false);
  if (Image3) {
    Image3->setToolTip(QString());
    Image3->hide();
  }
  UpdateStatusImages();
  SectionList().RefreshAll(true);
  ScheduleActionUpdate();
}

// One command with three uses: it resumes from a break, toggles free scanning, or runs a batch of
// counted scans. A break comes first and leaves the pause flag as it is.
void TQuillon::ActionSimuRunPauseExecute() {
  if (PLC->Simulating() && PLC->SimStopped) {
    PLC->SimuContinue();
    ScheduleActionUpdate();
    return;
  }
  SetPaused(!Paused());
  if (!Paused() && PLC->SimScanMode) {
    // A finished batch starts over, an unfinished one goes on: with a target of 5, a count of 5
    // becomes 0 while a count of 3 is kept.
    if (PLC->SimScanCount >= PLC->SimScanTarget) PLC->SimScanCount = 0;
    PLC->SimuRunScans(PLC->SimScanCount);
    // Flips the flag back after the batch. From paused, it goes to running for the scans and to
    // paused again, so the next press runs another batch instead of pausing.
    SetPaused(!Paused());
  }
  // Reached paused both after a plain pause and after a counted batch.
  if (Paused()) PLC->SimuTimerPause();
  UpdateSimulationActions();
}

// Toggles a breakpoint on the active editor's network. The disabled list decides the direction: a
// hit removes the network from both lists, a miss adds its start to both, so the two must be
// changed together.
void TQuillon::ActionSimuAddDelBrkPtExecute() {
  TFormLadderEdit* editor = SectionList().GetActiveEdit();
  if (editor == nullptr) return;
  uint16_t start = 0, length = 0;
  if (!editor->GetBreakpointNet(start, length)) return;
  int index = 0;
  if (PLC->FindDisabledBreakPoint(start, length, index)) {
    PLC->DeleteDisabledBreakPoint(index);
    // Looked up again because index refers to the other list until this call sets it.
    if (PLC->FindBreakPoint(start, length, index)) PLC->DeleteBreakPoint(index);
  } else if (!PLC->CanAddBreakPoint()) {
    InformationBox(kTooManyBreaks, kSimulationCaption);
    return;
  } else {
    PLC->AddDisabledBreakPoint(start);
    PLC->AddBreakPoint(start);
  }
  // Reached after adding or removing; at the breakpoint limit the method returns earlier and
  // leaves the selection mode on.
  if (editor->CurEdit) editor->CurEdit->SetNetSelectMode(false);
  SectionList().RefreshAll(true);
  ScheduleActionUpdate();
}

// Hands the accepted condition to the PLC object, shows its text in the status panel and stores it
// with the simulation settings. Cancelling changes none of these.
void TQuillon::ActionSimuSetBrkPtExecute() {
  TFormSetBrkValue& dialog = FormOf(FormSetBrkValue);
  if (ExecModal(dialog) != QDialog::Accepted) return;
  TBreakCondition c = dialog.Condition;
  // The value to compare is derived from the whole condition, so this comes before the fields are
  // passed on.
  c.Value = ComparedValue(c);
  PLC->SetBreakCondition(c.Kind, c.Area, c.Mask, c.Value, c.Address);
  SetStatusPanelText(kConditionPanel, PLC->ShowBreakCondition(0));
  StoreSimSettings();
}

void TQuillon::ActionSimuBrkGoOnExecute() {
  if (!PLC->Simulating() || !PLC->SimStopped) return;
  PLC->SimuContinue();
  ScheduleActionUpdate();
}

void TQuillon::ActionSimuBrkMsgExecute() { ShowDockForm(&FormOf(FormDockBrkMsg)); }

// Loads the dialog from the current PLC state, and applies it only when accepted.
void TQuillon::ActionSimuScanModeExecute() {
  if (!PLC->Simulating()) return;
  TFormSimuScanMode& d = ScanDialog();
  d.CheckBoxRunInCool->setChecked(PLC->SimColdStart);
  // The cold start choice is offered only while not in RUN; ApplySimuScanMode reads a hidden box
  // as false.
  d.CheckBoxRunInCool->setVisible(!PLC->IsRun());
  // Entry 0 is free scanning, neither single nor counted, so it is also the fallback for an empty
  // selection.
  if (d.ComboBoxScanType->currentIndex() < 0 || !PLC->SimScanMode) d.ComboBoxScanType->setCurrentIndex(0);
  if (ExecModal(d) != QDialog::Accepted) return;
  ApplySimuScanMode();
}
