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
#include <vector>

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

// The steps an operation adds to the edit transaction: change edits RowBuf and
// says how labels move (false abandons the edit without a message); encoded runs
// once the buffer is encoded, before the commit (false abandons it); abandoned
// undoes what change and encoded took (slots, labels) when a later step
// refuses; committed runs after the commit, before labels move and the image
// is laid out. keepEmptyRows: the loaded networks keep empty rows at their end
// too (rows inserted or removed on purpose), see EncodeBuffer.
struct TEditSteps {
  std::function<bool(TLabelShift&)> change;
  std::function<bool()> encoded;
  std::function<void()> abandoned;
  std::function<void()> committed;
  bool keepEmptyRows = false;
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
  bool Transact(const TEditSteps& steps);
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
  // the cursor's network into empty networks, and the cursor's own when it is
  // one and the edit is of it, not of a network put in before it; false when
  // refused (an undo goes on past a refusal online, see TTvPLC::UndoPartRefused).
  bool BeginEdit(bool insertingBefore = false);
  // Restores the trailing placeholders, clears the syntax-checked flag and marks
  // the project modified.
  bool EndEdit();

  // --- network operations: each one transaction; true when the unit changed ---
  // An element of kind k with operand v at the cursor; output kinds go to the
  // last column with lines before them. Insert mode makes room for it unless
  // noShift. widen: the network goes to 22 columns first (the placement rules
  // decided it); a refused widening changes nothing.
  bool PutElement(uint8_t insertMode, uint8_t kind, uint16_t operand, bool noShift, bool widen = false);
  // Lines from the cursor to the right, up to the first occupied cell before the
  // last column; the cursor ends on the first cell not filled.
  bool FillLine(uint8_t insertMode);
  // A vertical link down from the cursor cell (the step-box or FROM cell beside
  // it where those carry it); on a network's last row it joins the next one.
  bool PutVerticalLink(uint8_t insertMode, bool secondKind, bool insertRow);
  // Removes the element and/or the vertical link at the cursor; insert mode
  // closes the gap.
  bool RemoveElement(uint8_t insertMode, bool element, bool link);
  // Clears lines from the cursor to the right (all: every element), stopping at
  // a function box.
  bool ClearLines(uint8_t insertMode, bool all);
  // Removes the function box at the cursor, with its label, slot or MPARA table word.
  bool RemoveFunction(uint8_t insertMode);
  // Lines from the cursor to the column where that box starts; the cursor goes there.
  bool LeadToFunction(uint8_t insertMode, bool basic, uint8_t code);
  // Places a function box with its operand texts. fillRows: the placement rules
  // found an obstacle at targetRow and rows are inserted there; otherwise the
  // following networks are joined while the box needs rows. Warning 4219 when
  // a network would pass 16 rows; the engine's message for a refused operand.
  bool PutFunction(uint8_t insertMode, bool basic, uint8_t code, bool d32, bool pulse,
                   const std::vector<AnsiString>& texts, bool fillRows, int targetRow, bool widen = false);
  // A basic-table box (timer, counter) with the slot value in its second column.
  bool PutTimerCounter(uint8_t insertMode, uint8_t code, uint16_t slotValue,
                       const std::vector<AnsiString>& texts, bool fillRows, int targetRow,
                       bool widen = false);
  // An empty network above or below the cursor's (warning 4219 at 16 rows).
  bool AddNet(bool above);
  // 22 columns, or back to 11; the engine may refuse (false, no message).
  bool SetNetWide(bool wide);
  // Inserts or removes the row at the cursor row; the column at the cursor column.
  bool ChangeRows(bool insert);
  bool ChangeColumns(bool insert);
  // Encodes and commits the cursor's network unchanged (a placeholder becomes a network).
  bool CommitEmptyNet();
  // Removes network index with its label, slot and MPARA table words.
  bool DeleteNet(int index);
  // Inserts a copy of the network before the cursor's network: a lone label
  // that is taken gets a unique name, BREAKs get slots, jumps and calls use
  // their labels.
  bool InsertNet(const TTvNet& net);

  // Changes committed into the unit so far. An operation that returns false
  // may have changed the unit all the same (committed, then refused online;
  // the project keeps the change): it did when the count moved.
  uint32_t CommitCount() const { return commits_; }
  // Networks an add or an insertion put into the unit so far, refused online
  // or not: what an undo of the command has to take away.
  uint32_t NetsPutIn() const { return netsPutIn_; }

