#pragma once
// TFormPLCSysBack: the progress window of a system backup or restore. Its
// area labels say which areas the transfer covers (a disabled label's stage
// is passed over, and after loading a register backup file they say which
// areas the file holds); each area's hint label shows the range being moved.
#include <QDialog>

#include "model/LinkHost.h"

class QLabel;

class TFormPLCSysBack : public QDialog {
 public:
  explicit TFormPLCSysBack(QWidget* owner = nullptr);

  QLabel* LabelbBackPLCSys;
  QLabel* LabelBackLad;
  QLabel* LabelBackDiscr;
  QLabel* LabelBackSDiscr;
  QLabel* LabelBackReg;
  QLabel* LabelBackSReg;
  QLabel* LabelBackTCReg;
  QLabel* LabelBackFReg;
  QLabel* LabelBackLHint;
  QLabel* LabelBackDHint;
  QLabel* LabelBackSDHint;
  QLabel* LabelBackRHint;
  QLabel* LabelBackSRHint;
  QLabel* LabelBackTCRHint;
  QLabel* LabelBackFRHint;

  // The area label of an area, and its hint label.
  QLabel* AreaLabel(SysBackArea area) const;
  QLabel* HintLabel(SysBackArea area) const;
};

extern TFormPLCSysBack* FormPLCSysBack;
