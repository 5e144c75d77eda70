#pragma once
// TFormPowCalcu: the power budget of a main unit and a chain of expansion
// modules. The grid shows, after every row, the margins of the internal 5 V,
// internal 24 V and external 24 V supplies; a row whose margin goes negative
// carries the warning icon. The layout is built by hand, from the project's
// module list or from the list the connected PLC reports; nothing goes back
// to the project. The figures come from the central PLC object's module
// look-up; the calculation lives in PowerGrid.
#include <QDialog>
#include <functional>
#include <vector>

#include "hardware/core/PowerGrid.h"

class ActionUpdater;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;

class TFormPowCalcu : public QDialog {
 public:
  // Builds the form and runs FormCreate: the main units come from Modules as
  // it stands, so the database must be loaded first.
  explicit TFormPowCalcu(QWidget* owner = nullptr);
  ~TFormPowCalcu() override;

  QTableWidget* StringGridExp;  // its header is the titles' row 0; table row i is grid row i + 1
  QLabel* Label2;
  QComboBox* ComboBoxMainUnit;  // editable
  QLabel* Label1;
  QLabel* LabelExtV24DCI;
  QLabel* Label3;
  QLabel* Label24VDCIEA;         // hidden: the external supply's name
  QPushButton* Button1;          // ActionLoadFromProj
  QPushButton* Button2;          // ActionLoadFromPLC
  std::vector<QIcon> ImageList;  // 0: the warning icon

  QAction *ActionAddModule, *ActionEraseModule, *ActionUpModule, *ActionDownModule, *ActionBlankLine,
      *ActionLoadFromProj, *ActionLoadFromPLC, *ActionPowIndex, *ActionACDCSet, *ActionRTSet;
  QMenu* PopupMenu;
  QAction *PMAddModule, *PMEraseModule, *PMUpModule, *PMDownModule, *N1, *PMPowIndex, *PMACDCSet, *PMRTSet;

  // The grid with its cells, source list and external total.
  const PowerGrid& Grid() const { return grid_; }

  void FormCreate();
  void ComboBoxMainUnitChange();
  void ActionList1Update();
  void ActionAddModuleExecute();
  void ActionEraseModuleExecute();
  void ActionUpModuleExecute();
  void ActionDownModuleExecute();
  void ActionBlankLineExecute();
  void ActionLoadFromProjExecute();
  void ActionLoadFromPLCExecute();
  void ActionPowIndexExecute();
  void ActionACDCSetExecute();
  void ActionRTSetExecute();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Runs one grid operation on the table's current row, then shows the grid.
  void Apply(const std::function<void()>& operation);
  // The table shows the grid's cells, its current row and the external total.
  void ShowGrid();
  // Sets the main-unit box's text without running its change.
  void SetMainUnitText(const AnsiString& name);
  void LoadModules(const AnsiString& mainUnit, const std::vector<AnsiString>& names);
  QAction* NewAction(const char* name, const char* caption, void (TFormPowCalcu::*execute)());
  QAction* NewMenuItem(const char* name, const char* caption, QAction* action);

  PowerGrid grid_;
  ActionUpdater* updater_ = nullptr;
};

// Made at start-up; kept until the program ends.
extern TFormPowCalcu* FormPowCalcu;