  // --- selection and the cell clipboard ---
  void SetNetSelectMode(bool on);
  // Selects networks first..last (either order); -1 for either selects none.
  void SelectNets(int first, int last);
  // Records a clicked cell as a corner of the cell rectangle; true when the
  // marking switched on or off.
  bool SelectCells(bool extend);
  // Copies the cursor's network with the marked (or cursor) rectangle. Always true.
  bool CopyCells();
  // Builds in net a copy of the cursor's network with the clipboard pasted at the
  // cursor, or with the marked rectangle cleared; the unit is not changed. A
  // paste that doesn't fit is refused with a warning.
  bool PasteCells(TTvNet& net);
  bool ClearCells(TTvNet& net);

  // --- undo and RUN-mode edit ---
  // Takes the undo snapshot when the running command may (its kind, the one
  // snapshot a kind-2 command takes, none while suppressed); an edit outside
  // a command makes the undo unavailable instead. True when taken.
  bool TakeUndoSnapshot();
  // The online-edit request of the committed change (CodeBuf, NewLen, OldLen,
  // StartAddr, LoadProgEnd); nothing while a RUN-mode edit block is open. False
  // when the controller did not answer (the change record is kept) or the
  // vector correction was declined.
  bool SendRunEditChange();
  // The RUN-mode rules for a function box: in the unit's network (fromUnit) or
  // in the edit buffer at the cursor.
  bool CheckRunEditNode(bool fromUnit, int netIndex, int row, int column);
  // Opens the RUN-mode edit block at the cursor's network.
  bool CheckRunEditPlace();

  // --- single-level undo (SectionEditUndo.cpp) ---
  // Fills the snapshot: the networks from the first of the empty ones just
  // before the cursor's (FirstOfEmptyRunBefore), the image and its system
  // bytes. Always true.
  bool SaveUndoSnapshot();
  // Restores the snapshot when an undo is available; the undo is then used up.
  bool RestoreUndo();
  // Puts the snapshot's networks back. Refused with warning 4257 (the undo is
  // dropped) when the network after them changed since; a network that cannot
  // be encoded or a label that cannot be defined leaves the unit as it was.
  bool RestoreUndoSnapshot();
  // The point of a whole-network command (network, skipped placeholders) in
  // the network-command record. Always true.
  bool RecordNetCommandPoint();
  // Placeholders the edits appended at the unit's end go again, down to count
  // networks, while more than room remain.
  void DropAddedPlaceholders(size_t count, size_t room = kTrailingPlaceholders);
  // The empty networks recorded at a whole-network command's point get their
  // rows back (an undo of the command): networks without code only.
  void GiveEmptyRowsBack(const TNetCommandRecord& r);
  // The first of the networks without code directly before index (at most
  // kTrailingPlaceholders back): what an edit at index makes networks of.
  int FirstOfEmptyRunBefore(int index) const;

  // The first display line of network index's rows (NetCommands.cpp).
  int LineOfNet(int index) const;
  // The cursor on the first cell of network index: an insertion then goes
  // before that network, whatever network the line the cursor stood on lies
  // in after the unit changed.
  void CursorOnNet(int index);

  // --- the RUN-mode edit block (SectionEditRunEdit.cpp) ---
  // Saves the block at the cursor's network; information 4208 at a locked
  // block's directive network.
  bool OpenRunEditBlock();
  // Checks the block's code on a trial image with the engine and takes over
  // what it derives; 4244 for a block of 128 words or more, the engine's
  // message when it refuses. The block stays open either way.
  bool CheckRunEditBlock();
  // Writes the block into the program and sends it; a block of 128 words or
  // more is refused with 4244 and stays open.
  bool WriteRunEditBlock();
  // The block of a controller that went (the link ended, the simulation
  // stopped) stays the unit's as it stands, whatever its size: laid out into
  // the image with its labels, placeholders after it, the project changed and
  // its syntax to be checked again. The caller has closed the block in the
  // PLC object (RunEditEntered and RunEditPending clear). Nothing is sent.
  bool KeepRunEditBlock();
  bool AbandonRunEditBlock();
  // Puts the networks saved when the block opened back, reads the block's
  // bytes back from the controller (information 4478 when they differed).
  // False also when a read of it was not answered (told once): the
  // controller is not known to hold the project then.
  bool RestoreRunEditBlock();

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

