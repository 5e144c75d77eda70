#pragma once
// TFormSetBackDial: follows the controller's dial-back set-up (read the
// number, write it, switch to dial-back) by the job byte of the link, every
// 100 ms. OK once the controller confirmed (job 17), or once the dial-back
// command has been resent twice (job 16: the controller may already be
// hanging up); Cancel when the job failed or the user cancelled.
#include <QDialog>
#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;
class QTimer;

// What the window reads of the link on each tick.
struct BackDialProgress {
  uint8_t job = 0;         // the link's job byte
  int32_t linkResult = 0;  // not 0: failed or cancelled
  int32_t resends = 0;     // times in a row the same request went out
};

class TFormSetBackDial : public QDialog {
 public:
  explicit TFormSetBackDial(QWidget* owner = nullptr);

  QLabel* LabelReadTel;
  QLabel* LabelWriteTel;
  QLabel* LabelBackDial;
  QLabel* Image1;  // done marks of the three steps
  QLabel* Image2;
  QLabel* Image3;
  QLabel* Image11;  // in-progress marks
  QLabel* Image12;
  QLabel* Image13;
  QPushButton* BitBtnCancel;
  QTimer* TimerCheck;
  // The link as the window sees it, and what Cancel does to it (the
  // program's: the central PLC object, LinkResult 3).
  std::function<BackDialProgress()> Progress;
  std::function<void()> CancelJob;

  // The step a job byte shows: 14-17 give 1-4, anything else 0.
  static int StepOf(uint8_t job);

  void FormActivate();
  void TimerCheckTimer();
  void BitBtnCancelClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
};

extern TFormSetBackDial* FormSetBackDial;
