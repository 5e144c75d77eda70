#pragma once
// TFormIOSel: asked before the I/O configuration runs online when the
// connected PLC's module list differs from the project's: load the PLC's
// list into the project, or keep the project's. The choice stays for the
// next use.
#include <QDialog>

class QGroupBox;
class QRadioButton;
class TTvBtnPanel;

class TFormIOSel : public QDialog {
 public:
  explicit TFormIOSel(QWidget* owner = nullptr);

  QGroupBox* GroupBox1;
  QRadioButton* RadioButtonFromPLCIO;  // checked at creation
  QRadioButton* RadioButtonProjIO;
  TTvBtnPanel* TvBtnPanel1;
};

// Made at start-up; kept until the program ends.
extern TFormIOSel* FormIOSel;
