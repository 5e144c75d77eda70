#pragma once
// TFormDockComQ "元件注解": the dock page that lists one element area at a
// time with each element's comment and description, edits both, and chooses
// per element whether its comment is also kept in the program's comment
// area or only in the project. It also starts the main window's project-wide
// comment commands.
#include <QString>

#include "monitor/core/UsePositions.h"
#include "platform/AnsiString.h"
#include "widgets/dock/TFormDock.h"

class QAction;
class QLabel;
class QStatusBar;
class QTabBar;
class QTableView;
class QToolBar;
class UseListModel;

class TFormDockComQ : public TFormDock {
 public:
  // FormCreate: placement and column widths, kept on the desktop.
  explicit TFormDockComQ(QWidget* parent = nullptr);
  ~TFormDockComQ() override;

  QToolBar* ToolBar = nullptr;
  QAction *ActionShowAll = nullptr, *ActionShowUsed = nullptr, *ActionShowUnused = nullptr;
  QAction *ActionImport = nullptr, *ActionExport = nullptr, *ActionRefresh = nullptr,
          *ActionClearAll = nullptr, *ActionClearUnused = nullptr, *ActionRelocation = nullptr,
          *ActionSetDocInLad = nullptr;
  QTabBar* TabControl = nullptr;
  QTableView* StringGrid = nullptr;
  UseListModel* GridModel = nullptr;
  QStatusBar* StatusBar = nullptr;
  QLabel* StatusPanels[3] = {};
  UsePositions<3> Positions;

  // FormActivate (the focus comes into the page, or a command shows it) and
  // ActionRefresh: the focus, the analysis, the list, the usage.
  void Refresh();
  void BuildList();
  // The main window's comment commands are open: with a project, no program password.
  void UpdateActions(bool open);
  void TabControlChange();
  // 2 all, 0 used, 1 unused; -1 none.
  int ViewCode() const;
  // Moves the page back when its left or top edge lies beyond the desktop's
  // right or bottom edge less 20 pixels.
  void KeepOnDesktop(const QRect& desktop);

  // Column 1 edits the comment, column 2 the description of the current row;
  // typed, when given, replaces the present text as its first character.
  void EditCell(const QString& typed = QString());
  void EditComment(const AnsiString& ref, const QString& typed = QString());
  void EditDescription(const AnsiString& ref, const QString& typed = QString());
  // Shift+Space: where the selected rows' comments are kept.
  void ToggleDocPlace();
  void ActionSetDocInLadExecute();
  void ActionClearUnusedExecute();
  // The page's panel 0 and, with main, the main window's usage panel.
  void ShowUsage(bool main);
  // Where the description memo opens for a cell (screen coordinates).
  static QPoint MemoPlace(const QRect& cell, QSize dialog, const QRect& screen);

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  int ViewSlot() const;
  AnsiString RowRef(int row) const;
  void CreateActions();

  bool refreshing_ = false;  // Refresh gives the grid the focus
};

extern TFormDockComQ* FormDockComQ;
