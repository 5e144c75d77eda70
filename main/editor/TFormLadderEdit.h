#pragma once
// TFormLadderEdit: one ladder editor window. It shows open program units as
// tabs (each with its own TTvSectionEdit, which holds the unit's cursor, its
// display lines and its scroll position), scroll bars, and the paint panel on
// which the selected unit is drawn.
//
// Drawing goes to the off-screen PaintBitmap and is copied to the panel in one
// piece. Invalidating the panel only starts TimerPaint; when it fires (100 ms
// later) PaintView redraws everything, so any number of invalidations within
// that time give one repaint. The panel's own paint just shows PaintBitmap.
//
// The members follow the window's parts:
//   TFormLadderEdit.cpp   set-up, tabs, caption, scroll bars, dialog placement,
//                         the paint timer and resizing
//   LadderPainter.cpp     the full repaint: background, rails, dots, comment
//                         blocks, network headers, cells and elements
//   FunctionBoxes.cpp     function boxes, their operands and the hex hint
//   LadderEditCommands.cpp, LadderFunctionCommands.cpp
//                         the edit commands (their rules are the core's) and
//                         the dialogs they open
//   LadderCursor.cpp      the cursor, the tool, jumps to a network
//   LadderInput.cpp       the panel's keyboard, mouse and wheel
// The drawing state (CurNet ... BoxLineBottom) describes the cell being drawn;
// DrawCell draws one cell from it, so a caller that sets it can redraw a single
// cell (the cursor, the box under the mouse) and copy PaintBitmap with
// CopyToPanel.
//
// Whether a controller or the simulator is connected comes from the central
// PLC object's link; RUN, the suspended redraw and the simulator's state
// (supported instructions, stop position, breakpoints) from the EditorHost.
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

#include "editor/core/EditCommands.h"
#include "editor/core/EditConfig.h"
#include "editor/core/EditorHost.h"
#include "editor/core/FunctionCommands.h"
#include "editor/core/LadderGeometry.h"
#include "editor/core/LadderLines.h"
#include "editor/core/NetCommands.h"
#include "model/TTvPLC.h"
#include "platform/StringList.h"
#include "quillcore/NodeRow.h"

class QKeyEvent;
class QMenu;
class QMouseEvent;
class QWheelEvent;
class QScrollBar;
class QSplitter;
class QTabBar;
class QTimer;
class THintBox;
class TLadderCanvas;
class TTvPaintPanel;
class TTvSectionEdit;
struct TFunData;

class TFormLadderEdit : public QWidget, private FunctionCommandWindow {
 public:
  // Builds the window for the main window (owner) and runs SetupWindow. The
  // instruction records are adjusted to the project image's OS version.
  explicit TFormLadderEdit(QWidget* owner, const EditorHost& host = {}, TTvPLC& plc = *PLC,
                           TTvEditConfig& config = EditConfig);
  // Runs TeardownWindow.
  ~TFormLadderEdit() override;

  // --- components ---
  QWidget* PanelBottom = nullptr;
  QTabBar* TabSet = nullptr;  // one tab per open unit, index = EditList index
  QSplitter* Splitter = nullptr;
  QScrollBar* ScrollBarH = nullptr;
  QWidget* PanelRect = nullptr;  // the corner square
  QWidget* PanelRight = nullptr;
  QScrollBar* ScrollBarV = nullptr;
  TTvPaintPanel* TvPaintPanel = nullptr;
  THintBox* HintPaHex = nullptr;  // the hex value hint beside a function box
  QTimer* TimerPaint = nullptr;   // 100 ms: coalesces repaints
  QTimer* TimerCursor = nullptr;  // interval 0: never fires by itself
  QTimer* TimerScroll = nullptr;  // 200 ms: scrolls while a range of networks is dragged
  QTimer* TimerView = nullptr;    // 5 ms: hover hints
  QMenu* PopupMenuStop = nullptr;
  QMenu* PopupMenuRun = nullptr;
  QMenu* PopupMenuNetEdit = nullptr;
  QMenu* PopupMenuREStop = nullptr;
  QMenu* PopupMenuRERun = nullptr;
  QMenu* PopupMenuNone = nullptr;
  QImage ImageList1[2];  // breakpoint icons of the network header: active, inactive

