#pragma once
// TFormDockUseCheck "元件检查": the dock page that shows, one element area at
// a time, which elements the program uses and how (contact, coil, repeated,
// written or read by a function, inside a function's range, table and I/O
// configuration marks), in four views: all, used, unused, suspicious. The
// use analysis runs on activation and on refresh.
#include "monitor/core/UsePositions.h"
#include "widgets/dock/TFormDock.h"

class QAction;
class QTabBar;
class QTableView;
class QToolBar;
class TTvPLC;
class UseListModel;

class TFormDockUseCheck : public TFormDock {
 public:
  explicit TFormDockUseCheck(QWidget* parent = nullptr);
  ~TFormDockUseCheck() override;

  QToolBar* ToolBar = nullptr;
  QAction *TBAll = nullptr, *TBUser = nullptr, *TBUnuse = nullptr, *TBQuse = nullptr, *TBRefresh = nullptr;
  QTabBar* TabControl = nullptr;
  QTableView* StringGrid = nullptr;
  UseListModel* GridModel = nullptr;
  UsePositions<4> Positions;

  // FormActivate (the focus comes into the page, or a command shows it) and
  // TBRefreshClick: the analysis, then the list.
  void Refresh();
  // The list of the view button that is down and the current tab.
  void BuildList();
  // The view buttons and the tab change: the list, then the remembered row.
  void UpdateViewEvent();
  // The view code of the button down: 2 all, 0 used, 1 unused, 3 suspicious; -1 none.
  int ViewCode() const;

 protected:
  bool event(QEvent* e) override;

 private:
  int ViewSlot() const;
};

extern TFormDockUseCheck* FormDockUseCheck;
