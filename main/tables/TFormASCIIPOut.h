#pragma once
// TFormASCIIPOut: the choice of the output preview format ("输出预览") that
// every text table editor of the run uses; not saved.
#include <QDialog>

#include "tables/core/TextTable.h"

class QGroupBox;
class QRadioButton;
class TTvBtnPanel;

class TFormASCIIPOut : public QDialog {
 public:
  explicit TFormASCIIPOut(QWidget* owner = nullptr);

  QGroupBox* GroupBox;
  QRadioButton* RadioButtonPRT;   // pfASCII, the choice at start
  QRadioButton* RadioButtonQVD;   // pfQVD
  QRadioButton* RadioButtonNone;  // pfNone
  TTvBtnPanel* TvBtnPanel;

  // The checked format.
  TextPreviewFormat PreviewFormat() const;
};

extern TFormASCIIPOut* FormASCIIPOut;

// The format the text table editors preview in: the dialog's choice, ASCII
// while the dialog doesn't exist.
TextPreviewFormat CurrentTextPreviewFormat();
