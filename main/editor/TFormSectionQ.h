#pragma once
// TFormSectionQ ("程式单元注解"): the comments of the program units, one grid
// row per unit (main-program units, then subprogram units); a unit comment
// "0" (a deleted one) shows empty. A double click on a comment, or Enter or
// Space on it, edits it in TFormMemoEdit; the project is then marked
// modified (also after Cancel). Keeps its position, size and column widths
// in the settings.
#include <QDialog>

#include "editor/core/EditorHost.h"

class TTvBtnPanel;
class TTvSection;
class TTvStringGrid;

class TFormSectionQ : public QDialog {
 public:
  explicit TFormSectionQ(QWidget* owner = nullptr, const EditorHost& host = {});
  ~TFormSectionQ() override;  // saves the placement and column widths

  TTvStringGrid* StringGrid;
  TTvBtnPanel* TvBtnPanel;

  // One row per program unit; run each time the form is shown.
  void RefreshRows();
  // Edits the comment of the selected row; false off the comment column.
  bool EditSectionComment(TTvStringGrid* grid);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The unit of a data row: main-program units first.
  TTvSection* UnitOfRow(int row) const;

  EditorHost host_;
  bool placed_ = false;  // the settings gave a position
};
