/*
 * Answers the program model's requests by passing them to the main form, its editor windows and
 * the dialogs. Host() gathers this object, the central PLC object, the transports, clock, timers
 * and module catalog into one ModelHost, through which the model then calls back. Timers and
 * transports are made on first use from the form's components, so those have to exist before
 * Host() is called. The structure holds pointers into this object, which therefore must outlive
 * its users. Requests for a window that does not exist yet are mostly dropped, while trace lines
 * are stored.
 */
#include "frame/MainFormHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>

#include "editor/TFormLadderEdit.h"
#include "editor/TFormrReplaceCheck.h"
#include "editor/TTvSectionList.h"
#include "editor/core/EditConfig.h"
#include "frame/MessagePane.h"
#include "frame/TFormProgress.h"
#include "frame/TQuillon.h"
#include "frame/TransferForms.h"
#include "hardware/core/ModuleDatabase.h"
#include "link/BusyKeyFilter.h"
#include "link/LinkTransports.h"
#include "link/TFormDebugLink.h"
#include "link/TFormRunEditMode.h"
#include "link/TFormRunEditWarn.h"
#include "model/TTvPLC.h"
#include "monitor/TFormDockStatusPage.h"
#include "platform/QtGbk.h"
#include "tvutil/MsgBox.h"
#include "widgets/CommandForms.h"
#include "widgets/ModalHook.h"
#include "widgets/PlainMessage.h"
#include "widgets/SystemBeep.h"

// The filter sits on the application object, so it sees the events of every window. The lambda
// reads PLC at each call rather than now, so the answer follows the current state of the link.
MainFormHost::MainFormHost(TQuillon& form) : form_(form) {
  // Keys and shortcuts wait while a command waits for the controller.
  qApp->installEventFilter(new BusyKeyFilter([] { return PLC->InWait(); }, &form_));
}

// Defined here, where LinkTransports is a complete type; the header only declares it, and the
// unique_ptr member cannot be destroyed from there.
MainFormHost::~MainFormHost() = default;

void MainFormHost::ShowMessage(const AnsiString& text) { ShowPlainMessage(text); }

// Outside debug mode the text is dropped without a trace.
void MainFormHost::ShowDebugMessage(const AnsiString& text) {
  if (form_.DebugMode) ShowPlainMessage(text);
}

int MainFormHost::ShowBox(const AnsiString& text, int captionId, int flags) {
  return MsgBoxStr(text, captionId, flags);
}

// Calls may nest, because Qt keeps override cursors on a stack and busy_ counts the entries pushed
// here. After true, true, false one wait cursor remains. A surplus false at count 0 does nothing,
// so it cannot pop a cursor set by other code.
void MainFormHost::SetBusy(bool busy) {
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++busy_;
  } else if (busy_ > 0) {
    QApplication::restoreOverrideCursor();
    --busy_;
  }
}

void MainFormHost::UseCheckDone() { form_.MarkTableRegistersUsed(); }

void MainFormHost::SetPanelText(int panel, const AnsiString& text) { form_.SetStatusPanelText(panel, text); }

uint8_t MainFormHost::LinkState() const { return form_.LinkState; }

bool MainFormHost::CommentsInProgram() const { return form_.DocInProgramMode; }

AnsiString MainFormHost::SeriesName(int index) const { return form_.Naming.SeriesName(index); }

// The names are fetched anew for each call, so a changed naming table takes effect at once. The
// match is on the whole name.
bool MainFormHost::IsBoardModule(const AnsiString& name) const {
  const std::vector<AnsiString> boards = form_.Naming.BoardNames();
  return std::find(boards.begin(), boards.end(), name) != boards.end();
}

int MainFormHost::OemNumber() const { return form_.Naming.Oem.Number; }

bool MainFormHost::OemActive() const { return form_.Naming.Oem.Active; }

// Other OEM numbers, or an inactive OEM setting, accept every model here. For 2 and 6 a model is
// unknown when the module database has no OEM name for it.
bool MainFormHost::IsUnknownOemModule(const AnsiString& model) const {
  if (!OemActive() || (OemNumber() != 2 && OemNumber() != 6)) return false;
  return Modules.IndexOfOEMName(model) < 0;
}

AnsiString MainFormHost::ProjectModelName() const { return form_.ModelName; }

namespace {

// A missing list gives an empty result, so callers cannot tell it from a list without modules.
std::vector<AnsiString> Names(const std::vector<TModuleEntry>* list) {
  std::vector<AnsiString> names;
  if (list)
    for (const TModuleEntry& e : *list) names.push_back(ModuleEntryText(e));
  return names;
}

}  // namespace

