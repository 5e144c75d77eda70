#pragma once
// What the section editing engine asks of the program around it. The status
// bar and the link are the program model's (TTvPLC::Host()); these are the
// rest. The main window and its panes implement them; parts left null run
// detached: boxes answer OK, nothing is shown, the controller never runs, the
// simulator implements everything and never stops, every edit may go ahead.
#include <cstdint>

#include "platform/AnsiString.h"

class TTvNet;
class TTvSectionEdit;

// Message boxes by string-table id.
class EditorNotices {
 public:
  virtual ~EditorNotices() = default;
  // Shows text textId with caption captionId; flags and result as MsgBox takes
  // and returns them (MB_ICONEXCLAMATION, MB_ICONSTOP...; IDOK...).
  virtual int ShowMsgBox(int textId, int captionId, int flags) = 0;

  // --- keyboard, mouse and instruction commands ---
  // A message box with a text and a caption of their own (GBK); the button
  // pressed. Detached: IDOK.
  virtual int ShowTextBox(const AnsiString& text, const AnsiString& caption, int flags);
  // The warning sound of a key that does nothing here.
  virtual void Beep() {}
};

// The main window, its panes and the run state of the controller.
class EditorFrame {
 public:
  virtual ~EditorFrame() = default;
  // The search was started from the find dialog (the main window's
  // interactive-search mark): the editor's search stops at every hit and asks
  // whether to go on. False where the main window keeps no such mark.
  virtual bool FindFromDialog() const { return false; }
  // Marks the project modified with a change area ('2' configuration and program).
  virtual void SetModified(bool modified, char area) = 0;
  // The program was started with "-DEBUG".
  virtual bool DebugMode() const = 0;
  // The controller (or the simulated one) is in RUN; false while not connected.
  virtual bool IsRun() const = 0;
  // The cursor moved to a network: whether it is a block-directive network and
  // whether that block is locked, for the block-lock commands.
  virtual void NoteBlockDirective(bool directive, bool locked) = 0;
  // The mnemonic pane follows the engine whose cursor was set (null: empties it).
  virtual void ShowMnemonicsOf(TTvSectionEdit* edit) = 0;
  // The program is being rewritten (undo, deleting or importing a block): the
  // ladder draws no headers and no cells meanwhile.
  virtual bool RedrawSuspended() const = 0;
  // The project tree rebuilds its program-unit and network nodes (after a
  // change of labels or step boxes).
  virtual void RefreshProgramNodes() = 0;
  // Every open editor window rebuilds its view (lines, scroll bars, cursor),
  // the active one last, after a change of the program: a window showing the
  // unit must not keep a network the change replaced. False where no list of
  // editor windows is kept; the caller then rebuilds its own view.
  virtual bool RebuildEditors() { return false; }

  // --- keyboard, mouse and instruction commands ---
  // The ladder tool bar shows the tool (TLadderTool) as pressed.
  virtual void PressLadderToolButton(uint16_t) {}
  // The help page of a function instruction (its help context).
  virtual void ShowFunctionHelp(int32_t) {}
};

// What the ladder drawing reads of the simulator while simulating.
class EditorSimulator {
 public:
  virtual ~EditorSimulator() = default;
  // The simulator implements the instruction with that first code byte.
  virtual bool IsSimuFunctionSupported(uint8_t code) const = 0;
  // The simulator stopped by a condition or a step inside the network.
  virtual bool IsStepStopIn(const TTvNet& net) const = 0;
  // The cell where it stopped (a box's stop column is one right of its origin);
  // false when the position is not valid.
  virtual bool StopPosition(int& column, int& row) const = 0;
  // The bridge's breakpoint-stop flag is set and the simulator stopped at one
  // of its breakpoints inside the network.
  virtual bool IsBreakHitIn(const TTvNet& net) const = 0;
  // The project's breakpoint list holds an address inside the network.
  virtual bool FindDisabledBreakPoint(const TTvNet& net) const = 0;
  // The simulator's active breakpoints hold one there.
  virtual bool FindBreakPoint(const TTvNet& net) const = 0;
};

// What the edit gate asks of the main window and the link before a command
// changes the program.
class EditorGate {
 public:
  virtual ~EditorGate() = default;
  // A program-block operation (undo, delete or import of a block) is unfinished.
  virtual bool BlockPending() const = 0;
  // The Delete command is removing a whole BLOCKS:/BLOCKE: block.
  virtual bool BlockDeleting() const = 0;
  // The controller lets its program be written from here: the ASIC write
  // check and the port that holds program editing; refusals show their own
  // messages.
  virtual bool ControllerAllowsEdit() = 0;
  // Whether a change may go to a running controller; may start a RUN-mode
  // edit block. False ends the command.
  virtual bool CheckRunEdit(bool ask, bool start) = 0;

  // --- keyboard, mouse and instruction commands ---
  // An open RUN-mode edit block is written or abandoned before a comment is
  // edited; false when it stays open.
  virtual bool CheckRunEditDone() { return true; }
};

// The project's data tables as the editor opens them for a function box.
class EditorTables {
 public:
  virtual ~EditorTables() = default;
  // The name of the first table of that type whose reference address text is
  // ref; empty for none.
  virtual AnsiString FindByTypeRef(uint32_t type, const AnsiString& ref) = 0;
  // Writes the parameter word of the named table.
  virtual void SetTableParameter(const AnsiString& name, uint16_t parameter) = 0;
  virtual void OpenTableEditor(const AnsiString& name, const AnsiString& position) = 0;
  // Creates a table and opens its editor (loading: read it from the controller).
  virtual void AddTable(uint32_t type, const AnsiString& ref, uint16_t parameter, const AnsiString& position,
                        bool loading) = 0;
  // Creates the table of a function instruction and opens its editor.
  virtual void AddInstructionTable(uint32_t type, const AnsiString& ref, uint16_t parameter,
                                   const AnsiString& position) = 0;
};

// What ends online work after a RUN-mode edit block failed to go to the controller.
class EditorLinkControl {
 public:
  virtual ~EditorLinkControl() = default;
  virtual void CloseLink() = 0;
  // The main window's link state (1: offline editing).
  virtual void SetLinkState(int state) = 0;
  // Every editor window's popup menu follows the controller's RUN state.
  virtual void SetRunPopups(bool running) = 0;
};

struct EditorHost {
  EditorNotices* notices = nullptr;
  EditorFrame* frame = nullptr;
  EditorSimulator* simulator = nullptr;
  EditorGate* gate = nullptr;
  EditorTables* tables = nullptr;
  EditorLinkControl* linkControl = nullptr;
};

// The parts not given (null) replaced by the detached ones.
EditorHost CompleteEditorHost(const EditorHost& host);
