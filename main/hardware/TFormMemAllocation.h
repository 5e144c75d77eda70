#pragma once
// TFormMemAllocation: the memory configuration of the project: how many
// coils, counters and data registers are retentive, how the 256 timers split
// into 0.01 s, 0.1 s and 1 s timers, and how many read-only registers there
// are. Each count shows the range of elements it gives, green while valid and
// red while not. The main window fills it through the setters and reads the
// getters after OK.
#include <QDialog>
#include <array>

#include "hardware/core/MemoryCounts.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TFormMemAllocation : public QDialog {
 public:
  explicit TFormMemAllocation(QWidget* owner = nullptr);

  QLabel* LabelInCoilCnt;
  QLineEdit* EditInCoilCnt;
  QLabel* LabelInCoilCntR;
  QLabel* LabelStepCoilCnt;
  QLineEdit* EditStepCoilCnt;
  QLabel* LabelStepCoilCntR;
  QLabel* LabelTimer_01Cnt;
  QLineEdit* EditTimer_01Cnt;
  QLabel* LabelTimer_01CntR;
  QLabel* LabelTimer_1Cnt;
  QLineEdit* EditTimer_1Cnt;
  QLabel* LabelTimer_1CntR;
  QLabel* LabelTimer1Cnt;
  QLineEdit* EditTimer1Cnt;  // the 1 s timers: what the other two leave; read-only
  QLabel* LabelTimer1CntR;
  QLabel* LabelCount16Cnt;
  QLineEdit* EditCount16Cnt;
  QLabel* LabelCount16CntR;
  QLabel* LabelCount32Cnt;
  QLineEdit* EditCount32Cnt;
  QLabel* LabelCount32CntR;
  QLabel* LabelDataRegCnt;
  QLineEdit* EditDataRegCnt;
  QLabel* LabelDataRegCntR;
  QLabel* LabelReadOnlyCnt;
  QLineEdit* EditReadOnlyCnt;
  QLabel* LabelReadOnlyCntR;
  QPushButton* BitBtnOK;
  QPushButton* BitBtnCancel;
  QPushButton* BitBtnDefault;

  // The count typed into an edit; -1 when it is no number or out of range.
  int GetInCoilCnt() const { return Count(kInCoilCnt); }
  int GetStepCoilCnt() const { return Count(kStepCoilCnt); }
  int GetTimer_01Cnt() const { return Count(kTimer_01Cnt); }
  int GetTimer_1Cnt() const { return Count(kTimer_1Cnt); }
  int GetCount16Cnt() const { return Count(kCount16Cnt); }
  int GetCount32Cnt() const { return Count(kCount32Cnt); }
  int GetDataRegCnt() const { return Count(kDataRegCnt); }
  int GetReadOnlyCnt() const { return Count(kReadOnlyCnt); }
  // Writes the number into its edit, which runs the edit's change handler.
  void SetInCoilCnt(int n) { SetCount(kInCoilCnt, n); }
  void SetStepCoilCnt(int n) { SetCount(kStepCoilCnt, n); }
  void SetTimer_01Cnt(int n) { SetCount(kTimer_01Cnt, n); }
  void SetTimer_1Cnt(int n) { SetCount(kTimer_1Cnt, n); }
  void SetCount16Cnt(int n) { SetCount(kCount16Cnt, n); }
  void SetCount32Cnt(int n) { SetCount(kCount32Cnt, n); }
  void SetDataRegCnt(int n) { SetCount(kDataRegCnt, n); }
  void SetReadOnlyCnt(int n) { SetCount(kReadOnlyCnt, n); }

  void EditInCoilCntChange() { CountChange(kInCoilCnt); }
  void EditStepCoilCntChange() { CountChange(kStepCoilCnt); }
  void EditTimer_01CntChange() { TimerChange(kTimer_01Cnt, kTimer_1Cnt); }
  void EditTimer_1CntChange() { TimerChange(kTimer_1Cnt, kTimer_01Cnt); }
  void EditCount16CntChange() { CountChange(kCount16Cnt); }
  void EditCount32CntChange() { CountChange(kCount32Cnt); }
  void EditDataRegCntChange() { CountChange(kDataRegCnt); }
  void EditReadOnlyCntChange() { CountChange(kReadOnlyCnt); }
  // Up and Down move the focus to the previous and next control; true when the key was taken.
  bool EditKeyDown(int key);
  // Checks the counts in order; warns about the first invalid one and about
  // a timer sum above 256, and closes with OK only when neither.
  void BitBtnOKClick();
  void BitBtnDefaultClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int Count(MemCount which) const;
  void SetCount(MemCount which, int n);
  void CountChange(MemCount which);
  void TimerChange(MemCount edited, MemCount other);
  void UpdateTimerLabels();

  std::array<QLineEdit*, kMemCountNumber> edits_{};
  std::array<QLabel*, kMemCountNumber> ranges_{};
};

// Made on first use; kept until the program ends.
extern TFormMemAllocation* FormMemAllocation;
