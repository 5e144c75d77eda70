#pragma once
// TTvSectionList: the main window's register of the open ladder editor
// windows. It decides which window an edit command is meant for (the active
// one), opens, numbers, finds and closes windows, passes the main window's
// edit commands on, broadcasts view changes, and carries out Delete and Undo
// (their logic is TWindowListUndo's, in the core).
//
// The windows are not owned: they live in the main window's MDI area (or, when
// the list is given none, as windows of their own) and leave the list when they
// are destroyed.
#include <memory>
#include <vector>

#include "editor/core/EditConfig.h"
#include "editor/core/EditorHost.h"
#include "editor/core/WindowListUndo.h"
#include "model/TTvPLC.h"

class QMdiArea;
class TFormLadderEdit;

// What the window list asks of the main window.
class SectionListFrame {
 public:
  virtual ~SectionListFrame() = default;
  // The program-password gate before an operation on a unit; false when the
  // user does not pass it.
  virtual bool CheckProgramPassword(TTvSection* unit, bool ask, bool report) = 0;
  // An editor window was added or removed, or all were closed.
  virtual void EditorsChanged() = 0;
};

class TTvSectionList : private UndoWindows {
 public:
  // New windows go into area (their own windows when null); frame null: every
  // unit passes the gate and nothing is told.
  explicit TTvSectionList(QMdiArea* area = nullptr, SectionListFrame* frame = nullptr,
                          const EditorHost& host = {}, TTvPLC& plc = *PLC,
                          TTvEditConfig& config = EditConfig);
  ~TTvSectionList() override;
  TTvSectionList(const TTvSectionList&) = delete;
  TTvSectionList& operator=(const TTvSectionList&) = delete;

  // Newest first.
  std::vector<TFormLadderEdit*> Windows;

  // --- the windows ---
  // The first window (list order) that is the active form; null for none.
  TFormLadderEdit* GetActiveEdit() const;
  // The first window whose editor has the focus (IsActiveEditor); null for none.
  TFormLadderEdit* GetFocusedEdit() const;
  // One window carries no number; of n the newest is n-1, the oldest 0.
  void NumberWindows();
  // The unit in the active window (its tab), else in a new window. 1.
  int ShowSection(TTvSection* unit);
  int OpenNewEdit(TTvSection* unit);
  // Through the program-password gate, shows the unit with the cursor on a
  // cell of network index; false when refused or no window is left to do it.
  bool GotoNet(TTvSection* unit, int index, int column, int row) override;
  // The active window's jump to the first shown network of its unit whose
  // label is exactly text, or that carries the project-tree id; a window
  // just shown on unit and not yet active takes it as well. False when no
  // window does or no network matches.
  bool GotoLabel(const TTvSection* unit, const AnsiString& text);
  bool GotoNetId(const TTvSection* unit, int id);
  // The window with that caption, the oldest of equal ones, to the front; 0 for none.
  int ActivateByCaption(const AnsiString& caption);
  void RemoveEdit(TFormLadderEdit* window);
  void CloseSectionTabs(const AnsiString& name);
  void CloseAll();
  // With focus, and no editor holding the keyboard focus (it may be in a
  // dock page), the first window of the list takes it.
  void FocusFirstEdit(bool focus);
  void ReloadAll();
  void RefreshAll(bool rebuild) override;
  int RenameSection(const AnsiString& oldName, const AnsiString& newName);
  // The active window's unit; "0" without one.
  AnsiString GetActiveSectionName() const;
  // The tab index of the unit in the first window that has it open (with
  // currentOnly: as its selected tab); -1 when none.
  int FindSectionTab(const AnsiString& name, bool currentOnly) const;

  // --- edit commands relayed to the active window; false without one ---
  bool SelectAll();
  bool AddUpNet(int count);
  bool AddDownNet(int count);

  // --- Delete and Undo ---
  bool Delete() { return undo_.Delete(); }
  bool SaveDeletedNets() { return undo_.SaveDeletedNets(); }
  bool Undo() { return undo_.Undo(); }
  bool RestoreDeletedNets() { return undo_.RestoreDeletedNets(); }
  bool UndoAddNets() { return undo_.UndoAddNets(); }
  bool UndoPasteNets() { return undo_.UndoPasteNets(); }
  bool UndoRunEditBlock() { return undo_.UndoRunEditBlock(); }
  // The networks removed by the last whole-network Delete.
  const std::vector<std::unique_ptr<TTvNet>>& DeletedNets() const { return undo_.DeletedNets; }

  // --- the network clipboard (NetClipboardOps.cpp) ---
  // Selected networks go to the system clipboard as the private data
  // "CF_TovrinRes" with a picture beside them; otherwise the marked cells go
  // to the cell clipboard, or the unit or network comment becomes the
  // clipboard text. False without an active window or at the RUN-mode limit.
  bool Copy();
  // Copy, then Delete; true when both succeed.
  bool Cut();
  // Cells from the cell clipboard, networks or a comment text from the
  // system clipboard, at the cursor.
  bool Paste();
  // Every window switches its default popup menu by the controller's RUN state.
  void SetRunPopup(bool running);
  // A RUN-mode edit block left open when its controller went (the link
  // ended, the simulation stopped, the project closes) stays the program's:
  // the block closes, its unit lays it out into the image, the project is
  // changed, every window is rebuilt. False when no block was open.
  bool KeepRunEditBlock();

  // --- the ladder tools and the element commands of the main window ---
  // Every window takes the tool (TLadderTool, 0 the cursor).
  void SetCursorTool(uint16_t tool);
  // The active window's cursor is on a contact or coil.
  bool GetCursorNode() const;
  // The element command for the element at the active window's cursor;
  // false without a window or an element there.
  bool NodeEnabled();
  bool NodeDisabled();
  bool ForceOn();
  bool ForceOff();
  // The active window's unit or network comment editor; false without a
  // window or when nothing changed.
  bool EditSectionQ();
  bool EditNetQ();

 private:
  TNetCommands* ActiveWindow() override;
  // The networks of the system clipboard (or its text as a network comment)
  // at the active window's cursor.
  bool PasteNets();
  // Shows the window and makes it the one commands go to.
  void BringToFront(TFormLadderEdit* window);
  // The active window, else the first with unit on its selected tab (shown
  // but not reported active yet); null for none.
  TFormLadderEdit* ShownWindow(const TTvSection* unit) const;

  QMdiArea* area_;
  SectionListFrame* frame_;
  EditorHost host_;
  TTvPLC& plc_;
  TTvEditConfig& config_;
  TWindowListUndo undo_;
};
