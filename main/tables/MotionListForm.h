#pragma once
// The list editor both motion command tables share: a numbered list of
// entries rendered one row each, added, inserted, edited in their dialog,
// deleted and moved within the table's room; OK stores the body into both
// streams. A monitor below the list shows the running instruction's result
// registers while the table came from a connected PLC.
#include <QDialog>
#include <vector>

#include "tables/TableFormParts.h"
#include "tables/core/MotionMonitor.h"
#include "tables/core/MotionTables.h"

class QAction;
class QGroupBox;
class QLabel;
class QPushButton;
class QSplitter;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QWidget;
class TTableInf;
class TTvBtnPanel;

// The program's PLC link, as the editors' result views read through it.
TMotionMonitorLink& ProgramMonitorLink();

class TFormMotionList : public QDialog, public TableListActions, public TableListButtons {
 public:
  ~TFormMotionList() override;

  QToolBar* ToolBar;
  QToolButton* TBImport;
  QToolButton* TBExport;
  QToolButton* TBCalculator;
  QToolButton* TBSetup;
  QToolButton* TBMonitor;
  QWidget* PanelRight;
  QGroupBox* GroupBox;
  QTreeWidget* ListView;
  QStatusBar* StatusBar;
  QLabel* Panels[3];
  QSplitter* Splitter;
  QGroupBox* GroupBoxMonitor;
  QTreeWidget* ListViewUpdate;
  TTvBtnPanel* TvBtnPanel;
  QTimer* TimerUpdate;

  QAction* ActionMonitor;

  // Binds the table (not owned); a table of the editor's kind loads its entries.
  void SetTable(TTableInf* table);
  // The PLC link the monitor reads through (not owned; the program's link
  // unless set); none keeps it off.
  void SetMonitorLink(TMotionMonitorLink* link);
  void UpdateItems();
  void UpdateStatus();
  // Frees the entry at index; false when there is none.
  bool DeleteItem(int index);
  void ClearItems();
  int Count() const;
  // The selected row's index, -1 for none.
  int Selected() const;

  void TvBtnPanelOkClick();
  void ActionAddExecute();
  void ActionInsertExecute();
  void ActionEditExecute();
  void ActionDeleteExecute();
  void ActionMoveUpExecute();
  void ActionMoveDownExecute();
  void ActionSetupExecute();
  void ActionMonitorExecute();
  void TimerUpdateTimer();
  // The actions' Update handlers; also closes the monitor when it may not run.
  void UpdateActions();

 protected:
  TFormMotionList(const char* name, const char* caption, QWidget* owner);

  // The kind's side: its type code, its entries and their dialog.
  virtual uint32_t TableType() const = 0;
  virtual int EntryCount() const = 0;
  virtual bool CanAdd(int n, uint16_t maxSize) const = 0;
  virtual int BodyWords(int n) const = 0;
  virtual MotionRowTexts Render(int /*index*/) const { return {}; }
  // The cells of the entry's row (by default its rendering's five texts).
  virtual std::vector<AnsiString> RowTexts(int index) const;
  // The monitor's rows read through the link; false, rows untouched, when
  // nothing could be read.
  virtual bool RefreshMonitor(TMotionMonitorLink& link, std::vector<MotionMonitorRow>& rows);
  virtual void LoadEntries(const TTableInf& table) = 0;
  virtual void StoreEntries(TTableInf& table) const = 0;
  virtual void ClearEntries() = 0;
  virtual void RemoveEntry(int index) = 0;
  virtual void SwapEntries(int a, int b) = 0;
  // A new entry from its dialog, inserted at index; false when cancelled.
  virtual bool NewEntryAt(int index) = 0;
  // The entry's dialog; true on OK.
  virtual bool EditEntry(int index) = 0;

  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  TTableInf* table_ = nullptr;

 private:
  void FormCreate();
  void FormDestroy();
  void Move(int by);
  void SelectRow(int index);
  void ShowMonitor(bool show);
  QAction* KeyAction(int key) const;
  TMotionMonitorLink* link_ = nullptr;
};

// The entries of one kind, in table order.
template <class Entry>
class TMotionListOf : public TFormMotionList {
 protected:
  using TFormMotionList::TFormMotionList;
  int EntryCount() const override { return int(items_.size()); }
  void ClearEntries() override { items_.clear(); }
  void RemoveEntry(int index) override { items_.erase(items_.begin() + index); }
  void SwapEntries(int a, int b) override { std::swap(items_[size_t(a)], items_[size_t(b)]); }
  std::vector<Entry> items_;
};
