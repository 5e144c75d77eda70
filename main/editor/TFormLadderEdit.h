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
// The drawing state (CurNet ... BoxLineBottom) describes the cell being drawn;
// DrawCell draws one cell from it, so a caller that sets it can redraw a single
// cell (the cursor, the box under the mouse) and copy PaintBitmap with
// CopyToPanel.
//
// Whether a controller or the simulator is connected comes from the central
// PLC object's link; RUN, the suspended redraw and the simulator's state
// (supported instructions, stop position, breakpoints) from the EditorHost.
#include <cstdint>
#include <memory>
#include <vector>

#include <QImage>
#include <QWidget>

#include "editor/core/EditCommands.h"
#include "editor/core/EditConfig.h"
#include "editor/core/EditorHost.h"
#include "editor/core/LadderGeometry.h"
#include "editor/core/LadderLines.h"
#include "editor/core/NetCommands.h"
#include "model/TTvPLC.h"
#include "platform/StringList.h"
#include "quillcore/NodeRow.h"

class QMenu;
class QScrollBar;
class QSplitter;
class QTabBar;
class QTimer;
class THintBox;
class TLadderCanvas;
class TTvPaintPanel;
class TTvSectionEdit;
struct TFunData;

class TFormLadderEdit : public QWidget, private EditCommandWindow {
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
  QImage PaintBitmap;         // off-screen image of the paint panel's face
  TStringList EditList;       // open units: text = unit name, object = its TTvSectionEdit (owned)
  TTvSectionEdit* CurEdit = nullptr;  // engine of the selected tab; null for none
  TStringList MonitorRefs;    // sorted, without duplicates: the monitored elements last drawn
  char TextBuf[264] = {};
  // Pointer and drag state of the keyboard and mouse handlers; cleared at set-up.
  struct TInputState {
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
  // First display line of the rows of network index of unit.
  int LineOfNet(const TTvSection* unit, int index) const;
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
  // Reselects the present tab: rows, scroll bars, panes and caption again.
  void RebuildView();
  bool GotoNet(int index, int column, int row);
  bool SelectAll();
  bool AddNetsAbove(int count);
  bool AddNetsBelow(int count);
  bool DeleteAtCursor();
  bool DeleteSelectedNets();
  bool InsertNet(const TTvNet& net);
  bool PrepareNetCommand();
  bool TakeUndoSnapshot();
  bool Undo();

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

  EditorHost host_;
  TTvPLC& plc_;
  TTvEditConfig& config_;
  std::unique_ptr<TEditCommands> editCommands_;  // made on first use
  std::unique_ptr<TNetCommands> netCommands_;    // made on first use
  TLadderCanvas* canvas_ = nullptr;  // while drawing into PaintBitmap
  QFont ladderFont_, commentFont_, hintFont_;
  bool setUp_ = false;
  bool copying_ = false;  // the panel repaints from PaintBitmap without asking for a new one
};
