/*
 * Keeps a modal window in step with a link job by polling the shared PLC object. Showing the
 * window zeroes the bar and starts the timer, hiding it stops the timer, so no tick runs while it
 * is closed. A tick copies PLC->StepCount to the bar and then decides whether to close.
 */
#include "link/TFormProgress.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "model/TTvPLC.h"

TFormProgress* FormProgress = nullptr;

namespace {

constexpr int kCheckMs = 100;
constexpr int32_t kCancelledByUser = 3;

}  // namespace

TFormProgress::TFormProgress(QWidget* owner) : QDialog(owner) {
  setObjectName("FormProgress");
  LabelArea = new QLabel(this);
  LabelArea->setObjectName("LabelArea");
  LabelArea->hide();
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setRange(0, 100);
  BitBtnCancel = new QPushButton(QString::fromUtf8("取消"), this);
  BitBtnCancel->setObjectName("BitBtnCancel");
  TimerCheck = new QTimer(this);
  TimerCheck->setObjectName("TimerCheck");
  TimerCheck->setInterval(kCheckMs);
  auto* all = new QVBoxLayout(this);
  all->setSizeConstraint(QLayout::SetFixedSize);
  all->addWidget(LabelArea);
  all->addWidget(ProgressBar1);
  all->addWidget(BitBtnCancel, 0, Qt::AlignHCenter);
  ProgressBar1->setMinimumWidth(300);
  connect(BitBtnCancel, &QPushButton::clicked, this, [this] { BitBtnCancelClick(); });
  connect(TimerCheck, &QTimer::timeout, this, [this] { TimerCheckTimer(); });
}

void TFormProgress::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ProgressBar1->setValue(0);
  TimerCheck->start();
}

void TFormProgress::hideEvent(QHideEvent* event) {
  TimerCheck->stop();
  QDialog::hideEvent(event);
}

void TFormProgress::TimerCheckTimer() {
  ProgressBar1->setValue(PLC->StepCount);
  // Failure is tested before completion, so a job that has set LinkResult closes as rejected even
  // if Done would return true. An unset Done is skipped, because calling an empty std::function
  // throws.
  if (PLC->LinkResult != 0)
    reject();
  else if (Done && Done())
    accept();
}

void TFormProgress::BitBtnCancelClick() {
  // Stored before reject(), so the reason is already in the shared LinkResult when the modal call
  // returns.
  PLC->LinkResult = kCancelledByUser;
  reject();
}
