#pragma once
// TFormFlashWrite: which parts of the controller's RAM program go into its
// Flash: everything, or the checked parts. The parts group shows only while
// "部份储存" is chosen. Kept between uses.
#include <QDialog>

class QCheckBox;
class QGroupBox;
class QRadioButton;
class TTvBtnPanel;

class TFormFlashWrite : public QDialog {
 public:
  explicit TFormFlashWrite(QWidget* owner = nullptr);

  QRadioButton *RadioButtonAll, *RadioButtonPart;
  QGroupBox* GroupBoxPart;
  // In the order of their Flash items '1'-'4'.
  QCheckBox *CheckBoxConfig, *CheckBoxLadder, *CheckBoxROR, *CheckBoxDoc;
  TTvBtnPanel* TvBtnPanel;

  void FormActivate();
  void RadioButtonClick();

 protected:
  void showEvent(QShowEvent* event) override;
};

extern TFormFlashWrite* FormFlashWrite;
