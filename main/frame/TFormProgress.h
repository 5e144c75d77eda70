#pragma once
// TFormProgress: the progress of a register-file transfer, shown modally by
// its command. Each tick of its clock it follows the link: a job that ended
// otherwise than done closes it with result 2, a progress of 100 (or Done)
// with result 1. Cancel asks the job to stop; the next tick closes the form.
#include <QDialog>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class TFormProgress : public QDialog {
 public:
  explicit TFormProgress(QWidget* owner = nullptr);

  QProgressBar* Animate;  // our own busy animation
  QLabel* Label;          // hidden; the register-file job's area when shown
  QProgressBar* ProgressBar;
  QPushButton* BitBtnCancel;
  QTimer* Timer;  // 100 ms while shown
  // An end the job reaches short of 100 % (a write that stops early); may be empty.
  std::function<bool()> Done;

  void TimerTimer();
  void BitBtnCancelClick();

  // Modal results.
  static constexpr int kDone = 1, kStopped = 2;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
};

extern TFormProgress* FormProgress;
