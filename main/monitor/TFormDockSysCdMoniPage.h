#pragma once
// TFormDockSysCdMoniPage "系统诊断页": the dock page of the diagnosis pages,
// built like the status page window. Its items are R4042 and words of the
// controller addressed in hexadecimal; the window reads each of them with a
// request of its own when a page shows and then every refresh period (5 s
// unless the user sets another), and writes a new value on request. The
// pages live only while the program runs.
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

#include "monitor/PageGridInput.h"
#include "monitor/core/DiagLink.h"
#include "monitor/core/RefEntry.h"
#include "monitor/core/TTvPageList.h"
#include "monitor/core/TTvSysCdMoniPage.h"
#include "widgets/dock/TFormDock.h"

class QAction;
class QMenu;
class QTabBar;
class QTableView;
class TStatusGridModel;
class TTvPLC;

class TFormDockSysCdMoniPage : public TFormDock, private PageCellEditor {
 public:
  static constexpr int kDefaultPeriodMs = 5000;
  // FormCreate: the header row, column widths, the refresh started.
  explicit TFormDockSysCdMoniPage(QWidget* parent = nullptr);
  // FormDestroy: the refresh stopped, the link's state reset.
  ~TFormDockSysCdMoniPage() override;

  QTableView* StringGrid = nullptr;
  TStatusGridModel* GridModel = nullptr;
  QTabBar* TabSet = nullptr;
  QTimer* TimerRefresh = nullptr;
  QMenu* PopupMenu = nullptr;
  QAction *ActionBin = nullptr, *ActionDec = nullptr, *ActionHex = nullptr;
  QAction *ActionAllBin = nullptr, *ActionAllDec = nullptr, *ActionAllHex = nullptr;
  QAction *ActionAllClear = nullptr, *ActionSetRefreshTime = nullptr;

  TTvPageList<TTvSysCdMoniPage> Pages;
  TTvSysCdMoniPage* CurrentPage = nullptr;
  // The requests go here: the central PLC object's link unless a caller
  // puts another in its place.
  DiagLink* Link = nullptr;
  // The main window's link clock, held while a dialog or key command runs.
  QPointer<QTimer> ClockTimer;
  // The pages changed (entry, deletion).
  std::function<void()> OnModified;

  // --- page commands (as the status page window's) ---
  TTvSysCdMoniPage* AddPage(const AnsiString& name);
  int ShowPage(const AnsiString& name);
  int DeletePage(const AnsiString& name);
  AnsiString GetUniquePageName(const AnsiString& name) const { return Pages.GetUniquePageName(name); }
  // No pages; the window closed.
  void ClearAll();

  // --- showing ---
  void ClearGrid();
  void LoadPage(int tab);
  void FormActivate();
  void TabSetChange(int tab);
  // Every item of the shown page read again; nothing while hidden.
  void TimerRefreshTimer();
  // The word of an item in its format; empty offline or without a reply.
  AnsiString ReadDiagValue(const TTvSysCdMoniItem& item);
  // The name of a value format (0..4).
  static AnsiString FormatNameText(int format);

  // --- entry ---
  void GridKeyPress(char key);
  void EditReferences(char key, int col, int row) override;
  bool AddRefToken(EntryCell& cell, const AnsiString& token);
  bool PlaceRef(EntryCell& cell, const AnsiString& text);
  // A format letter (A, B, D, H) on the item of the cell's group; other
  // letters change nothing.
  bool ApplyKeyCommand(int col, int row, char letter) override;
  bool PickState(int col, int row) override;
  bool EditValue(char key, int col, int row) override;
  bool DeleteItemAt(int col, int row) override;
  void SetCursorItemFormat(int format);
  bool ApplyKeyToAll(char letter);
  void ActionAllClearExecute();
  // The refresh period in whole seconds; 0 (or no number) stops the refresh.
  void ActionSetRefreshTimeExecute();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void CreateActions();
  void WriteHeader();
  void RebuildTabs();
  void ShowItem(const TTvSysCdMoniItem& item);
  TTvSysCdMoniItem* GroupItem(int col, int row) const;
  QTableView* CellGrid() const override { return StringGrid; }
  bool HasPage() const override { return CurrentPage != nullptr; }
  bool StartsReference(char c) const override;
  bool EnterPicksState() const override { return true; }
  bool CtrlKey(const QKeyEvent& key) override;
  int RunInput(int captionId, int promptId, char key, const QString& text);
  void Modified();

  std::unique_ptr<DiagLink> plcLink_;
};

// Made at start-up, kept until the program ends.
extern TFormDockSysCdMoniPage* FormDockSysCdMoniPage;
