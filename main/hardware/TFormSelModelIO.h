#pragma once
// TFormSelModelIO: the choice of a PLC main unit by its series, its number of
// I/O points and its model type instead of from one long list. The names it
// can give are the main units of the module database, kept in the hidden
// catalogue box ComboBox0, whose selected item is the dialog's result. A box
// whose text is none of its items shows it red.
#include <QDialog>
#include <vector>

#include "hardware/core/ModelCatalogue.h"

class QComboBox;
class QLabel;
class QPushButton;

class TFormSelModelIO : public QDialog {
 public:
  // Builds the form and runs FormCreate: the catalogue comes from Modules as
  // it stands, so the database must be loaded first.
  explicit TFormSelModelIO(QWidget* owner = nullptr);
  // Runs FormDestroy first.
  ~TFormSelModelIO() override;

  QLabel* LabelSeriesTMsg;
  QComboBox* ComboBoxSeriesStr;  // a list to choose from, no typing
  QLabel* LabelPointsTMsg;
  QComboBox* ComboBoxPointsStr;
  QLabel* LabelModelTMsg;
  QComboBox* ComboBoxModelStr;
  QPushButton* BitBtnOK;
  QPushButton* BitBtnCancel;
  QComboBox* ComboBox0;  // hidden: the catalogue

  // The name form of the catalogue, from the OEM number at creation.
  CatalogueKind Kind = CatalogueKind::Plain;

  void FormCreate();
  void FormActivate();
  void FormDestroy();
  // Shows the selected catalogue name (or the project's model) in the three boxes.
  void FillFromCatalogue();
  // The points and model types of the chosen series (and points).
  void RebuildLists();
  // Selects the item equal to the box's text: black and true, else red and false.
  bool CheckPoints();
  bool CheckModel();
  void ComboBoxSeriesStrChange();
  void ComboBoxPointsStrChange();
  void ComboBoxModelStrChange();
  void ComboBoxPointsStrExit();
  void ComboBoxModelStrExit();
  void ComboBoxSeriesStrDropDown();
  void ComboBoxPointsStrDropDown();
  void ComboBoxModelStrDropDown();
  // Selects the catalogue name the three parts make and closes with OK;
  // without one, focuses the first part that is not valid.
  void BitBtnOKClick();

  // Selects the catalogue item of that name in ComboBox0 (none for a name not there).
  void SelectCatalogueItem(const AnsiString& name);
  // The selected catalogue name; empty when none.
  AnsiString SelectedName() const;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  AnsiString SeriesText() const;
  AnsiString PointsText() const;
  AnsiString ModelText() const;
  bool CheckText(QComboBox* box, const std::vector<AnsiString>& items);
  // After a change: the lists follow, both texts are checked, the focus stays on box.
  void PartChanged(QComboBox* box);

  std::vector<AnsiString> names_;   // the items of ComboBox0
  std::vector<AnsiString> series_;  // the items of ComboBoxSeriesStr
  PartLists parts_;                 // the items of the points and model-type boxes
};

// Made at start-up; kept until the program ends.
extern TFormSelModelIO* FormSelModelIO;