std::vector<AnsiString> MainFormHost::IOModules() const { return Names(form_.IOModules.get()); }

void MainFormHost::ClearIOModules() {
  if (form_.IOModules) form_.IOModules->clear();
}

// Without a list the name is dropped; this does not create one.
void MainFormHost::AddIOModule(const AnsiString& name) {
  if (form_.IOModules) form_.IOModules->push_back(MakeModuleEntry(name));
}

void MainFormHost::ClearPLCIOModules() {
  if (form_.PLCIOModules) form_.PLCIOModules->clear();
}

void MainFormHost::AddPLCIOModule(const AnsiString& name) {
  if (form_.PLCIOModules) form_.PLCIOModules->push_back(MakeModuleEntry(name));
}

// Refills the same catalog_ object that Host() hands out by pointer, so a model host taken earlier
// sees the new contents. Call it again after the database is reloaded.
void MainFormHost::CatalogModules() { FillModuleCatalog(Modules, catalog_); }

void MainFormHost::ClearCheckMessages() {
  // No window yet: no lines to clear.
  if (FormDockMessage != nullptr) FormDockMessage->ClearCheckMessages();
}

void MainFormHost::ShowDocked() { MessagePane(form_).ShowDocked(); }

// A MessagePane is made for each call and discarded, so nothing can be kept in it between lines.
void MainFormHost::AddMessage(uint32_t message, uint32_t position, int32_t reserved, const AnsiString& text) {
  MessagePane(form_).AddMessage(message, position, reserved, text);
}

bool MainFormHost::ConfirmReplace(const std::vector<AnsiString>& lines) { return ConfirmReplaceCheck(lines); }

void MainFormHost::RenameSection(const AnsiString& oldName, const AnsiString& newName) {
  form_.SectionList().RenameSection(oldName, newName);
}

// Moves the cursor only if the active editor already shows this section, compared by name;
// otherwise the request is ignored and no window is opened or switched.
void MainFormHost::ShowNetwork(TTvSection* section, int index) {
  TFormLadderEdit* window = form_.SectionList().GetActiveEdit();
  if (window == nullptr || section == nullptr || window->GetCurrentSectionName() != section->Name) return;
  window->GotoNet(index, 0, 0);
}

void MainFormHost::RebuildAll() { form_.SectionList().RefreshAll(true); }

bool MainFormHost::ScanPaused() const { return EditConfig.SimuPause != 0; }

bool MainFormHost::RunEditOption() const { return EditConfig.RunEditMode != 0; }

// The link is closed before the state changes. State 1 still counts as an open project but lies
// below the online states 2 to 6.
void MainFormHost::ActionOffLine() {
  PLC->CloseLink();
  form_.SetLinkState(1);
}

void MainFormHost::SetLinkState(uint8_t state) { form_.SetLinkState(state); }

// Closing or cancelling the dialog gives Cancel, so the radio buttons count only after it was
// accepted.
ModelRunGuard::Choice MainFormHost::AskRunEditMode() {
  TFormRunEditMode& f = FormOf(FormRunEditMode);
  if (ExecModal(f) != QDialog::Accepted) return Cancel;
  return f.RadioButtonRunEdit->isChecked() ? RunEdit : StopEdit;
}

// The first call shows the dialog whatever the box says, unless SetRunEditWarned() has already set
// the flag. After that a ticked box answers true without asking.
bool MainFormHost::WarnRunEdit() {
  TFormRunEditWarn& f = FormOf(FormRunEditWarn);
  if (runEditWarned_ && f.CheckBoxNoShow->isChecked()) return true;
  runEditWarned_ = true;
  return ExecModal(f) == QDialog::Accepted;
}

void MainFormHost::SetRunEditMode(bool on) { EditConfig.SetRunEditMode(on); }

// Three results: -1 when no editor is active, 1 when the editor abandoned its block, 0 when it did
// not.
int MainFormHost::AbandonRunEditBlock() {
  TFormLadderEdit* window = form_.SectionList().GetActiveEdit();
  if (window == nullptr) return -1;
  return window->AbandonRunEditBlock() ? 1 : 0;
}

void MainFormHost::KeepRunEditBlock() { form_.SectionList().KeepRunEditBlock(); }

void MainFormHost::UpdateStatusImages() { form_.UpdateStatusImages(); }

void MainFormHost::Beep() { SystemBeep(); }

