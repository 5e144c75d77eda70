#pragma once
// TFormASCIITab: the text table editor. The table's format text is checked,
// coloured and previewed on every change in the format FormASCIIPOut holds;
// the status bar shows the table's size and the caret's register. OK stores
// the packed words (Data) and the text (Source).
#include <QDialog>
#include <cstdint>
#include <vector>

#include "platform/AnsiString.h"

class QAction;
class QFileDialog;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QSplitter;
class QStatusBar;
class QToolBar;
class QToolButton;
class TTableInf;
class TTvBtnPanel;

class TFormASCIITab : public QDialog {
 public:
  explicit TFormASCIITab(QWidget* owner = nullptr);
  ~TFormASCIITab() override;

  QToolBar* ToolBar;
  QToolButton* TBImport;
  QToolButton* TBExport;
  QToolButton* TBCalculator;
  QToolButton* TBSetup;
  QToolButton* TBPrevOut;
  QSplitter* SplitterTop;
  QGroupBox* GroupBoxEdit;
  QPlainTextEdit* MemoEdit;
  QStatusBar* StatusBar;
  QLabel* Panels[4];  // the status bar's panels
  QGroupBox* GroupBox;
  QPlainTextEdit* MemoView;
  TTvBtnPanel* TvBtnPanel;
  QFileDialog* OpenDialog;
  QFileDialog* SaveDialog;

  QAction* ActionImport;
  QAction* ActionExport;
  QAction* ActionCalculator;
  QAction* ActionSetup;
  QAction* ActionPrevOut;

  // Binds the table (not owned) and loads its text.
  void SetTable(TTableInf* table);
  // Checks, colours, previews and packs the edit text.
  void UpdateItems();
  // The caption and the status bar's panels.
  void UpdateStatus();
  // The caret's byte offset and characters into the table.
  void GetEditPos();
  // The edit text as GBK bytes, lines joined by CR LF.
  AnsiString EditText() const;

  void FormCreate();
  void FormDestroy();
  void FormActivate();
  void MemoEditChange();
  void TvBtnPanelOkClick();
  void ActionImportExecute();
  void ActionExportExecute();
  void ActionCalculatorExecute();
  void ActionSetupExecute();
  void ActionPrevOutExecute();
  // The Update handlers of the setup and preview actions.
  void UpdateActions();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TTableInf* table_ = nullptr;
  std::vector<uint16_t> words_;  // the packed text; the table's DataLen counts them
};
