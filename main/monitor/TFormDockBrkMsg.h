#pragma once
// TFormDockBrkMsg "中断位置显示": the dock page that lists the simulation's
// position breakpoints once a second (number, program unit, network,
// enabled mark) and enables, disables, removes or opens them.
#include "widgets/dock/TFormDock.h"

class QAction;
class QMenu;
class QTableWidget;
class QTimer;

class TFormDockBrkMsg : public TFormDock {
 public:
  static constexpr int kRows = 20;
  // FormCreate: the grid's header titles and widths.
  explicit TFormDockBrkMsg(QWidget* parent = nullptr);

  QTableWidget* StringGridBrk = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction *ActionBrkEnable = nullptr, *ActionBrkDisable = nullptr, *ActionBrkDel = nullptr,
          *ActionBrkDelAll = nullptr;
  QTimer* TimerBrkMsg = nullptr;
  bool Enabled[kRows + 1] = {};  // per grid row 1..20 (row 0: the header)

  // The list again from the registered breakpoints, row (1..20) selected.
  void RefreshList(int row);
  // Lists selecting row 1 and starts the refresh every second.
  void FormActivate();
  void TimerBrkMsgTimer();
  void ActionBrkEnableExecute();
  void ActionBrkDisableExecute();
  void ActionBrkDelExecute();
  void ActionBrkDelAllExecute();
  // The ladder editor at the row's network.
  void StringGridBrkDblClick();
  // The grid's current row counted as the page counts it: 1..20, 0 none.
  int CurrentRow() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The registered entry of the current row; false for a row past the list.
  bool CurrentEntry(int& row, uint16_t& address) const;
};

extern TFormDockBrkMsg* FormDockBrkMsg;
