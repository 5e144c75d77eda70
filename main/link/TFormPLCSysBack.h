#pragma once
// TFormPLCSysBack "数据传输": the progress window of a system backup or
// restore. Its area labels say which areas the transfer covers (a disabled
// label's stage is passed over, and after loading a register backup file
// they say which areas the file holds); each area shows a mark while it is
// moved and another once it is done, and its hint label the range being
// moved, or the refusal of a block the controller refused, on which the
// transfer stands until 取消. A refusal that stood when 取消 was given but
// that the window had not shown yet (取消 came before its next look) is left
// for the command to tell. TimerCheck follows the central PLC object's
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

  // The string-table id of the refusal that stood when the user gave 取消,
  // in the words of its box, when the window closed without having shown
  // it; 0 when none stood or the window showed it.
  int UntoldRefusal() const { return untoldRefusal_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // The text id telling the refusal the transfer stands on (0: none).
  int StandingRefusal() const;
  // The hint of the transfer's area shows the text of this id.
  bool HintShows(int textId) const;

  int refusalAtCancel_ = 0;
  int untoldRefusal_ = 0;
};

extern TFormPLCSysBack* FormPLCSysBack;
