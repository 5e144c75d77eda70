/*
 * Follows a running link job by polling the shared PLC object while the dialog is visible.
 * showEvent starts the timer and hideEvent stops it; each TimerTimer call reads LinkResult and
 * StepCount and closes the dialog when the job has ended. Cancel only writes LinkResult, so
 * closing goes through the next tick as well.
 */
#include "frame/TFormProgress.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "model/TTvPLC.h"

TFormProgress* FormProgress = nullptr;

namespace {

constexpr int kTickMs = 100;
constexpr int32_t kCancelled = -1;  // the job stops at its next step

}  // namespace

TFormProgress::TFormProgress(QWidget* owner) : QDialog(owner) {
  setObjectName("FormProgress");
  Animate = new QProgressBar(this);
  Animate->setObjectName("Animate");
  Animate->setTextVisible(false);
  Animate->setRange(0, 1);
  Label = new QLabel(this);
  Label->setObjectName("Label");
  Label->hide();
  ProgressBar = new QProgressBar(this);
  ProgressBar->setObjectName("ProgressBar");
  ProgressBar->setRange(0, 100);
  BitBtnCancel = new QPushButton(QString::fromUtf8("取消"), this);
  BitBtnCancel->setObjectName("BitBtnCancel");
  connect(BitBtnCancel, &QPushButton::clicked, this, [this] { BitBtnCancelClick(); });
  Timer = new QTimer(this);
  Timer->setObjectName("Timer");
  Timer->setInterval(kTickMs);
  connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtnCancel);
  auto* all = new QVBoxLayout(this);
  all->addWidget(Animate);
  all->addWidget(Label);
  all->addWidget(ProgressBar);
  all->addLayout(buttons);
  resize(388, 125);
}

void TFormProgress::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // An empty range from 0 to 0 turns a QProgressBar into a moving busy indicator; hideEvent
  // restores 0 to 1 to stop it.
  Animate->setRange(0, 0);
  Timer->start();
}

void TFormProgress::hideEvent(QHideEvent* event) {
  Timer->stop();
  Animate->setRange(0, 1);
  QDialog::hideEvent(event);
}

void TFormProgress::TimerTimer() {
  // Tested before the progress, so a job cancelled at step 100 still ends with kStopped.
  if (PLC->LinkResult != 0) {
    done(kStopped);
    return;
  }
  // QProgressBar ignores values outside its range, so 130 has to be cut to 100 to fill the bar.
  ProgressBar->setValue(std::min<int>(PLC->StepCount, 100));
  // Done is tested for being set first, because calling an empty std::function throws.
  if (PLC->StepCount >= 100 || (Done && Done())) {
    done(kDone);
    return;
  }
  const QString why = Refused ? Refused() : QString();
  if (!why.isEmpty() && Label->text() != why) Label->setText(why);
}

void TFormProgress::BitBtnCancelClick() { PLC->LinkResult = kCancelled; }
