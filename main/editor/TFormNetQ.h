#pragma once
// TFormNetQ ("解题网络批注"): the network comments of every program unit, one
// tab per unit (main-program units, then subprogram units), one grid row per
// network up to the first network without code. A double click on a
// comment, or Enter or Space on it, edits it in TFormMemoEdit; the project is
// then marked modified (also after Cancel). Keeps its size and column widths
// in the settings; always opens centred.
#include <QDialog>

#include "editor/core/EditorHost.h"

class QTabBar;
class TTvBtnPanel;
class TTvSection;
class TTvStringGrid;

class TFormNetQ : public QDialog {
 public:
  explicit TFormNetQ(QWidget* owner = nullptr, const EditorHost& host = {});
  ~TFormNetQ() override;  // saves the size and column widths

  QTabBar* TabControl;
  TTvStringGrid* StringGrid;
  TTvBtnPanel* TvBtnPanel;
  // The unit of the selected tab and whether the grid lists its networks.
  TTvSection* Unit = nullptr;
  bool HasNets = false;

  // Tabs from the program's units; the first one selected and shown. Run
  // each time the form is shown.
  void RefreshTabs();
  void TabControlChange();
  // Edits the comment of the selected row; false off the comment column or
  // without listed networks.
  bool EditNetComment(TTvStringGrid* grid);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  EditorHost host_;
};
