#pragma once
// TFormProgress: the progress of a register-file transfer, shown modally by
// its command. Each tick of its clock it follows the link: a job that ended
// otherwise than done closes it with result 2, a progress of 100 (or Done)
// with result 1; a job the controller stopped by a refusal is told in the
// label. Cancel asks the job to stop; the next tick closes the form.
#include <QDialog>
#include <QString>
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
  // Why the job stands (a request the controller refused), empty while it
  // runs; may be empty. Shown in the label until Cancel.
  std::function<QString()> Refused;

  void TimerTimer();
  void BitBtnCancelClick();

  // Modal results.
  static constexpr int kDone = 1, kStopped = 2;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
};

extern TFormProgress* FormProgress;
