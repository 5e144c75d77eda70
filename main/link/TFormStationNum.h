#pragma once
// TFormStationNum: a station number (1-254) for the connected controller or
// for the program, whether the program stores it too, and whether a write
// checks first for a duplicate station number (a setting kept between runs,
// changed only by a confirmed dialog).
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class TTvBtnPanel;

class TFormStationNum : public QDialog {
 public:
  explicit TFormStationNum(QWidget* owner = nullptr);
  ~TFormStationNum() override;

  QLineEdit* EditStationNum;
  QCheckBox* CheckBoxLadSTNo;
  QLabel* LabelLadSTNo;
  QLabel* LabelLadSTNoDsp;
  QCheckBox* CheckBoxNeedChk;
  TTvBtnPanel* TvBtnPanel;
  // Check for a duplicate station number before writing ("WriteSTNeedChk").
  bool NeedCheck = true;

  // The edit's text as a number; 1 when it is not one.
  int GetStationNum() const;
  void SetStationNum(int number);
  bool GetStoreInLad() const;
  void SetStoreInLad(bool store);

  void FormActivate();
  // 1..254 closes with OK and takes the duplicate check; anything else is
  // refused with warning 4055 and the text selected.
  void TvBtnPanelOkClick();

 protected:
  void showEvent(QShowEvent* event) override;
};

extern TFormStationNum* FormStationNum;

// The station-number dialog, made at its first use with the main form as owner.
TFormStationNum* StationNumForm();
