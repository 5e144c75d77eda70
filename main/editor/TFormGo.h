#pragma once
// TFormGo "到 ...": a program unit and a network number to go to.
#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class TTvBtnPanel;
class TTvPLC;
class TTvSection;

class TFormGo : public QDialog {
 public:
  explicit TFormGo(QWidget* owner = nullptr);

  QLabel* LabelUnit;
  QListWidget* ListBoxUnit;  // "程序单元列表": the main-program units, then the subprogram units
  QLabel* LabelNum;
  QLineEdit* EditNum;  // "网络编号:"
  TTvBtnPanel* TvBtnPanel;

  // Lists the program's units (each with its unit), selects the first and
  // empties EditNum.
  void FillUnits(const TTvPLC& plc);
  // The selected unit; null when none is selected.
  TTvSection* SelectedUnit() const;
  // The network the number leads to in the selected unit (see GoToNetIndex);
  // -1 without a selected unit.
  int TargetIndex() const;

 protected:
  void showEvent(QShowEvent* event) override;
};

// Made by the go-to command on first use and kept; null until then.
extern TFormGo* FormGo;