  // --- the window's own members ---
  QImage PaintBitmap;                 // off-screen image of the paint panel's face
  TStringList EditList;               // open units: text = unit name, object = its TTvSectionEdit (owned)
  TTvSectionEdit* CurEdit = nullptr;  // engine of the selected tab; null for none
  TStringList MonitorRefs;            // sorted, without duplicates: the monitored elements last drawn
  char TextBuf[264] = {};
  // Pointer and drag state of the keyboard and mouse handlers; cleared at set-up.
  struct TInputState {
    int KeyAnchorNet = -1, KeyEndNet = -1;  // networks selected with Shift and the cursor keys
    bool KeyAnchorSet = false;
    int MouseAnchorNet = -1, MouseEndNet = -1;  // networks selected with the mouse
    int DownX = 0, DownY = 0;                   // the last plain left press
    bool DragArmed = false;                     // a plain left press over the cells
    bool NetDragging = false;                   // a range of networks is being dragged
    bool CtrlKeyFlag = false;                   // the last key came with exactly Ctrl
    bool FocusByMouse = false;                  // a press is giving the window the focus
    bool CursorTimerOn = false;                 // TimerCursor's enabled state
  } Input;
  int HintMouseX = 0, HintMouseY = 0;  // last pointer position over the paint panel
  TRect HintArea;                      // the box whose value hint is shown
  // Drawing state: the cell being drawn and its geometry.
  TTvNet* CurNet = nullptr;
  quillcore::NodeCell* CurCell = nullptr;
  int CurCol = 0, CurRow = 0;
  int CellX = 0, CellY = 0;  // on the panel
  TPoint CellCenter;
  TRect CellRect, InnerRect, SymRect, BoxRect;
  int OriginX = 0, OriginY = 0;  // unscrolled
  int RungY = 0;
  int BoxSplitX = 0, ArrowX = 0;
  int BoxLineTop = 0, BoxLineBottom = 0;
  uint8_t CursorPhase = 0;
  uint16_t CurTool = 0;
  int EditorIndex = -1;  // number among the open editors; -1 shown without one
  bool IsActiveEditor = false;

  // --- set-up and tabs ---
  void SetupWindow();
  void TeardownWindow();
  // Selects the unit's tab, opening it first when needed; false for none.
  bool OpenSection(TTvSection* unit);
  // Closes the unit's tab (the window with its last tab); false for a name not open.
  bool CloseSection(const AnsiString& name);
  void SaveScrollPosition();
  void SelectTab(int index);
  void TabSetChange(int index);
  void SetEditorIndex(int index);
  void UpdateCaption();
  void UpdateCaptionForTab(int index);
  // The window is the active form: highlights are drawn only then.
  bool IsActiveForm() const;
  // The keyboard focus came into the window: it is the focused editor, and
  // the main window's tool buttons show its tool.
  void FormActivate();
  // The focus went to another part of the same window (another editor, a
  // dock page); a dialog or another application leaves the window focused.
  void FormDeactivate();

  // --- scrolling and placing dialogs ---
  void UpdateScrollBars();
  void ScrollBarChange();
  // Scrolls so that the rectangle (unscrolled pixels) is visible.
  void ScrollIntoView(const TRect& r);
  // Moves a dialog beside the cursor cell before it is shown: below it, or
  // above it when it would leave the screen.
  void PlaceDialogAtCursor(QWidget* dialog);
  void PlaceFindDialog(QWidget* dialog, int dx, int dy);

  // --- painting ---
  void TvPaintPanelPaint(TTvPaintPanel* sender, QPainter& canvas);
  void TvPaintPanelResize(TTvPaintPanel* sender);
  // The tab strip keeps its share of the bottom bar: its width scales with
  // the panel's, from the width the panel had before.
  void TvPaintPanelCanResize(TTvPaintPanel* sender, int newWidth);
  void TimerPaintTimer();
  // Redraws the selected unit into PaintBitmap and copies it to the panel;
  // with rebuildMonitor the monitoring request is rebuilt from MonitorRefs.
  void PaintView(bool rebuildMonitor);
  void DrawContent(bool rebuildMonitor);
  // Sets the drawing state for the cell at column/row of net, whose row lies on
  // display line; DrawCell then draws it.
  void SetCellState(TTvNet* net, int column, int row, int line);
  // The cell of the drawing state, in state (TCellState).
  void DrawCell(uint16_t state);
  void DrawCellBackground(uint16_t state);
  void DrawNetHeader(int index, int line);
  void DrawSectionComment(uint16_t state, int line, TTvSection* unit);
  void DrawNetComment(uint16_t state, int line, TTvNet* net);
  void DrawElementText(uint16_t state);
  // Text inside a rectangle: alignment 0 centred, 1 left, 2 right (vertically centred).
  void DrawTextBox(const AnsiString& text, int alignment, int left, int top, int right, int bottom);
  void SetTextColor(uint16_t state, TColor color);
  // Copies PaintBitmap to the panel at once.
  void CopyToPanel();

