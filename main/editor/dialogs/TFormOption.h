#pragma once
// TFormOption: the syntax check's options: which warnings and checks to
// leave out, and after how many errors and warnings the check stops. The main
// window copies its values into CheckOptions, ErrorLimit and WarningLimit,
// shows the form modally and on OK copies them back. OK never refuses: bits
// of no box are dropped and a limit that is no number from 0 to 50 becomes 25.
#include <QDialog>
#include <array>
#include <cstdint>

#include "editor/core/dialogs/CheckOptionTable.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class TTvBtnPanel;

class TFormOption : public QDialog {
 public:
  explicit TFormOption(QWidget* owner = nullptr);

  uint32_t CheckOptions = 0;
  int ErrorLimit = kDefaultCheckLimit;
  int WarningLimit = kDefaultCheckLimit;

  QGroupBox* GroupBox1;  // warnings to leave out
  QGroupBox* GroupBox2;  // checks to leave out
  // CheckBox1 .. CheckBox21, CheckBox31, CheckBox32 in the order of the
  // option table's rows (kCheckOptionRows); each is named after its row.
  std::array<QCheckBox*, kCheckOptionCount> CheckBoxes;
  QLabel* LabelE;
  QLineEdit* EditE;
  QLabel* LabelRangeE;
  QLabel* LabelW;
  QLineEdit* EditW;
  QLabel* LabelRangeW;
  TTvBtnPanel* TvBtnPanel;

  // The box of that name ("CheckBox18"); null for none.
  QCheckBox* CheckBox(const char* name) const;

  // Boxes and edits show the three values.
  void FormActivate();
  // The three values from boxes and edits.
  void TvBtnPanelOkClick();

 protected:
  void showEvent(QShowEvent* event) override;
};

// Made by the main window on first use and kept; null until then.
extern TFormOption* FormOption;
