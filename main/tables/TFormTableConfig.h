#pragma once
// TFormTableConfig: the table list dialog ("表格设定"). Lists the project's
// tables with their register ranges; changes a table's header, edits its
// content, deletes it, checks the ranges of all tables and writes every table
// to the PLC. Every action takes effect at once, so it has no Cancel.
#include <QDialog>

class QAction;
class QGroupBox;
class QListWidget;
class QPushButton;
class QSplitter;
class QTreeWidget;
class TablesHost;
class TTableInf;
class TTvBtnPanel;

class TFormTableConfig : public QDialog {
 public:
  // The dialog of the main window's tables; main outlives it.
  explicit TFormTableConfig(TablesHost& main, QWidget* owner = nullptr);
  ~TFormTableConfig() override;

  bool CheckOnShow = false;  // run the range check as the dialog shows

  QSplitter* SplitterBottom;
  QGroupBox* GroupBoxList;
  QTreeWidget* ListView;  // name, start, end, configured length; each row's table
  QWidget* PanelBtn;
  QPushButton* BitBtnSteup;
  QPushButton* BitBtnCheck;
  QPushButton* BitBtnDel;
  QPushButton* BitBtnEdit;
  QPushButton* BitBtnUpdatePLC;
  QGroupBox* GroupBoxCheck;
  QListWidget* ListBox;  // the range check's lines
  TTvBtnPanel* TvBtnPanel;

  QAction* ActionSetup;
  QAction* ActionCheckRange;
  QAction* ActionDelete;
  QAction* ActionEdit;
  QAction* actUpdatePLC;

  void FormCreate();
  void FormDestroy();
  void FormActivate();
  void ListViewDblClick();
  void ActionSetupExecute();
  void ActionEditExecute();
  void ActionDeleteExecute();
  void ActionCheckRangeExecute();
  void actUpdatePLCExecute();
  // The actions' Update handlers.
  void UpdateActions();

  void RefreshList();
  void LoadLayout();
  void SaveLayout();
  // The table of the selected row, null when none is selected.
  TTableInf* SelectedTable() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TablesHost& main_;
};

extern TFormTableConfig* FormTableConfig;
