#include "frame/MainEditorHost.h"

#include "editor/TFormDockInstCode.h"
#include "frame/TFormDockProjView.h"
#include "frame/TQuillon.h"
#include "model/TTvPLC.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {
constexpr const char* kSizedMark = "editorSized";
}

bool MainEditorHost::CheckProgramPassword(TTvSection* unit, bool, bool) {
  // A block deletion or its undo clears the block mark on purpose, which the
  // gate's program-state check would refuse; the unit is the open editor's.
  if (form_.BlockDeleteMarks) return true;
  return form_.CheckProgramPassword(unit, true, true);
}

void MainEditorHost::EditorsChanged() {
  form_.EditorsChanged();
  // A new editor window takes three quarters of the client area, where the
  // MDI area's default would show a few cells.
  QMdiArea* area = form_.MdiArea;
  if (area == nullptr) return;
  for (QMdiSubWindow* sub : area->subWindowList()) {
    if (sub->property(kSizedMark).toBool()) continue;
    sub->setProperty(kSizedMark, true);
    if (!sub->isMaximized()) sub->resize(area->width() * 3 / 4, area->height() * 3 / 4);
  }
}

bool MainEditorHost::FindFromDialog() const { return form_.FindFromDialog; }

void MainEditorHost::SetModified(bool modified, char area) { form_.SetModified(modified, TModifyKind(area)); }

bool MainEditorHost::DebugMode() const { return form_.DebugMode; }

bool MainEditorHost::IsRun() const { return PLC->Host().link->IsRun(); }

void MainEditorHost::ShowMnemonicsOf(TTvSectionEdit* edit) {
  if (FormDockInstCode) FormDockInstCode->SetSectionEdit(edit);
}

bool MainEditorHost::RedrawSuspended() const { return form_.BlockDeleteMarks || form_.BlockImporting; }

void MainEditorHost::RefreshProgramNodes() {
  if (FormDockProjView) FormDockProjView->RefreshProgramNodes();
}

bool MainEditorHost::BlockPending() const { return form_.BlockImporting; }

bool MainEditorHost::BlockDeleting() const { return form_.BlockDeleting; }

bool MainEditorHost::CheckRunEdit(bool, bool) { return form_.CommandLink->CheckRunEdit(); }
