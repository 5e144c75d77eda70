/*
 * Gives the link, hardware, monitor and print windows access to the main form without tying them
 * to its class. Install() registers one lookup function per host interface; each lookup finds the
 * form's MainFormsHosts object at the time of the call, and the methods then read or forward to
 * the form. Nothing is cached here, so answers follow the form's current state.
 */
#include "frame/MainFormsHosts.h"

#include <QTimer>

#include "editor/TFormLadderEdit.h"
#include "editor/TTvSectionList.h"
#include "frame/TQuillon.h"

namespace {

// Yields null while no main form exists, so Install() may run before the form is made. The return
// converts the object to the requested interface, which MainFormsHosts has to implement.
template <class Host>
Host* HostOfMainForm() {
  return Quillon ? &Quillon->FormsHosts() : nullptr;
}

}  // namespace

void MainFormsHosts::Install() {
  SetLinkFormsHost(&HostOfMainForm<LinkFormsHost>);
  SetHardwareHost(&HostOfMainForm<HardwareHost>);
  SetMonitorHost(&HostOfMainForm<MonitorHost>);
  SetPrintHost(&HostOfMainForm<PrintHost>);
}

QWidget& MainFormsHosts::Owner() const { return form_; }

TComm* MainFormsHosts::Comm() const { return form_.Comm; }

// In milliseconds. On a running QTimer the change restarts the current period.
void MainFormsHosts::SetClockInterval(int ms) {
  if (form_.TimerClock) form_.TimerClock->setInterval(ms);
}

QProgressBar* MainFormsHosts::Gauge() const { return form_.Gauge; }

const TNamingTable& MainFormsHosts::Naming() const { return form_.Naming; }

AnsiString MainFormsHosts::ModelName() const { return form_.ModelName; }

const std::vector<TModuleEntry>* MainFormsHosts::IOModules() const { return form_.IOModules.get(); }

// True in every state but 0, so it also holds in state 1, which ActionOffLine sets after closing
// the link.
bool MainFormsHosts::LinkOpen() const { return form_.LinkState != 0; }

void MainFormsHosts::SetModified(TModifyKind area) { form_.SetModified(true, area); }

void MainFormsHosts::StoreCommentsInImage() { form_.StoreCommentsInImage(); }

void MainFormsHosts::ClearUnusedComments(bool deleteEntries) { form_.ClearUnusedComments(deleteEntries); }

// The result is null for a value outside the four cases.
QAction* MainFormsHosts::CommentCommand(MainCommentCommand command) const {
  switch (command) {
    case MainCommentCommand::Import:
      return form_.ActionImportComment;
    case MainCommentCommand::Export:
      return form_.ActionExportComment;
    case MainCommentCommand::ClearAll:
      return form_.ActionClaerAll;
    case MainCommentCommand::Relocation:
      return form_.ActionCommentRelocation;
  }
  return nullptr;
}

QRect MainFormsHosts::DesktopRect() const { return form_.DesktopRect; }

// Null when no ladder editor is active, so callers have to check it.
TTvSectionEdit* MainFormsHosts::ActiveEdit() const {
  TFormLadderEdit* editor = form_.SectionList().GetActiveEdit();
  return editor ? editor->CurEdit : nullptr;
}

AnsiString MainFormsHosts::ProjectFile() const { return form_.ProjectFile; }

const TTableInfs& MainFormsHosts::Tables() const { return form_.Tables; }

bool MainFormsHosts::UnlockTableData() { return form_.CheckDataPassword(); }

TTableInfs& MainFormsHosts::Tables() { return form_.Tables; }

FrameLink& MainFormsHosts::CommandLink() { return *form_.CommandLink; }

bool MainFormsHosts::WriteTableToPLC(TTableInf* table) {
  return form_.WriteTableToPLC(true, table, false, true);
}

void MainFormsHosts::UpdateStatusImages() { form_.UpdateStatusImages(); }

void MainFormsHosts::ImportComments() { form_.ActionImportCommentExecute(); }

void MainFormsHosts::ExportComments() { form_.ActionExportCommentExecute(); }
