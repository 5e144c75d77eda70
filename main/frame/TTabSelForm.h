#pragma once
// TTabSelForm: when a table's contents in the project and in the controller
// differ, the user picks which of them the editor starts from.
#include <QDialog>

class QGroupBox;
class QRadioButton;
class TTvBtnPanel;

class TTabSelForm : public QDialog {
 public:
  explicit TTabSelForm(QWidget* owner = nullptr);

  QGroupBox* GroupBox1;             // "请选择", around the two choices
  QRadioButton* RadioButtonSelPLC;  // the controller's contents (checked at start)
  QRadioButton* RadioButtonSelTab;  // the project's contents
  TTvBtnPanel* TvBtnPanel1;
};

extern TTabSelForm* TabSelForm;
