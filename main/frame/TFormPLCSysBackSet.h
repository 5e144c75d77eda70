#pragma once
// TFormPLCSysBackSet "设定": which parts a system backup takes. The boxes keep
// their state in the settings store between runs; a box without a stored
// value starts checked.
#include <QDialog>

class QCheckBox;
class QGroupBox;
class TTvBtnPanel;

class TFormPLCSysBackSet : public QDialog {
 public:
  explicit TFormPLCSysBackSet(QWidget* owner = nullptr);
  ~TFormPLCSysBackSet() override;

  QGroupBox* FormSysBackLadSet;  // "程序备份设定"
  QCheckBox* LabelBackLad;
  QCheckBox* LabelBackPLCSys;
  QGroupBox* FormSysBackMemSet;  // "内存备份设定"
  QCheckBox* LabelBackDiscr;
  QCheckBox* LabelBackSDiscr;
  QCheckBox* LabelBackReg;
  QCheckBox* LabelBackSReg;
  QCheckBox* LabelBackTCReg;
  QCheckBox* LabelBackFReg;
  TTvBtnPanel* TvBtnPanel1;

  // Placement, then each box from its stored value.
  void FormCreate();
  // Placement (once the window was shown) and every box into the settings store.
  void FormDestroy();

 protected:
  // Without a stored place the window comes up over the middle of the window
  // the command came from.
  void showEvent(QShowEvent* event) override;

 private:
  bool placed_ = false;
};

extern TFormPLCSysBackSet* FormPLCSysBackSet;
