#pragma once
// TFormOnline: the stages of a whole-program download while the transfer
// job runs, with its cancel button. Shown modally after the job has started;
// closes with OK when the job reaches its end, with Cancel when it failed or
// was abandoned. The main form's gauge follows the job's step counter.
#include <QDialog>
#include <array>

class QLabel;
class QPushButton;
class QTimer;

class TFormOnline : public QDialog {
 public:
  static constexpr int kStages = 7;

  explicit TFormOnline(QWidget* owner = nullptr);

  QLabel *LabelPLCStatus, *LabelConfigruation, *LabelROR, *LabelLadder, *LabelComment, *LabelVector,
      *LabelFinish;
  // Done marks Image1..Image7 and current-stage marks Image11..Image17, row by row.
  std::array<QLabel*, kStages> DoneMarks{};
  std::array<QLabel*, kStages> CurrentMarks{};
  QPushButton* BitBtnCancel;
  QTimer* TimerCheck;

  // The stage (1-7) of a job value; 0 for any other.
  static int StageOfJob(int job);

  void FormShow();
  void FormActivate();
  void FormHide();
  // Every 100 ms: a failed or abandoned job closes with Cancel; the marks
  // follow the job; its end closes with OK after a 10 ms pause.
  void TimerCheckTimer();
  void BitBtnCancelClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  bool finishing_ = false;
  bool cancelled_ = false;
};

extern TFormOnline* FormOnline;

// The download's progress form, made at its first use with the main form as owner.
TFormOnline* OnlineForm();
