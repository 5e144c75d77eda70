#pragma once
// TFormFlashWait: shown while the controller burns or clears its store; it
// reads the command register each tick of its clock until the controller
// leaves a final status there, reports it and closes; a poll not answered
// closes it too, without a result. The user may close it.
#include <QDialog>

class QLabel;
class QProgressBar;
class QTimer;

class TFormFlashWait : public QDialog {
 public:
  explicit TFormFlashWait(QWidget* owner = nullptr);

  // The family of the controller (the texts of the result) and the work.
  bool Newer = true;
  bool Clearing = false;
  QTimer* TimerClock;  // 1,000 ms
  QProgressBar* Animate;
  QLabel* LabelWork;

  // Caption 4351 "清除中 请稍候 ..." or 4352 "烧录中 请稍候 ...".
  void Start(bool clearing, bool newer);
  // One poll: the timer stops before the read and restarts only while the
  // controller is still working.
  void TimerClockTimer();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  bool finished_ = false;
};
