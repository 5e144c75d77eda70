#pragma once
// TFormProgress: the progress of a block job of the link (the register
// file's), with the area label the job writes into and a Cancel button.
// Shown modally after the job started; closes with OK once Done says so,
// with Cancel when the link failed or the user cancelled (LinkResult 3).
#include <QDialog>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class TFormProgress : public QDialog {
 public:
  explicit TFormProgress(QWidget* owner = nullptr);

  QLabel* LabelArea;
  QProgressBar* ProgressBar1;
  QPushButton* BitBtnCancel;
  QTimer* TimerCheck;
  // Whether the job reached its end; set by the caller before showing.
  std::function<bool()> Done;

  // Every 100 ms: the bar follows the job; its end or failure closes the window.
  void TimerCheckTimer();
  void BitBtnCancelClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
};

extern TFormProgress* FormProgress;
