/*
 * Waits for a modem call by polling. Showing the dialog starts the timer and the busy bar, and
 * hiding stops both, so polling lasts as long as the window is visible. Each tick asks the
 * ModemState callback, which the owner has to supply, and turns a final state into the dialog's
 * result.
 */
#include "link/TFormDial.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "link/core/AtDialogue.h"
#include "widgets/NamedControls.h"

TFormDial* FormDial = nullptr;

namespace {

constexpr int kTickMs = 100;

}  // namespace

TFormDial::TFormDial(QWidget* owner) : QDialog(owner) {
  using named_controls::NewButton;
  using named_controls::NewLabel;
  setObjectName("FormDial");
  setWindowTitle(QString::fromUtf8("拨号"));
  Label1 = NewLabel(this, "Label1", "");
  Label2 = NewLabel(this, "Label2", "");
  AnimateDial = new QProgressBar(this);
  AnimateDial->setObjectName("AnimateDial");
  AnimateDial->setTextVisible(false);
  AnimateDial->setRange(0, 1);  // still; a busy bar while shown
  BitBtnCancel = NewButton(this, "BitBtnCancel", "取消");
  TimerClock = new QTimer(this);
  TimerClock->setInterval(kTickMs);

  auto* all = new QVBoxLayout(this);
  all->addWidget(AnimateDial);
  all->addWidget(Label1);
  all->addWidget(Label2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtnCancel);
  buttons->addStretch();
  all->addLayout(buttons);
  setMinimumWidth(300);

  connect(TimerClock, &QTimer::timeout, this, [this] { TimerClockTimer(); });
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormDial::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A range of 0 to 0 makes a Qt progress bar show its busy animation.
  AnimateDial->setRange(0, 0);
  TimerClock->start();
}

void TFormDial::hideEvent(QHideEvent* event) {
  // Every way of closing passes through here, so no tick can arrive for a hidden dialog.
  TimerClock->stop();
  AnimateDial->setRange(0, 1);
  QDialog::hideEvent(event);
}

void TFormDial::TimerClockTimer() {
  // Without a callback the dialog stays open until the user cancels.
  if (!ModemState) return;
  // The leading :: is needed because the member ModemState hides the enum of the same name. States
  // other than the two tested leave the dialog waiting.
  const auto state = static_cast<::ModemState>(ModemState());
  if (state == ::ModemState::Connected)
    accept();
  else if (state == ::ModemState::Disconnected)
    reject();
}
