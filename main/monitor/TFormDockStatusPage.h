#pragma once
// TFormDockStatusPage "状态输入页": the dock page that keeps the project's
// status pages and shows one of them at a time, a tab per page, as a grid of
// four groups (reference, state, value) and 23 item rows. Its references are
// registered with the PLC object for polling; after each complete
// monitoring pass the link arms a 100 ms one-shot refresh, whose tick copies
// states and values from the element table into the grid.
#include <QRect>
#include <functional>
#include <memory>

#include "model/TTvPLC.h"
#include "monitor/PageGridInput.h"
#include "monitor/core/MonitorPassListener.h"
#include "monitor/core/RefEntry.h"
#include "monitor/core/StatusWriteLink.h"
#include "monitor/core/TTvPageList.h"
#include "monitor/core/TTvStatusPage.h"
#include "platform/StringList.h"
#include "widgets/dock/TFormDock.h"

class QAction;
class QKeyEvent;
class QMenu;
class QTabBar;
class QTableView;
class QTimer;
class TStatusGridModel;

class TFormDockStatusPage : public TFormDock, public MonitorPassListener, private PageCellEditor {
 public:
  // FormCreate: the header row, MonitorRefs registered, column widths restored.
  explicit TFormDockStatusPage(QWidget* parent = nullptr, TTvPLC& plc = *PLC);
  // FormDestroy: MonitorRefs unregistered, column widths stored.
  ~TFormDockStatusPage() override;

  QTableView* StringGrid = nullptr;
  TStatusGridModel* GridModel = nullptr;
  QTabBar* TabSet = nullptr;
  QTimer* TimerRefresh = nullptr;  // 100 ms, one shot
  QMenu* PopupMenu = nullptr;
  QAction *ActionEnabled = nullptr, *ActionDisabled = nullptr, *ActionON = nullptr, *ActionOFF = nullptr;
  QAction *ActionBin = nullptr, *ActionDec = nullptr, *ActionDecUn = nullptr, *ActionHex = nullptr,
          *ActionFloat = nullptr, *ActionString = nullptr;
  QAction *ActionViewRef = nullptr, *ActionViewComment = nullptr, *ActionRefresh = nullptr;
  QAction *ActionAllBin = nullptr, *ActionAllDec = nullptr, *ActionAllDecUn = nullptr,
          *ActionAllHex = nullptr, *ActionAllClear = nullptr;

  // The pages in tab order, names unique without regard to case; the
  // project file and the page files read and fill it directly.
  TTvPageList<TTvStatusPage> Pages;
  TTvStatusPage* CurrentPage = nullptr;
  // The polled references of the current page: sorted, each once.
  TStringList MonitorRefs;
  bool ViewComment = false;
  // The project was changed here (entry, deletion, formats).
  std::function<void()> OnModified;
  // Force commands and value writes go here: the controller link of the
  // central PLC object unless a caller puts another in its place.
  StatusWriteLink* WriteLink = nullptr;

  // --- page commands ---
  // A new empty page, its tab appended and selected; null, with the page of
  // that name selected, when the name is taken.
  TTvStatusPage* AddPage(const AnsiString& name);
  TTvStatusPage* FindPage(const AnsiString& name) const { return Pages.FindPage(name); }
  // 1 after selecting the page's tab, 0 when no page has the name.
  int ShowPage(const AnsiString& name);
  // 0 when no page has the name; else the page goes and 1. The window shows
  // the page of the tab then selected, or closes when none is left.
  int DeletePage(const AnsiString& name);
  bool CanRenamePage(const AnsiString& oldName, const AnsiString& newName) const;
  // 0 when no page has the old name or another page has the new one.
  int RenamePage(const AnsiString& oldName, const AnsiString& newName);
  AnsiString GetUniquePageName(const AnsiString& name) const { return Pages.GetUniquePageName(name); }
  // A new or closed project: no pages, nothing polled, the window floated
  // centred at its undocked size and closed.
  void ClearAll();
  // After Pages and ViewComment were filled from a file: the tabs, the
  // header and the selected page follow them.
  void PagesLoaded();
  // Reference cells show element comments (true) or references.
  void SetViewComment(bool flag);
  // Arms the one-shot refresh.
  void StartRefresh();
  // The link's end of a pass: the refresh is armed while the window is shown.
  void MonitorPassDone() override;

