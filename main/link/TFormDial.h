#pragma once
// TFormDial: shown while a modem call is being made or awaited. Every 100 ms
// it looks at the modem state: connected closes it with OK, an ended call
// with Cancel (the user would otherwise watch the animation until cancelling);
// Cancel closes it with Cancel.
#include <QDialog>
#include <cstdint>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class TFormDial : public QDialog {
 public:
  explicit TFormDial(QWidget* owner = nullptr);

  QLabel* Label1;             // the modem line
  QLabel* Label2;             // "拨号至 %s" or "等待电话拨入!"
  QProgressBar* AnimateDial;  // the line animation
  QPushButton* BitBtnCancel;
  QTimer* TimerClock;
  // The main window's modem state (ModemState values).
  std::function<uint16_t()> ModemState;

  void TimerClockTimer();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
};

extern TFormDial* FormDial;