  // After a committed change: the display lines, the cursor and the mnemonic pane.
  void FollowChange();
  // Runs one operation that may commit. On its way out (the outermost one
  // only) the project tree follows the step and label networks it made or
  // removed; and when it changed the unit but ends with false, every editor
  // is rebuilt here, since callers rebuild them only after a success.
  bool Operation(const std::function<bool()>& body);
  // Every editor (and the project tree, when it shows a network replaced)
  // reads the unit again: before a request to the controller waits with the
  // event loop running, no window may keep a network a commit freed.
  void ShowCommitted();
  bool TransactSteps(const TEditSteps& steps);
  bool AddNetOnce(bool above);
  bool InsertNetOnce(const TTvNet& net);
  bool Commit(bool addedAbove, bool forAdd);
  bool CommitPlaceholders(int first, int count);
  // The undo snapshot of this unit follows a commit that replaced `removed`
  // networks at FirstNet by `made` ones.
  void TrackForUndo(int removed, int made);
  // Joins the network after the loaded ones below the buffer's rows; false when
  // there is none or the buffer would pass 16 rows.
  bool JoinNextNet();
  // Inserts an empty row into the buffer at row; false at 16 rows or when the
  // engine refuses.
  bool InsertBufferRow(int row);
  // The cursor to a column of its display line, after the unit's lines changed.
  void PlaceCursorAt(int column);
  struct TBoxPlacement;
  bool PlaceBox(const TBoxPlacement& placement);
  // Rows from the cursor row down for a box of that height: inserted (insert
  // mode, or at an obstacle row) or joined from the following networks.
  bool MakeBoxRows(const TBoxPlacement& placement, int height);
  // The labels the jump and call boxes of a network use, one per box (by its
  // code when no box can be read).
  std::vector<AnsiString> JumpLabelsOf(const TTvNet& net) const;
  // Encodes a network built for a paste or clear; error box 4180 when refused.
  bool EncodeNewNet(TTvNet& net) const;
  // Clears every cell of the box around a cell of net but that cell.
  void ClearBoxAround(TTvNet& net, int row, int column) const;
  // NodeTranCode of RowBuf into CodeBuf and NewLen; warning 4180 when refused.
  // Each loaded network stays one network with the empty rows it holds (they
  // have no code), but for empty rows an edit left at its end, unless
  // keepEmptyRows; where the edit joined or split networks the engine finds
  // them from the drawing.
  bool EncodeBuffer(bool keepEmptyRows = false);
  void ShiftAndLayOut(const TLabelShift& shift);
  bool SendChange();
  bool FinishChange(const TLabelShift& shift);
  bool Connected() const;

  // RUN-mode edit block as the transaction sees it.
  bool RunEditBlockOpen() const;
  bool RunEditAddingBelow() const;
  bool RunEditAddingAbove() const;
  int RunEditBlockFirst() const;
  bool InRunEditBlock(const TTvNet& net) const;
  bool JoinsRunEditBlock(const TTvNet& net) const;
  void JoinRunEditBlockUpTo(int index);
  int RunEditBlockWords() const;

  // Undo and RUN-mode edit.
  // Replaces count networks at first (empty ones included) by
  // networks built from saved, with their labels, jumps and BREAK slots (a
  // slot record that went comes back with its value in imageThen); with shift
  // the labels behind the change move by it (from StartAddr). OldLen gets the
  // code removed, NewLen and code the code built; treeChanged when step boxes
  // or labels went or came. On failure the unit and the labels are as before.
  bool PutSavedNets(int first, int count, const std::vector<const TRunEditNet*>& saved,
                    const std::vector<uint8_t>& imageThen, bool shift, std::vector<uint8_t>& code,
                    bool& treeChanged);
  // The online-edit request with that code (NewLen bytes).
  bool SendRunEditRequest(const uint8_t* code);
  struct Comparison {
    bool differed = false;
    bool complete = true;  // every block read was answered
  };
  // Compares the changed bytes (length from address), the vector area and the
  // bytes 256..511 with the controller; writeBack corrects the controller, else
  // the project.
  Comparison CompareWithController(uint32_t address, uint32_t length, bool writeBack);
  // One range (in blocks a read takes) and the vector area up to its end.
  void CompareRange(uint32_t from, uint32_t count, bool writeBack, Comparison& result);
  void CompareVectorArea(bool writeBack, Comparison& result);
  // Information 4478: the comparison corrected what differed.
  void TellCorrected() const;
  // The range item of a running controller from the block record.
  AnsiString RunEditRange(const uint8_t* code) const;
  // GetLBLVectAddrChk on a copy of the image (question 4373 before its
  // correction is taken over) and, with slotValues, the slot values the
  // engine's online-edit check derives; false when the correction is declined.
  bool CheckVectorsOnCopy(bool slotValues);
  // The block's networks from its first index: their code (false with 4244 at
  // 128 words or more), where the label went, and the run's end.
  struct TBlockCode;
  bool GatherBlock(TBlockCode& block);
  // The same without the code and the limit.
  void MeasureBlock(TBlockCode& block);
  // The block's networks become the unit's, laid out into the image.
  void LayBlockOut(const TBlockCode& block);

  EditorHost host_;
  TTvPLC& plc_;
  const TTvEditConfig& config_;
  uint32_t commits_ = 0;
  uint32_t netsPutIn_ = 0;
  const TTvNet* restoring_ = nullptr;  // the network an undo puts back where it stood
  bool inOperation_ = false;
  bool treeStale_ = false;  // a commit made or removed a network the project tree shows
};
