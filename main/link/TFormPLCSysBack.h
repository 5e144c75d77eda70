#pragma once
// TFormPLCSysBack "数据传输": the progress window of a system backup or
// restore. Its area labels say which areas the transfer covers (a disabled
// label's stage is passed over, and after loading a register backup file
// they say which areas the file holds); each area shows a mark while it is
// moved and another once it is done, and its hint label the range being
// moved, or the refusal of a block the controller refused, on which the
// transfer stands until 取消. TimerCheck follows the central PLC object's
// transfer.
#include <QDialog>

#include "model/LinkHost.h"

class QLabel;
class QPushButton;
class QTimer;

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
  // Done marks Image1-Image8 and current-step marks Image11-Image18, by area.
  QLabel* DoneMarks[8];
  QLabel* StepMarks[8];
  QPushButton* BitBtnCancel;  // "取消"
  QTimer* TimerCheck;         // 100 ms while shown

  // The area label of an area, and its hint label.
  QLabel* AreaLabel(SysBackArea area) const;
  QLabel* HintLabel(SysBackArea area) const;
  // The label of an area in step order (1 system data ... 8 file registers).
  QLabel* StepAreaLabel(int area) const;

  void TimerCheckTimer();
  void BitBtnCancelClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
};

extern TFormPLCSysBack* FormPLCSysBack;