bool MainFormHost::TraceLinkTicked() const { return FormDebugLink && FormDebugLink->LinkTicked(); }

// A line goes either to the window or to traceLines_, not to both. Stored lines are not forwarded
// here once the window exists; TraceLines() gives access to them.
void MainFormHost::AddTraceLine(const AnsiString& line) {
  if (FormDebugLink)
    FormDebugLink->AddLine(QString::fromLocal8Bit(line.data(), qsizetype(line.size())));
  else
    traceLines_.push_back(line);
}

bool MainFormHost::DebugMode() const { return form_.DebugMode; }

bool MainFormHost::BlockOperationRunning() const { return form_.BlockDeleteMarks || form_.BlockImporting; }

void MainFormHost::SetRunPopup(bool run) { form_.SectionList().SetRunPopup(run); }

// The value is set before the bar is shown, so it does not appear with the position of an earlier
// job.
void MainFormHost::SetGauge(bool visible, int position) {
  if (form_.Gauge == nullptr) return;
  form_.Gauge->setValue(position);
  form_.Gauge->setVisible(visible);
}

// Passes false to RefreshAll, where RebuildAll passes true.
void MainFormHost::MonitorRoundDone() {
  form_.SectionList().RefreshAll(false);
  // A page window not made yet has nothing to refresh.
  if (FormDockStatusPage != nullptr) FormDockStatusPage->MonitorPassDone();
}

void MainFormHost::ProjectInformation() { form_.ActionProjectInfExecute(); }

// Text that arrives while the progress window is missing or hidden is lost, so the window has to
// be shown first.
void MainFormHost::ShowProgressLabel(const AnsiString& text) {
  if (FormProgress != nullptr && FormProgress->isVisible()) FormProgress->Label->setText(FromGbk(text));
}

// The form's serial component and server socket are taken at the first call and not looked up
// again, so CreateFormData has to have made them by then.
LinkTransports& MainFormHost::Transports() {
  if (!transports_) {
    transports_ = std::make_unique<LinkTransports>(form_.Comm, form_.ServerSocket1);
    // What the controller sends reaches the central PLC object.
    transports_->SetReceiver([](const uint8_t* bytes, int count) { return PLC->RecvData(bytes, count); });
    // A TCP client's socket error is shown as the socket tells it. Its box is
    // one of the link's: the time it stands is not waiting, so the link asks
    // about a request out only after the user's OK and its own time-out.
    transports_->SetErrorReporter([](const QString& text) {
      PLC->SetMessageBoxShown(true);
      ShowPlainMessage(ToGbk(text));
      PLC->SetMessageBoxShown(false);
    });
  }
  return *transports_;
}

ModelHost MainFormHost::Host() {
  // The test also guards the connections below: made on each call, they would pile up, and after
  // two calls to Host() one tick would run two simulated scans.
  if (!timers_) {
    timers_ = std::make_unique<FormLinkTimers>(form_.TimerClock, form_.TimerCheckRunFlag,
                                               form_.TimerClockSimu, clock_);
    // The clock drives the link while the form is online (link states 2-6);
    // the run-flag check reads the controller's error register after a RUN.
    if (form_.TimerClock)
      QObject::connect(form_.TimerClock, &QTimer::timeout, &form_, &TQuillon::TimerClockTimer);
    if (form_.TimerCheckRunFlag)
      QObject::connect(form_.TimerCheckRunFlag, &QTimer::timeout, &form_, &TQuillon::TimerCheckRunFlagTimer);
    // The simulation timer runs one simulated scan per tick.
    if (form_.TimerClockSimu)
      QObject::connect(form_.TimerClockSimu, &QTimer::timeout, &form_, [] {
        // A tick can still arrive after the simulation has ended, so the state is checked each
        // time.
        if (PLC->Simulating()) PLC->SimuTick();
      });
  }
  ModelHost host;
  host.link = PLC;
  host.transport = &Transports();
  host.clock = &clock_;
  host.timers = timers_.get();
  host.wait = &wait_;
  // The same object fills eight roles; each assignment converts this to the interface that the
  // member expects.
  host.linkForms = this;
  host.runGuard = this;
  host.messages = this;
  host.editors = this;
  host.notices = this;
  host.busy = this;
  host.statusBar = this;
  host.mainWindow = this;
  host.modules = &catalog_;
  // One static object serves every ModelHost, so the stored pointer stays valid after this method
  // returns.
  static MainTransferForms transferForms;
  host.transferForms = &transferForms;
  return host;
}