  // --- showing ---
  // Empties the item rows and MonitorRefs; the cursor to column 0, row 1.
  void ClearGrid();
  // Shows the page of a tab (-1: none) and registers its polled references.
  void LoadPage(int tab);
  // The grid focused and the selected page shown again; the cursor stays.
  void FormActivate();
  void TabSetChange(int tab);
  void TimerRefreshTimer();
  // --- commands ---
  void PopupMenuPopup();
  // The format of the item of the cursor's group (not a modification).
  void SetCursorItemFormat(int format);
  // The lower-case format letters b, d, h, u on every item of the page; the
  // project is modified. False without a current page.
  bool ApplyKeyToAll(char letter);
  void ActionRefreshExecute();
  void ActionAllClearExecute();

  // --- entry and forcing ---
  // A key for the grid's cursor cell as if typed there; the main window's
  // Delete command sends '.'.
  void GridKeyPress(char key);
  // The references typed in the input dialog (started with key, 0 for none)
  // placed from (col, row) on, until every piece was placed or the dialog
  // is left without OK.
  void EditReferences(char key, int col, int row) override;
  // One piece of an entry at the entry cell, which advances; false on an
  // input error.
  bool AddRefToken(EntryCell& cell, const AnsiString& token);
  // One reference at the entry cell; false for a D register the controller
  // lacks. Not an element: true, nothing placed, the cell unmoved.
  bool PlaceRef(EntryCell& cell, const AnsiString& text, char letter);
  // Removes the item of the cell; false when there is none.
  bool DeleteItemAt(int col, int row) override;
  // The item of a reference cell replaced by its next higher (up) or lower
  // element, decimal; not a modification.
  void StepItem(int col, int row, bool up);
  // A force letter or format letter on the item of the cell's group.
  bool ApplyKeyCommand(int col, int row, char letter) override;
  // The pick list of a state cell; false when the grid keeps no focus.
  bool PickState(int col, int row) override;
  // A new value for the item of the cell's group, sent to the controller.
  bool EditValue(char key, int col, int row) override;
  // A force character for the item of the cursor's group.
  void ForceCursorItem(char op);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void CreateActions();
  // The force (enable, disable, on, off) of a bit to the controller, a refusal told.
  bool ForceBit(const AnsiString& ref, char op);
  // The three cells of an item and its ValueText; with refCell the reference too.
  void ShowItem(TTvStatusItem& item, bool refCell);
  void WriteHeader();
  // The tabs again from Pages, the selected one current.
  void RebuildTabs();
  // The item of the cursor's group, null when its reference cell is empty.
  TTvStatusItem* CursorItem() const;
  // Takes the page's references out of the polling.
  void StopPolling();
  QTableView* CellGrid() const override { return StringGrid; }
  bool HasPage() const override { return CurrentPage != nullptr; }
  bool StartsReference(char c) const override;
  bool EnterPicksState() const override { return false; }
  // Ctrl+Up and Ctrl+Down step the item of a reference cell.
  bool CtrlKey(const QKeyEvent& key) override;
  // The item of the group of cell (col, row), null when there is none.
  TTvStatusItem* GroupItem(int col, int row) const;
  void Modified();
  // The input dialog set up with the prompt, upper-case input and the key
  // typed (or text shown); the result of running it.
  int RunInput(int promptId, char key, const QString& text);

  TTvPLC& plc_;
  std::unique_ptr<StatusWriteLink> plcLink_;
};

// Where the pick list of a cell (screen coordinates) shows: below the cell,
// moved left to end at the screen's right edge, above the cell when it would
// leave the screen at the bottom, never above the screen's top.
QPoint PickListPlace(const QRect& cell, const QSize& list, const QRect& screen);

// Made at start-up, kept until the program ends.
extern TFormDockStatusPage* FormDockStatusPage;
