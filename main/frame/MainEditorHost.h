#pragma once
// What the ladder editors and their window list ask of the main window: the
// password gate, the notice that windows came or went, the panes they keep
// up to date, the edit gate of block operations and a running controller.
#include "editor/MsgBoxNotices.h"
#include "editor/TTvSectionList.h"
#include "editor/core/EditorHost.h"
#include "frame/SimuEditorLink.h"
#include "model/TTvPLC.h"

class TQuillon;

class MainEditorHost final : public SectionListFrame,
                             public EditorFrame,
                             public EditorGate,
                             public EditorTables,
                             public EditorLinkControl {
 public:
  explicit MainEditorHost(TQuillon& form) : form_(form) {}

  // SectionListFrame
  bool CheckProgramPassword(TTvSection* unit, bool ask, bool report) override;
  void EditorsChanged() override;
  // EditorFrame
  bool FindFromDialog() const override;
  void SetModified(bool modified, char area) override;
  bool DebugMode() const override;
  void ShowFunctionHelp(int32_t context) override;
  bool IsRun() const override;
  void NoteBlockDirective(bool, bool) override {}
  void ShowMnemonicsOf(TTvSectionEdit* edit) override;
  bool RedrawSuspended() const override;
  void RefreshProgramNodes() override;
  bool RebuildEditors() override;
  void PressLadderToolButton(uint16_t tool) override;
  // EditorGate
  bool BlockPending() const override;
  bool BlockDeleting() const override;
  bool ControllerAllowsEdit() override;
  bool CheckRunEdit(bool ask, bool start) override;

  // EditorTables: the form's table list and table commands
  AnsiString FindByTypeRef(uint32_t type, const AnsiString& ref) override;
  void SetTableParameter(const AnsiString& name, uint16_t parameter) override;
  void OpenTableEditor(const AnsiString& name, const AnsiString& position) override;
  void AddTable(uint32_t type, const AnsiString& ref, uint16_t parameter, const AnsiString& position,
                bool loading) override;
  void AddInstructionTable(uint32_t type, const AnsiString& ref, uint16_t parameter,
                           const AnsiString& position) override;
  // EditorLinkControl: the form's link and link state, the windows' popups
  void CloseLink() override;
  void SetLinkState(int state) override;
  void SetRunPopups(bool running) override;

  EditorHost Host() { return {&notices_, this, &simulator_, this, this, this}; }

 private:
  TQuillon& form_;
  TMsgBoxNotices notices_;
  SimuEditorLink simulator_{*PLC};
};
