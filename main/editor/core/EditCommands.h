#pragma once
// The edit commands of a ladder editor window for contacts, coils, links and
// lines, their placement rules and the edit gate, and the wrappers through
// which every edit command reaches the section editor. They work on the
// cursor of the window's current unit. The window keeps one TEditCommands and
// hands its commands to it; what only the window can do (the element dialog,
// refreshing the editors and the project tree) it answers through
// EditCommandWindow.
//
// Every command returns true when the network was changed; a refused command
// shows a warning naming the reason (caption 4388 contacts and coils, 4389
// vertical links, 4249 the gate) or nothing, and changes nothing.
#include <cstdint>
#include <vector>

#include "editor/core/EditorHost.h"
#include "model/TTvPLC.h"
#include "platform/AnsiString.h"

class TTvSectionEdit;

class EditCommandWindow {
 public:
  virtual ~EditCommandWindow() = default;
  // The engine of the selected tab; null when no unit is open.
  virtual TTvSectionEdit* CurrentEdit() = 0;
  // The selected tab; -1 for none.
  virtual int SelectedTab() const = 0;
  // Runs the element dialog at the cursor for kind and operand, starting with
  // startText; false when cancelled or the name is no bit reference.
  virtual bool RunElementDialog(uint8_t& kind, uint16_t& operand, const AnsiString& startText,
                                bool runEdit) = 0;
  // Every open editor window shows the program again.
  virtual void RefreshAll() = 0;
  // The project tree's program-unit and network nodes are rebuilt.
  virtual void RefreshProjectTree() = 0;
};

// The result of a placement check: allowed, and whether the element needs the
// network widened to 22 columns first (the edit makes the widening).
struct TPlacement {
  bool allowed = false;
  bool widen = false;
  explicit operator bool() const { return allowed; }
};

// The result of a vertical-link check: allowed, drawn as the second link kind
// (beside FROM and TO boxes), and needing a row inserted below.
struct TLinkPlacement {
  bool allowed = false;
  bool secondKind = false;
  bool rowInsert = false;
  explicit operator bool() const { return allowed; }
};

class TEditCommands {
 public:
  TEditCommands(EditCommandWindow& window, const EditorHost& host, TTvPLC& plc);

  // The contact kind (3-6) last chosen in the element dialog.
  uint8_t LastContactKind = 3;

  // --- the gate and the rules ---
  // Whether the program may be changed now: an open unit, a cursor in a
  // network, no unfinished block operation, no locked editing, the
  // controller's checks, RUN-mode editing. Records where the command starts.
  bool CheckEditable();
  TPlacement CheckElementPlacement(uint8_t kind);
  TLinkPlacement CheckVerticalLink();

  // --- commands ---
  // A contact, coil or link by key (mask: Shift 1; other modifiers ignore the
  // key) with the letter typed; the cursor moves on after it.
  bool PlaceElement(uint16_t mask, uint8_t kind, char letter);
  // The same for a click with an element tool (mask with the left-button bit).
  bool PlaceToolElement(uint16_t mask, uint8_t kind);
  // Mask 0: one line cell (and on to the right); Shift: lines up to the next element.
  bool PlaceHorizontalLine(uint16_t mask, bool moveRight);
  // Sets the vertical link at the cursor, or in overwrite mode removes the one there.
  bool ToggleVerticalLink(uint16_t mask);
  bool DeleteVerticalLink();
  // The element dialog for kinds 3 to 9, 18 and 19: the kind and operand it
  // gives (4095 for none).
  bool AskElement(uint8_t& kind, uint16_t& operand, const AnsiString& startText);

  // --- wrappers: the section editor's operations with the unit's input mode;
  // every open editor is refreshed after a change ---
  bool PutElement(uint8_t kind, uint16_t operand, bool widen = false);
  bool FillLine();
  bool PutVerticalLink(bool secondKind, bool rowInsert);
  bool RemoveElement(bool element, bool link);
  bool ClearLines(bool all);
  bool RemoveFunction();
  bool LeadToFunction(bool basic, uint8_t code);
  bool PutFunction(bool basic, uint8_t code, bool d32, bool pulse, const std::vector<AnsiString>& texts,
                   bool fillRows, int targetRow, bool widen = false);
  bool PutTimerCounter(uint8_t code, uint16_t slotValue, const std::vector<AnsiString>& texts, bool fillRows,
                       int targetRow, bool widen = false);
  bool AddNet(bool above);
  bool SetNetWide(bool wide);
  bool ChangeRows(bool insert);
  bool ChangeColumns(bool insert);
  bool CommitEmptyNet();
  bool DeleteNet(int index);
  bool InsertNetAtCursor(const TTvNet& net);

 private:
  // The cursor's network and cell when the cursor is on a cell; null otherwise.
  TTvSectionEdit* CellEdit();
  bool Refreshed(bool changed);
  int Warn(int textId, int captionId) const;
  bool RowStartsExclusiveBox(const TTvSectionEdit& edit) const;
  void MarkModified();

  EditCommandWindow& window_;
  EditorHost host_;
  TTvPLC& plc_;
};
