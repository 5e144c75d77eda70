#pragma once
// What the ladder editors and their window list ask of the main window: the
// password gate, the notice that windows came or went, the panes they keep
// up to date, the edit gate of block operations and a running controller.
#include "editor/MsgBoxNotices.h"
#include "editor/TTvSectionList.h"
#include "editor/core/EditorHost.h"

class TQuillon;

class MainEditorHost final : public SectionListFrame, public EditorFrame, public EditorGate {
 public:
  explicit MainEditorHost(TQuillon& form) : form_(form) {}

  // SectionListFrame
  bool CheckProgramPassword(TTvSection* unit, bool ask, bool report) override;
  void EditorsChanged() override;
  // EditorFrame
  bool FindFromDialog() const override;
  void SetModified(bool modified, char area) override;
  bool DebugMode() const override;
  bool IsRun() const override;
  void NoteBlockDirective(bool, bool) override {}
  void ShowMnemonicsOf(TTvSectionEdit* edit) override;
  bool RedrawSuspended() const override;
  void RefreshProgramNodes() override;
  // EditorGate
  bool BlockPending() const override;
  bool BlockDeleting() const override;
  bool ControllerAllowsEdit() override { return true; }
  bool CheckRunEdit(bool ask, bool start) override;

  EditorHost Host() { return {&notices_, this, nullptr, this}; }

 private:
  TQuillon& form_;
  TMsgBoxNotices notices_;
};
