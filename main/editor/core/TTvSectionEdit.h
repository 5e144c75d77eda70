#pragma once
// TTvSectionEdit: the editing state of one program unit open as an editor tab:
// its cursor, the display lines of the unit, and the edit buffer of 16 node rows
// through which every change of the ladder goes.
//
// Display lines, from the top: the unit comment (when shown), then for every
// network that is not display-locked its comment (when shown) and its node rows.
// A comment takes its line count, halved (rounded up) while element comments
// or register values are shown.
//
// An edit is one transaction (Transact): BeginEdit turns the placeholders
// before the cursor's network into networks, LoadNet fills the buffer, the
// operation changes RowBuf, the engine encodes it, CommitNets replaces the
// loaded networks by those found in the buffer, EndEdit restores the 16
// trailing placeholders, labels behind the change move, the image is laid out
// again and, while connected, the change is sent. A refused step leaves the
// unit as it was.
#include <cstdint>
#include <functional>

#include "editor/core/EditConfig.h"
#include "editor/core/EditorCodes.h"
#include "editor/core/EditorHost.h"
#include "model/TTvPLC.h"
#include "quillcore/NodeRow.h"

// How a committed change moves the labels behind it: a label name left out,
// and whether a label right at the start address moves too.
struct TLabelShift {
  AnsiString LeaveOut;
  bool AtStart = false;
};

class TTvSectionEdit {
 public:
  static constexpr int kRowBufRows = quillcore::kNetRows;
  static constexpr int kCodeBufBytes = 256;
  // Networks a unit keeps as trailing placeholders.
  static constexpr int kTrailingPlaceholders = 16;

  // The fields of the first loaded network that a recommit gives back.
  struct TSavedNetFields {
    int16_t FindMark = -1;
    int16_t CheckMark = -1;
    int16_t TreeIndex = -1;
    bool Locked = false;
    AnsiString BlockPassword;
  };

  explicit TTvSectionEdit(const EditorHost& host = {}, TTvPLC& plc = *PLC,
                          const TTvEditConfig& config = EditConfig);
  TTvSectionEdit(const TTvSectionEdit&) = delete;
  TTvSectionEdit& operator=(const TTvSectionEdit&) = delete;

  char ScratchText[2048];
  TTvSection* Section = nullptr;  // not owned
  TTvNet* CurrentNet = nullptr;   // not owned; re-read after every commit
  int ScrollPosX = 0;
  int ScrollPosY = 0;
  int ContentWidth = 0;
  int ContentHeight = 0;
  int CursorX = 0;  // display column
  int CursorY = 0;  // display line from the top of the unit
  uint8_t InsertMode = 0;
  uint8_t NetSelectMode = 0;
  uint16_t CursorPlace = cpNothing;  // TCursorPlace
  int Column = 0;
  int Row = 0;  // row inside the network, or line inside the comment
  int PageLines = 0;
  int NetIndex = -1;
  int ItemLine = -1;  // first display line of the item under the cursor
  int TotalLines = 0;
  alignas(2) uint8_t CodeBuf[kCodeBufBytes];
  quillcore::NetNodeRow RowBuf[kRowBufRows];
  uint16_t StartAddr = 0;  // where the loaded networks begin in the image
  int NewLen = 0;          // words after encoding, bytes after CommitNets
  int OldLen = 0;          // bytes the loaded networks took
  uint16_t LoadProgEnd = 0;
  uint16_t RowCount = 0;
  uint16_t FirstNet = 0;
  uint16_t LoadedNets = 0;
  TSavedNetFields SavedNetFields;
  uint8_t HasLabel = 0;
  char LabelText[32];
  char RunEditText[2048];

  void Reset();
  // Binds the engine to a unit; nothing when already bound to it.
  void SetSection(TTvSection* section);
  // Content size in pixels from EditConfig's metrics; false without a unit.
  bool UpdateViewSize();
  // The unit's display lines (0 without a unit), also kept in TotalLines.
  int CountLines();

  // --- the cursor ---
  // Place, network, row, column and item line from CursorX/CursorY; writes the
  // status bar (panel 4 the input mode, 5 the place, 6 the image usage).
  void LocateCursor();
  // Puts the cursor on display column x, line y: clamped to the lines, on a
  // box's origin cell, within the network's columns, on a comment's first line.
  void SetCursor(int x, int y);
  // Moves the cursor by a cursor key (VK_*) under a shift state (kCtrlBit...).
  void MoveCursor(uint16_t shift, uint16_t key);
  // -1 without a unit or beyond the last network; 0 on the unit comment; else
  // the index of the network whose comment or rows hold the line.
  int NetIndexAtLine(int column, int line) const;
  // The network whose comment or rows hold the line, with the column unchanged
  // and the row inside it (-1 on its comment); null on the unit comment,
  // beyond the last network or without a unit.
  TTvNet* NetAtLine(int column, int line, int& outColumn, int& outRow) const;
  // As NetAtLine, also the first display line of the network's rows and
  // whether the line is on a comment (the unit's or the network's).
  TTvNet* NetAtLineEx(int column, int line, int& outColumn, int& outRow, int& outFirstLine,
                      bool& outOnComment) const;

  // --- the edit transaction ---
  // Runs an edit of the cursor's network: change (step 3) edits RowBuf and
  // RowCount and says how labels move; it returns false to abandon the edit
  // without a message. False when a step refuses.
  bool Transact(const std::function<bool(TLabelShift&)>& change);
  // Loads network index into the buffer (atRow 0), or appends it below the
  // rows loaded (atRow = RowCount); false when it doesn't fit in 16 rows.
  bool LoadNet(int index, int atRow);
  // Replaces the loaded networks by those the engine found in RowBuf; false,
  // with the unit unchanged, when one cannot be encoded or memory is short.
  bool CommitNets();
  // As CommitNets after an empty network was added above or below the loaded
  // one: the kept comment goes to the network that was there.
  bool CommitNetsForAdd(bool addedAbove);
  // Undo snapshot and RUN-mode block checks, then turns the placeholders before
  // the cursor's network into empty networks; false when refused.
  bool BeginEdit();
  // Restores the trailing placeholders, clears the syntax-checked flag and marks
  // the project modified.
  bool EndEdit();

  // --- undo and RUN-mode edit ---
  bool TakeUndoSnapshot();
  bool SendRunEditChange();

 private:
  struct LinePlace {
    uint16_t place = cpNothing;
    int netIndex = -1;  // -1 without a unit; the network count below the last network
    int row = 0;        // row in the network, or line in the comment
    int itemLine = 0;   // first display line of the item
    int rowsLine = 0;   // first display line of the network's rows
  };
  LinePlace PlaceOfLine(int line) const;
  int ShownLines(uint16_t commentRows) const;
  int UnitCommentLines() const;
  int NetCommentLines(const TTvNet& net) const;
  void ShowStatus(int panel, const AnsiString& text) const;
  int Warn(int textId, int captionId) const;
  int Fail(int textId, int captionId) const;

  bool Commit(bool addedAbove, bool forAdd);
  bool CommitPlaceholders(int first, int count);
  bool FinishChange(const TLabelShift& shift);
  bool Connected() const;

  // RUN-mode edit block as the transaction sees it.
  bool RunEditBlockOpen() const;
  bool RunEditAddingBelow() const;
  int RunEditBlockFirst() const;
  bool InRunEditBlock(const TTvNet& net) const;
  bool JoinsRunEditBlock(const TTvNet& net) const;
  void JoinRunEditBlockUpTo(int index);
  int RunEditBlockWords() const;

  EditorHost host_;
  TTvPLC& plc_;
  const TTvEditConfig& config_;
};
