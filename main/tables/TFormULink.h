#pragma once
// TFormULink: the general communication table's editor. Mode, start and end
// codes and one free-format message, previewed as the table's words register
// by register; the byte count, sum and CRC-16 of the selected rows; and, for
// a table opened from an instruction, its result code live.
#include <QDialog>
#include <vector>

#include "tables/core/ULinkTable.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSplitter;
class QStatusBar;
class QTableWidget;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidget;
class TMotionMonitorLink;
class TTableInf;
class TTvBtnPanel;

class TFormULink : public QDialog {
 public:
  explicit TFormULink(QWidget* owner = nullptr);
  ~TFormULink() override;

  QToolBar* ToolBar;
  QToolButton* TBImportText;
  QToolButton* TBExportText;
  QToolButton* TBCalculator;
  QToolButton* TBSetup;
  QToolButton* TBMonitor;
  QGroupBox* GroupBoxSetup;
  QComboBox* ComboBoxMode;
  QLineEdit* EditStart;
  QLineEdit* EditEnd;
  QGroupBox* GroupBoxEdit;
  QPlainTextEdit* MemoEdit;
  QSplitter* Splitter;
  QGroupBox* GroupBoxMonitor;
  QTreeWidget* ListViewUpdate;
  QStatusBar* StatusBar;
  QLabel* Panels[3];
  QGroupBox* GroupBox;
  QTableWidget* StringGrid;
  QStatusBar* StatusBarView;
  QLabel* ViewPanels[3];
  TTvBtnPanel* TvBtnPanel;
  QTimer* TimerUpdate;

  QAction* ActionImport;
  QAction* ActionExport;
  QAction* ActionCalculator;
  QAction* ActionSetup;
  QAction* ActionMonitor;

  // Binds the table (not owned); a general communication table loads its fields.
  void SetTable(TTableInf* table);
  // The PLC link the result view reads through (not owned; the program's link
  // unless set); none keeps it off.
  void SetMonitorLink(TMotionMonitorLink* link);
  void UpdateItems();
  void UpdateStatus();
  void UpdateSelection();
  // The fields as typed.
  ULinkFields Fields() const;

  void ComboBoxModeChange();
  void TvBtnPanelOkClick();
  void ActionSetupExecute();
  void ActionMonitorExecute();
  void TimerUpdateTimer();
  // The actions' Update handlers; also closes the result view when it may not run.
  void UpdateActions();

 private:
  void FormCreate();
  void FormDestroy();
  void ShowMonitor(bool show);
  void SetGridRow(int row, const QString& ref, uint16_t word);
  TTableInf* table_ = nullptr;
  TMotionMonitorLink* link_ = nullptr;
  std::vector<uint16_t> words_;   // the table's words as the fields stand
  std::vector<uint16_t> stored_;  // the message words the table held when it was set
  bool loading_ = false;
};