  // --- search in the unit (LadderFind.cpp) ---
  // Where a search without the find dialog's mark goes on: the last hit's
  // column, row and operand index in the network at the cursor.
  bool FindResume = false;
  int FindResumeCol = 0, FindResumeRow = 0, FindResumeIndex = 0;
  // Searches the selected unit for the next element or instruction matching
  // text under the kind mask, from the cursor's network (the unit's first or
  // last with wholeUnit) up or down, and puts the cursor on the hit. With the
  // main window's interactive mark every hit asks, in the find-next dialog,
  // whether to go on; without it the first hit ends the search and is
  // remembered. False, after information 4235, when nothing more matches.
  bool FindNode(bool onlySelected, bool wholeUnit, const AnsiString& text, uint16_t mask, bool downward);

  // --- function boxes ---
  // Shows HintPaHex beside BoxRect when the mouse is over the operand.
  void ShowValueHint(int topLimit, int hintTop, const TvDocInf* comment, bool hasText, int bottomLimit);

  // --- edit commands for contacts, coils, links and lines (LadderEditCommands.cpp) ---
  // Their rules live in TEditCommands (the core); these hand over to it. Each
  // returns true when the network changed. LastContactKind is Commands()'s.
  TEditCommands& Commands();
  bool CheckEditable();
  TPlacement CheckElementPlacement(uint8_t kind);
  TLinkPlacement CheckVerticalLink();
  bool PlaceElement(uint16_t mask, uint8_t kind, char letter);
  bool PlaceToolElement(uint16_t mask, uint8_t kind);
  bool PlaceHorizontalLine(uint16_t mask, bool moveRight);
  bool ToggleVerticalLink(uint16_t mask);
  bool DeleteVerticalLink();
  bool AskElement(uint8_t& kind, uint16_t& operand, const AnsiString& startText);
  // Wrappers of the section editor's operations with the unit's input mode;
  // every open editor is refreshed after a change.
  bool PutElement(uint8_t kind, uint16_t operand);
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

  // --- instructions, deletion, network shape, comments (LadderFunctionCommands.cpp) ---
  // Their rules live in TFunctionCommands (the core); these hand over to it.
  TFunctionCommands& FunctionCommands();
  bool EnterFunction(uint16_t mask, uint16_t key);
  bool EnterBasicFunction(uint16_t mask, bool basic, uint8_t code);
  bool EnterTimerCounter(uint16_t mask, uint8_t code);
  bool EditFunctionBox(uint16_t mask);
  bool DeleteLines(uint16_t mask);
  bool DeleteEmptyNet(uint16_t mask, bool doIt);
  bool NetExp();
  bool NetCmpr();
  bool RowExp();
  bool RowCmpr();
  bool ColExp();
  bool ColCmpr();
  bool AskSectionComment();
  bool AskNetComment();
  bool WriteSectDirective();
  // Opens the input of what is under the cursor: the box dialog, the element
  // dialog or a comment editor. True when something changed.
  bool EditAtCursor(uint16_t mask);
  bool EditElementAtCursor();

  // --- the cursor, the tool and jumps (LadderCursor.cpp) ---
  // Shows (and scrolls to) or erases the cursor; it never blinks.
  void SetCursorVisible(bool on) override;
  // Draws the cursor in the present phase, then flips the phase.
  void TimerCursorTimer();
  // The ladder tool (TLadderTool, 0 the cursor): pressed on the tool bar and
  // shown as the panel's mouse cursor.
  void SetCursorTool(uint16_t tool);
  // The cursor to column and row of network index (the nearest earlier shown
  // network, at its first cell, when that one is display-locked). True.
  bool GotoNet(int index, int column, int row) override;
  // The display line of the first row of network index of unit.
  int LineOfNet(const TTvSection* unit, int index) const;
  // Reselects the present tab: the unit's lines, scroll bars, panes and caption again.
  void RebuildView() override;

