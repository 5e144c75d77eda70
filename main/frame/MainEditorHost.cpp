/*
 * Answers what the ladder editors and their window list ask of the main window, mostly by passing
 * the call to the form, the global PLC or a docked pane. It holds no editing state of its own: the
 * block flags, tables and link state are read from the form at each call. The docked panes may be
 * absent, and calls meant for them then do nothing.
 */
#include "frame/MainEditorHost.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "editor/TFormDockInstCode.h"
#include "editor/TFormLadderEdit.h"
#include "frame/EditorPopupBinding.h"
#include "frame/HelpCommands.h"
#include "frame/TFormDockProjView.h"
#include "frame/TQuillon.h"
#include "model/TTvPLC.h"
#include "tables/core/TTableInf.h"

namespace {
// Dynamic property set on an MDI window once it has had its first size.
constexpr const char* kSizedMark = "editorSized";
}

bool MainEditorHost::CheckProgramPassword(TTvSection* unit, bool, bool) {
  // A block deletion or its undo clears the block mark on purpose, which the
  // gate's program-state check would refuse; the unit is the open editor's.
  if (form_.BlockDeleteMarks) return true;
  // The caller's ask and report flags are ignored; the form's gate gets true for both.
  return form_.CheckProgramPassword(unit, true, true);
}

// Runs whenever editor windows come or go, so each step must bear repeating on windows it has
// already handled.
void MainEditorHost::EditorsChanged() {
  form_.EditorsChanged();
  // A new editor window takes three quarters of the client area, where the
  // MDI area's default would show a few cells.
  QMdiArea* area = form_.MdiArea;
  if (area == nullptr) return;
  // The list is empty until CreateLadderActions has run, and UpdateLadderActions uses actions made
  // there.
  if (!form_.LadderToolActions.empty()) form_.UpdateLadderActions();
  for (QMdiSubWindow* sub : area->subWindowList()) {
    if (auto* window = dynamic_cast<TFormLadderEdit*>(sub->widget())) BindEditorPopups(form_, *window);
    // Sized windows are skipped, so a size the user chose survives later notices. In a 1200 by 800
    // area a new window gets 900 by 600; a maximized one is marked but keeps its size.
    if (sub->property(kSizedMark).toBool()) continue;
    sub->setProperty(kSizedMark, true);
    if (!sub->isMaximized()) sub->resize(area->width() * 3 / 4, area->height() * 3 / 4);
  }
}

bool MainEditorHost::FindFromDialog() const { return form_.FindFromDialog; }

void MainEditorHost::SetModified(bool modified, char area) { form_.SetModified(modified, TModifyKind(area)); }

bool MainEditorHost::DebugMode() const { return form_.DebugMode; }

void MainEditorHost::ShowFunctionHelp(int32_t context) { ::ShowFunctionHelp(form_, context); }

bool MainEditorHost::IsRun() const { return PLC->Host().link->IsRun(); }

void MainEditorHost::ShowMnemonicsOf(TTvSectionEdit* edit) {
  if (FormDockInstCode) FormDockInstCode->SetSectionEdit(edit);
}

bool MainEditorHost::RedrawSuspended() const { return form_.BlockDeleteMarks || form_.BlockImporting; }

void MainEditorHost::RefreshProgramNodes() {
  if (FormDockProjView) FormDockProjView->RefreshProgramNodes();
}

bool MainEditorHost::RebuildEditors() {
  form_.SectionList().RefreshAll(true);
  return true;
}

bool MainEditorHost::BlockPending() const { return form_.BlockImporting; }

bool MainEditorHost::BlockDeleting() const { return form_.BlockDeleting; }

// The port check runs only when the program write check has passed.
bool MainEditorHost::ControllerAllowsEdit() {
  return PLC->CheckAsicProgramWrite() && PLC->CheckEditPort(true);
}

bool MainEditorHost::CheckRunEdit(bool ask, bool start) {
  return form_.CommandLink->CheckProgramRunEdit(ask, start);
}

void MainEditorHost::PressLadderToolButton(uint16_t tool) { form_.PressLadderToolButton(tool); }

// Gives the name of the matching table, or an empty string when there is none.
AnsiString MainEditorHost::FindByTypeRef(uint32_t type, const AnsiString& ref) {
  const TTableInf* table = form_.Tables.FindByTypeRef(type, ref);
  return table != nullptr ? table->Name : AnsiString();
}

// An unknown name changes nothing and isn't reported.
void MainEditorHost::SetTableParameter(const AnsiString& name, uint16_t parameter) {
  if (TTableInf* table = form_.Tables.FindTable(name)) table->Channel = parameter;
}

void MainEditorHost::OpenTableEditor(const AnsiString& name, const AnsiString& position) {
  form_.OpenTableEditor(name, position);
}

void MainEditorHost::AddTable(uint32_t type, const AnsiString& ref, uint16_t parameter,
                              const AnsiString& position, bool loading) {
  // The parameter keeps its 16 bits but turns signed: 65535 arrives as -1.
  form_.AddTable(type, ref, "", false, int16_t(parameter), position, loading);
}

void MainEditorHost::AddInstructionTable(uint32_t type, const AnsiString& ref, uint16_t parameter,
                                         const AnsiString& position) {
  form_.AddInstructionTable(type, ref, int16_t(parameter), position);
}

void MainEditorHost::CloseLink() { form_.CommandLink->CloseLink(); }

void MainEditorHost::SetLinkState(int state) { form_.SetLinkState(TLinkState(state)); }

void MainEditorHost::SetRunPopups(bool running) { form_.SectionList().SetRunPopup(running); }
