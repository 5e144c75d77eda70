#pragma once
// The read-only register editor: one row per allocated read-only register
// (R5000 on) with its display format, the value the project keeps, its
// comment and description, and the register's value where it differs; the
// values are read back from the PLC, copied into the project, written to the
// PLC's registers and restored to what they were when the form was last
// activated. Tables lying in the area are reconciled with it.
#include <QDialog>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/AnsiString.h"
#include "tables/core/RorRows.h"

class QAction;
class QGroupBox;
class QMenu;
class QTableView;
class QToolBar;
class QToolButton;
class TPLCMem;
class TablesHost;

class TFormROR : public QDialog {
 public:
  explicit TFormROR(QWidget* owner = nullptr);
  ~TFormROR() override;

  uint16_t RORCount = 0;
  TPLCMem* RORImage = nullptr;  // the project image whose ROR area the editor writes; not owned
  std::vector<bool> TableUse;   // words a project table covers
  std::array<uint16_t, kRORMaxWords> RORValues{};
  std::array<uint16_t, kRORMaxWords> RegValues{};
  std::array<uint16_t, kRORMaxWords> OldValues{};
  std::array<uint8_t, kRORMaxWords> RowFormat{};

  QToolBar* ToolBar;
  QToolButton *ToolButtonOpen, *ToolButtonSave, *ToolButtonBack, *ToolButtonReadPLC, *ToolButtonRegToROR,
      *ToolButtonWritePLCReg;
  QGroupBox* GroupBox;
  QTableView* TvStringGrid;
  QMenu* PopupMenu;
  QAction *ActionReadPLCROR, *ActionRegToROR, *ActionWritePLCReg, *ActionRORBack;
  QAction *ActionDec, *ActionBin, *ActionHex, *ActionString, *ActionDecUn;
  QAction *ActionAllDec, *ActionAllBin, *ActionAllHex, *ActionAllDecUn;

  // The opener's last step: the main window whose commands and link the
  // editor uses, the image and the table marks; then shown modally.
  void Prepare(TablesHost& mainForm, TPLCMem& image, const std::vector<bool>& tableUse);
  void FormActivate();
  void UpdateActions();
  bool SetRowFormat(int row, char letter);
  void SetAllItemView(char letter);
  void EditValue();
  void EditComment();
  void EditDescription();
  void ActionReadPLCRORExecute();
  void ActionRegToRORExecute();
  void ActionWritePLCRegExecute();
  void ActionRORBackExecute();
  // Repaints the grid from the arrays.
  void Redraw();
  // The ROR index of the current row; -1 for none.
  int CurrentIndex() const;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void FormDestroy();
  void WarnTablesBeyondCount();
  void StoreValues(const uint16_t* values);
  bool Connected() const;
  void EditCell(int column);
  AnsiString RefOf(int index) const;
  TablesHost* main_ = nullptr;
  class Model;
  Model* model_;
};

extern TFormROR* FormROR;
