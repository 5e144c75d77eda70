#pragma once
// The main window's side of an editor window as the panes and the search see
// it: the mnemonic pane follows the cursor, and the find dialog's mark is
// set or not. The rest is the fixture's recording host.
#include "editor/TFormDockInstCode.h"
#include "editor/core/EditorHost.h"

class EditorPaneFrame final : public EditorFrame {
 public:
  explicit EditorPaneFrame(EditorFrame& base) : base_(base) {}

  TFormDockInstCode* pane = nullptr;
  bool findFromDialog = false;

  bool FindFromDialog() const override { return findFromDialog; }
  void SetModified(bool modified, char area) override { base_.SetModified(modified, area); }
  bool DebugMode() const override { return base_.DebugMode(); }
  bool IsRun() const override { return base_.IsRun(); }
  void NoteBlockDirective(bool directive, bool locked) override {
    base_.NoteBlockDirective(directive, locked);
  }
  void ShowMnemonicsOf(TTvSectionEdit* edit) override {
    if (pane != nullptr) pane->SetSectionEdit(edit);
    base_.ShowMnemonicsOf(edit);
  }
  bool RedrawSuspended() const override { return base_.RedrawSuspended(); }
  void RefreshProgramNodes() override { base_.RefreshProgramNodes(); }

 private:
  EditorFrame& base_;
};
