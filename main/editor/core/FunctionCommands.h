#pragma once
// The edit commands of a ladder editor window that enter and change function
// instructions, delete what the cursor designates, reshape networks and edit
// the unit and network comments. Like the element commands (TEditCommands)
// they run the edit gate first, then their rule checks, then an input dialog,
// then one operation of the section editor through TEditCommands' wrappers.
//
// Every command returns true when the program changed (false also when a
// check refused or a dialog was cancelled). Refusals are warning boxes naming
// the reason: caption 4232 and 4233 for function instructions, 4241 and 4243
// for rows; the dialogs and the cursor are the window's (FunctionCommandWindow).
#include <cstdint>
#include <functional>
#include <vector>

#include "editor/core/EditCommands.h"
#include "platform/AnsiString.h"
#include "quillcore/NodeRow.h"

struct TFunData;
class TNetCommands;

// The function dialog: asked with the instruction, its forms and its operand
// texts (empty for a new box); answers with the forms and texts chosen.
struct TFunctionAsk {
  bool basic = false;
  uint8_t code = 0;
  bool d32 = false, pulse = false;
  std::vector<AnsiString> texts;
  bool runEdit = false;  // the element-comment fields are disabled
};

// The timer/counter dialog: the form (basic code 0-4) and the element and
// preset texts, in and out.
struct TTimerCounterAsk {
  uint8_t form = 0;
  AnsiString number, value;
  bool runEdit = false;
};

// What the instruction commands ask of the window beyond the element commands.
class FunctionCommandWindow : public EditCommandWindow {
 public:
  // The instruction picker for the project's model and OS version; keepValid
  // returns the present choice without showing it when that is valid. Null
  // when cancelled.
  virtual const TFunData* PickInstruction(bool keepValid) = 0;
  // The dialogs at the cursor; false when cancelled.
  virtual bool RunFunctionDialog(TFunctionAsk& ask) = 0;
  virtual bool RunTimerCounterDialog(TTimerCounterAsk& ask) = 0;
  // The comment editor with a caption (string id) and the text to change.
  virtual bool RunCommentEditor(int captionId, AnsiString& text) = 0;
  // Hides or shows (and scrolls to) the cursor.
  virtual void SetCursorVisible(bool on) = 0;
  // The cursor to a cell of a network of the current unit (an earlier one
  // when that one is not displayed).
  virtual bool GotoNet(int index, int column, int row) = 0;
  // The view is built again from the unit (its lines changed).
  virtual void RebuildView() = 0;
};

// Where a function box goes: allowed, the row at which rows must be inserted
// (needRows), and whether the network is widened to 22 columns first.
struct TFunctionSpace {
  bool allowed = false;
  bool needRows = false;
  int insertRow = 0;
  bool widen = false;
  explicit operator bool() const { return allowed; }
};

class TFunctionCommands {
 public:
  // Whole-network work (adding, deleting what the cursor designates) is the
  // network commands'; these hand over to them.
  TFunctionCommands(FunctionCommandWindow& window, TEditCommands& edits, TNetCommands& nets,
                    const EditorHost& host, TTvPLC& plc);

  // --- instructions ---
  // By key: 0 the instruction picker (Shift: its present choice), 'L' LBL,
  // 'Z' STPEND, 188 FROM, 190 TO, 191 STPI.
  bool EnterFunction(uint16_t mask, uint16_t key);
  // The instruction given (SET, RST), without the step and label checks.
  bool EnterBasicFunction(uint16_t mask, bool basic, uint8_t code);
  // A timer or counter box: basic code 0-4.
  bool EnterTimerCounter(uint16_t mask, uint8_t code);
  // The operands or forms of the box at the cursor.
  bool EditFunctionBox(uint16_t mask);
  // The cells from the cursor to the box's start column are free (4220, 4221).
  bool CheckFunctionLead(bool basic, uint8_t code);
  // Whether and how a box fits at the cursor (4207, 4222-4231).
  TFunctionSpace CheckFunctionSpace(bool basic, uint8_t code);

  // --- deleting ---
  // Shift: line cells to the right; Ctrl: every cell up to a function box.
  bool DeleteLines(uint16_t mask);
  // The current network when empty, else the previous one when empty; true
  // without doIt.
  bool DeleteEmptyNet(uint16_t mask, bool doIt);

  // --- network shape ---
  bool NetExp();
  bool NetCmpr();
  bool RowExp();
  bool RowCmpr();
  bool ColExp();
  bool ColCmpr();

  // --- comments ---
  bool AskSectionComment();
  bool AskNetComment();
  // The unit-definition directive ("SECT:" name ":" comment) into the unit's
  // first network.
  bool WriteSectDirective();

  // --- editing what is under the cursor ---
  // The box dialog, the element dialog or the comment editor by the cursor's place.
  bool EditAtCursor(uint16_t mask);
  bool EditElementAtCursor();

 private:
  TTvSectionEdit* CellEdit();
  bool ShapeAllowed();
  bool AskFunctionOperands(bool basic, uint8_t code, bool& pulse, bool& d32, std::vector<AnsiString>& texts);
  // The timer/counter dialog; number: the element's number from the text typed.
  bool AskTimerCounter(TTimerCounterAsk& ask, uint16_t& number);
  bool CheckLabel(const AnsiString& label);
  // Steps from the lead check to the placement; basic codes 0-4 go to the
  // timer/counter dialog.
  bool PlaceInstruction(bool basic, uint8_t code);
  bool EditTimerCounter(const quillcore::NodeCell& cell);
  // The box at the cursor deleted, then place() puts the new one, as one
  // undo step (the caller set the command kind and armed the snapshot). A
  // placement refused before it changed the unit puts the old box back: by
  // the snapshot, or in RUN-mode editing (no snapshot) from the unit as it
  // stood.
  bool ReplaceBox(TTvSectionEdit& edit, const std::function<bool()>& place);
  int Warn(int textId, int captionId) const;
  int Ask(int textId, int captionId) const;
  void MarkModified(char area) const;

  FunctionCommandWindow& window_;
  TNetCommands& nets_;
  TEditCommands& edits_;
  EditorHost host_;
  TTvPLC& plc_;
};

// The text of the unit-definition directive: "SECT:" + name + ":" + comment,
// cut to 200 bytes without splitting a double-byte character; a comment "0"
// counts as none.
AnsiString SectDirectiveText(const AnsiString& name, const AnsiString& comment);
