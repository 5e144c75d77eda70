#pragma once
// What the section editing engine asks of the program around it. The status
// bar and the link are the program model's (TTvPLC::Host()); these are the
// rest. The main window and its panes implement them; parts left null run
// detached: boxes answer OK, nothing is shown, the controller never runs.
#include <cstdint>

class TTvSectionEdit;

// Message boxes by string-table id.
class EditorNotices {
 public:
  virtual ~EditorNotices() = default;
  // Shows text textId with caption captionId; flags and result as MsgBox takes
  // and returns them (MB_ICONEXCLAMATION, MB_ICONSTOP...; IDOK...).
  virtual int ShowMsgBox(int textId, int captionId, int flags) = 0;
};

// The main window, its panes and the run state of the controller.
class EditorFrame {
 public:
  virtual ~EditorFrame() = default;
  // Marks the project modified with a change area ('2' configuration and program).
  virtual void SetModified(bool modified, char area) = 0;
  // The program was started with "-DEBUG".
  virtual bool DebugMode() const = 0;
  // The controller (or the simulated one) is in RUN; false while not connected.
  virtual bool IsRun() const = 0;
  // The cursor moved to a network: whether it is a block-directive network and
  // whether that block is locked, for the block-lock commands.
  virtual void NoteBlockDirective(bool directive, bool locked) = 0;
  // The mnemonic pane follows the engine whose cursor was set.
  virtual void ShowMnemonicsOf(TTvSectionEdit* edit) = 0;
};

struct EditorHost {
  EditorNotices* notices = nullptr;
  EditorFrame* frame = nullptr;
};

// The parts not given (null) replaced by the detached ones.
EditorHost CompleteEditorHost(const EditorHost& host);