  // --- keyboard and mouse (LadderInput.cpp) ---
  // key: a virtual-key code, set to 0 when the key was handled; mask: ShiftKey's bits.
  void TvPaintPanelKeyDown(uint16_t& key, uint16_t mask);
  enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };
  void PaintPanelMouseDown(TMouseButton button, uint16_t mask, int x, int y);
  void TvPaintPanelMouseMove(uint16_t mask, int x, int y);
  void TvPaintPanelMouseUp();
  // delta: eighths of a degree, 120 a notch; positive scrolls up.
  void TvPaintPanelMouseWheel(int delta);
  void TvPaintPanelDblClick();

  // --- operations for the window list, its Delete and Undo (LadderWindowOps.cpp) ---
  // Whole-network work and undo live in TNetCommands (the core); these hand
  // over to it and bring the view up to date.
  TNetCommands& NetCommands();
  // Renames the unit's tab; the caption follows. True.
  bool RenameSection(const AnsiString& oldName, const AnsiString& newName);
  // The unit's tab index; with currentOnly -1 unless it is the selected tab.
  int FindSectionIndex(const AnsiString& name, bool currentOnly) const;
  // The selected tab's unit name; "0" without one.
  AnsiString GetCurrentSectionName() const;
  // rebuild: RebuildView; otherwise only a repaint.
  void RefreshView(bool rebuild);
  bool SelectAll();
  bool AddNetsAbove(int count);
  bool AddNetsBelow(int count);
  bool DeleteAtCursor();
  bool DeleteCurrent(uint16_t mask);
  bool DeleteNode(bool element, bool link);
  bool DeleteNetsAsked();
  bool DeleteSelectedNets();
  bool InsertNet(const TTvNet& net);
  bool PrepareNetCommand();
  bool TakeUndoSnapshot();
  bool Undo();

  // --- window operations, hover and popup menus, RUN-mode block commands
  //     (LadderOperations.cpp, LadderPopups.cpp, RunEditCommands.cpp; the
  //     network picture of the clipboard is LadderBitmap's) ---
  // The first shown network whose label is exactly text gets the cursor at
  // its first cell, its line at the top of the view; false for none.
  bool GotoLabel(const AnsiString& text);
  // The same for the network with that project-tree id.
  bool GotoNetId(int id);
  // The cursor to the first cell of network index, its line at the top of the
  // view unless it is on the last page; false for no index.
  bool JumpToNet(int index);
  // The cursor is on a contact or coil (kinds 3 to 8, 18, 19).
  bool IsCursorOnElement() const;
  // The reference text of the contact or coil at the cursor; empty otherwise.
  AnsiString GetCursorRefText() const;
  // The function box at the cursor has a data table to open.
  bool CanZoom();
  // Opens (or creates) that table; false when there is none.
  bool ZoomTable();
  // The element command "10" + operation + the element's 5 characters for
  // the contact or coil at the cursor: '1' disable, '2' enable, '3' force
  // ON, '4' force OFF. False, and nothing sent, elsewhere.
  bool SendNodeCommand(char operation);
  bool NodeEnable() { return SendNodeCommand('2'); }
  bool NodeDisable() { return SendNodeCommand('1'); }
  bool ForceOn() { return SendNodeCommand('3'); }
  bool ForceOff() { return SendNodeCommand('4'); }
  // The help topic of the function box at the cursor; 160 elsewhere.
  int GetFunctionHelpId();
  // The current network's code place for a simulator breakpoint; 1038 for
  // a network without code.
  bool GetBreakpointNet(uint16_t& start, uint16_t& length);
  // Hover expiry: the value hint of a function box and the element-comment hint.
  void TimerViewTimer();
  // While a range of networks is dragged with the mouse above or below the
  // panel: the view scrolls by 4 cell heights that way and the range grows
  // to the network at its first or last visible line.
  void TimerScrollTimer();
  // The menu a right click at panel x opens (by the band, the cursor's
  // network, the RUN-mode block and the controller); null without a unit.
  QMenu* ChoosePopupMenu(int x);
  // Prepares a menu before it opens (no hover over an open menu).
  void PreparePopup(QMenu* menu);
  // Closes the selected unit's tab, or the window with its last tab.
  void PMCloseWindowClick();
  // The panel's default popup menu by the RUN state; the view is rebuilt.
  void SetRunPopup(bool running);
  QMenu* PanelPopupMenu = nullptr;  // the default; a right click chooses anew
  // Asks (4467), then writes the open RUN-mode edit block; true without one.
  bool SaveRunEditBlock();
  bool WriteRunEditBlock();
  // Asks (4468), then puts back what the open block changed; true without one.
  bool AbandonRunEditBlock();
  // The engine of this window's tab on unit; null when none shows it.
  TTvSectionEdit* EditOfUnit(const TTvSection* unit) const;
  // Connects the hover and scroll timers; the menus are filled on first use.
  void SetupOperations();

  // --- the main window's find on the cursor element ---
  // Set when Ctrl+F is pressed in the panel with the cursor on a contact or
  // coil (the main window's find shortcut takes the key); the find command
  // reads and clears it.
  bool FindRequest = false;

 protected:
  // Closing: no unit is selected any more and the mnemonic pane is emptied.
  void closeEvent(QCloseEvent* event) override;

 private:
  // What one box operand is presented with: where its comment, value and hint go.
  struct TOperandPlace;
  // A canvas on PaintBitmap for the length of a drawing entry.
  class CanvasScope;

  void BuildComponents();
  void FitBottomPanel();
  TTvSectionEdit* EditAt(int index) const;
  // The tab at index and its editor go (the one shown too).
  void DropTab(int index);
  void DrawElement(uint16_t state);
  void DrawCommentBlock(uint16_t state, int line, const AnsiString& text, uint16_t rows, TColor back);
  bool Connected() const;
  bool Simulating() const;
  bool IsRun() const;
  bool RunEditOpen() const;
  bool ChangedInRunEdit(const TTvNet& net) const;
  uint16_t ElementStatus(uint16_t operand) const;
  void AddMonitorRef(const AnsiString& text);
  TColor StatePenColor(uint16_t state) const;

  // Function boxes (FunctionBoxes.cpp): DrawCell hands a box's cells here; the
  // box is drawn whole at its origin cell.
  void DrawFunctionBox(uint16_t state);
  void DrawGenericBox(uint16_t state, const TFunData& data, uint8_t kind, bool unsupported);
  void DrawArrowBox(uint16_t state, const TFunData& data, uint8_t kind);
  void DrawStepBox(uint16_t state, const TFunData& data, uint8_t kind);
  void DrawStepEndBox(uint16_t state, const TFunData& data);
  void DrawTextDefinitionBox(uint16_t state, const TFunData& data, bool unsupported);
  void DrawTimerBox(uint16_t state, const TFunData& data);
  void DrawCounterBox(uint16_t state, const TFunData& data);
  // The operands one per text line from BoxLineTop; labels from lineLabels (two) when given.
  void DrawOperandList(const TFunData& data, const AnsiString* lineLabels);
  void PresentOperand(const TOperandPlace& place);
  // Operand param on the text line BoxLineTop..BoxLineBottom of a list box.
  TOperandPlace ListOperand(int param);
  // The operand right of the split line of a one-line box.
  void SetSplitOperand(TOperandPlace& place) const;
  bool OperandText(int index, AnsiString& text, int32_t* attribute = nullptr) const;
  bool BitIsOn(uint16_t bitAddr) const;
  void FillBoxBrush(uint16_t state, bool unsupported);

  // What the edit commands ask of the window.
  TTvSectionEdit* CurrentEdit() override { return CurEdit; }
  int SelectedTab() const override;
  bool RunElementDialog(uint8_t& kind, uint16_t& operand, const AnsiString& startText, bool runEdit) override;
  void RefreshAll() override;
  void RefreshProjectTree() override;
  const TFunData* PickInstruction(bool keepValid) override;
  bool RunFunctionDialog(TFunctionAsk& ask) override;
  bool RunTimerCounterDialog(TTimerCounterAsk& ask) override;
  bool RunCommentEditor(int captionId, AnsiString& text) override;

  // The panel's events into the handlers (LadderInput.cpp).
  void ConnectInput();
  void PanelKeyPress(QKeyEvent* event);
  void PanelMousePress(QMouseEvent* event);
  void PanelMouseMove(QMouseEvent* event);
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Keys below 0x30 and from 0x30 up, after the common steps.
  void ControlKey(uint16_t& key, uint16_t mask);
  void LetterKey(uint16_t& key, uint16_t mask);
  // The tool action of a left click over the cells.
  void ToolClick(uint16_t mask);
  // The cursor's network is display-locked (with report: information 4208).
  bool CurrentNetLocked(bool report) const;
  // Network selection mode off (when on) and the panel repainted.
  void EndNetSelection();
  // Network index (none below 0) selected alone as the start of a range
  // dragged with the mouse.
  void StartNetDrag(int index);
  // Screen point of the panel to display column and line.
  int ColumnAt(int x) const;
  int LineAt(int y) const;

  EditorHost host_;
  TTvPLC& plc_;
  TTvEditConfig& config_;
  std::unique_ptr<TEditCommands> editCommands_;          // made on first use
  std::unique_ptr<TNetCommands> netCommands_;            // made on first use
  std::unique_ptr<TFunctionCommands> functionCommands_;  // made on first use
  TLadderCanvas* canvas_ = nullptr;                      // while drawing into PaintBitmap
  QFont ladderFont_, commentFont_, hintFont_;
  bool setUp_ = false;
  int panelWidth_ = 0;    // the paint panel's width before its last resize
  bool copying_ = false;  // the panel repaints from PaintBitmap without asking for a new one
};
