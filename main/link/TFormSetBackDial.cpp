/*
 * Polls the state of the running link job and shows it as three rows of marks. Showing the window
 * clears the marks and starts the timer, and hiding it stops the timer. Each tick takes a fresh
 * snapshot through Progress, then closes the dialog or redraws the marks. The Cancel button only
 * changes the link result; the next tick sees that and rejects.
 */
#include "link/TFormSetBackDial.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "model/TTvPLC.h"
#include "widgets/NamedControls.h"

TFormSetBackDial* FormSetBackDial = nullptr;

namespace {

constexpr int kTickMs = 100;
constexpr uint8_t kFirstJob = 14, kConfirmedJob = 17, kCommandSentJob = 16;
constexpr int kConfirmedStep = 4;
constexpr int32_t kCancelledByUser = 3;
constexpr int kResendsThatWillDo = 2;

QLabel* NewMark(QWidget* owner, const char* name, const char* text) {
  QLabel* mark = named_controls::NewLabel(owner, name, text);
  mark->setFixedWidth(20);
  return mark;
}

}  // namespace

TFormSetBackDial::TFormSetBackDial(QWidget* owner) : QDialog(owner) {
  using named_controls::NewLabel;
  setObjectName("FormSetBackDial");
  setWindowTitle(QString::fromUtf8("资料传送"));
  LabelReadTel = NewLabel(this, "LabelReadTel", "读取拨回电话号码");
  LabelWriteTel = NewLabel(this, "LabelWriteTel", "写入拨回电话号码");
  LabelBackDial = NewLabel(this, "LabelBackDial", "设定拨回模式");
  Image1 = NewMark(this, "Image1", "✔");
  Image2 = NewMark(this, "Image2", "✔");
  Image3 = NewMark(this, "Image3", "✔");
  Image11 = NewMark(this, "Image11", "▶");
  Image12 = NewMark(this, "Image12", "▶");
  Image13 = NewMark(this, "Image13", "▶");
  BitBtnCancel = named_controls::NewButton(this, "BitBtnCancel", "取消");
  TimerCheck = new QTimer(this);
  TimerCheck->setInterval(kTickMs);
  // Both functions read PLC when they are called, not now, and can be replaced to run the window
  // on another source of progress.
  Progress = [] { return BackDialProgress{PLC->Job, PLC->LinkResult, PLC->RepeatCount}; };
  CancelJob = [] { PLC->LinkResult = kCancelledByUser; };

  auto* steps = new QGridLayout;
  const QLabel* const rows[3][3] = {
      {Image11, Image1, LabelReadTel}, {Image12, Image2, LabelWriteTel}, {Image13, Image3, LabelBackDial}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) steps->addWidget(const_cast<QLabel*>(rows[r][c]), r, c);
  auto* all = new QVBoxLayout(this);
  all->addLayout(steps);
  all->addWidget(BitBtnCancel, 0, Qt::AlignHCenter);
  setMinimumWidth(260);

  connect(TimerCheck, &QTimer::timeout, this, [this] { TimerCheckTimer(); });
  connect(BitBtnCancel, &QPushButton::clicked, this, [this] { BitBtnCancelClick(); });
}

int TFormSetBackDial::StepOf(uint8_t job) {
  return job >= kFirstJob && job <= kConfirmedJob ? job - kFirstJob + 1 : 0;
}

void TFormSetBackDial::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
  TimerCheck->start();
}

void TFormSetBackDial::hideEvent(QHideEvent* event) {
  TimerCheck->stop();
  QDialog::hideEvent(event);
}

// The window can be shown again, so marks left from the previous run are cleared before the first
// tick.
void TFormSetBackDial::FormActivate() {
  for (QLabel* mark : {Image1, Image2, Image3, Image11, Image12, Image13}) mark->hide();
}

void TFormSetBackDial::TimerCheckTimer() {
  const BackDialProgress p = Progress();
  // Tested before the job byte, so a failure wins even over a confirmed step. The result must be 0
  // when the window is shown, or the first tick closes it.
  if (p.linkResult != 0) {
    reject();
    return;
  }
  const int step = StepOf(p.job);
  QLabel* const inProgress[] = {Image11, Image12, Image13};
  QLabel* const done[] = {Image1, Image2, Image3};
  // Job 15 is step 2: the first row has its done mark (2 >= 2), the second its arrow, the third
  // nothing. Step 4 has no arrow and three done marks.
  for (int i = 0; i < 3; ++i) {
    inProgress[i]->setVisible(step == i + 1);
    done[i]->setVisible(step >= i + 2);
  }
  // Job 16 with one resend keeps waiting; the second resend ends the wait.
  if (step == kConfirmedStep || (p.job == kCommandSentJob && p.resends >= kResendsThatWillDo)) accept();
}

void TFormSetBackDial::BitBtnCancelClick() { CancelJob(); }
