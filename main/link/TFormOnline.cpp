/*
 * Shows how far a transfer has come without carrying it out. A timer polls the shared PLC object:
 * Job selects the stage to mark, StepCount drives the gauge, and LinkResult tells whether the link
 * has ended. A nonzero LinkResult closes the form as rejected; the last job closes it as accepted.
 * 取消 acts through the same object, by setting LinkResult. The gauge belongs to the main window and
 * may be absent, so it is fetched anew at each use.
 */
#include "link/TFormOnline.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "link/LinkFormsHost.h"
#include "model/TTvPLC.h"
#include "widgets/NamedControls.h"

TFormOnline* FormOnline = nullptr;

namespace {

constexpr int kCheckPeriod = 100;  // ms
constexpr int kFinishPause = 10;   // ms between the full gauge and closing
constexpr int kLinkAbandoned = 3;
constexpr int kFinishJob = 10;

// clang-format off
struct StageRow { int job; const char* name; const char* caption; };
// A row's position is its stage, and the constructor hands out the label members by position too.
// Moving or inserting a row means changing those assignments as well.
constexpr StageRow kStageRows[TFormOnline::kStages] = {
  {3,  "LabelPLCStatus",     "PLC系统资料"},
  {5,  "LabelConfigruation", "系统架构"},
  {6,  "LabelROR",           "只读缓存器"},
  {7,  "LabelLadder",        "程序区段"},
  {8,  "LabelComment",       "批注"},
  {9,  "LabelVector",        "向量地址"},
  {10, "LabelFinish",        "完成"},
};
// clang-format on

constexpr int kMarkSize = 16;

// A green tick for a finished stage.
QPixmap DoneMark() {
  QPixmap pm(kMarkSize, kMarkSize);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0, 128, 0), 2.5));
  p.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(7, 12), QPointF(13, 3)}));
  return pm;
}

// A blue arrow at the stage in progress.
QPixmap CurrentMark() {
  QPixmap pm(kMarkSize, kMarkSize);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 200));
  p.drawPolygon(QPolygonF({QPointF(3, 2), QPointF(13, 8), QPointF(3, 14)}));
  return pm;
}

// Null without a host as well as when the host has no gauge; callers test the result.
QProgressBar* MainGauge() { return LinkForms() ? LinkForms()->Gauge() : nullptr; }

void ShowGauge(int value) {
  if (QProgressBar* g = MainGauge()) {
    g->setValue(value);
    g->show();
  }
}

void HideGauge() {
  if (QProgressBar* g = MainGauge()) g->hide();
}

}  // namespace

TFormOnline::TFormOnline(QWidget* owner) : QDialog(owner) {
  setObjectName("FormOnline");
  setWindowTitle(QString::fromUtf8("资料传送"));
  auto* rows = new QGridLayout;
  rows->setColumnMinimumWidth(0, kMarkSize + 4);
  const QPixmap done = DoneMark(), current = CurrentMark();
  std::array<QLabel*, kStages> labels{};
  for (int i = 0; i < kStages; ++i) {
    labels[i] = named_controls::NewLabel(this, kStageRows[i].name, kStageRows[i].caption);
    DoneMarks[i] = new QLabel(this);
    DoneMarks[i]->setObjectName(QString("Image%1").arg(i + 1));
    DoneMarks[i]->setPixmap(done);
    CurrentMarks[i] = new QLabel(this);
    CurrentMarks[i]->setObjectName(QString("Image%1").arg(i + 11));
    CurrentMarks[i]->setPixmap(current);
    // Both marks share the place left of the label.
    rows->addWidget(DoneMarks[i], i, 0);
    rows->addWidget(CurrentMarks[i], i, 0);
    rows->addWidget(labels[i], i, 1);
    DoneMarks[i]->hide();
    CurrentMarks[i]->hide();
  }
  LabelPLCStatus = labels[0];
  LabelConfigruation = labels[1];
  LabelROR = labels[2];
  LabelLadder = labels[3];
  LabelComment = labels[4];
  LabelVector = labels[5];
  LabelFinish = labels[6];
  BitBtnCancel = named_controls::NewButton(this, "BitBtnCancel", "取消");
  TimerCheck = new QTimer(this);
  TimerCheck->setObjectName("TimerCheck");
  TimerCheck->setInterval(kCheckPeriod);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtnCancel);
  buttons->addStretch();
  auto* all = new QVBoxLayout(this);
  all->setSizeConstraint(QLayout::SetFixedSize);
  all->setContentsMargins(24, 16, 24, 12);
  all->addLayout(rows);
  all->addSpacing(8);
  all->addLayout(buttons);

  connect(TimerCheck, &QTimer::timeout, this, [this] { TimerCheckTimer(); });
  connect(BitBtnCancel, &QPushButton::clicked, this, [this] { BitBtnCancelClick(); });
}

// Stages count from 1, so 0 is free to mean a job without a row, such as 4.
int TFormOnline::StageOfJob(int job) {
  for (int i = 0; i < kStages; ++i)
    if (kStageRows[i].job == job) return i + 1;
  return 0;
}

void TFormOnline::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
  FormActivate();
}

void TFormOnline::hideEvent(QHideEvent* event) {
  FormHide();
  QDialog::hideEvent(event);
}

void TFormOnline::FormShow() {
  // The same form is used again for later transfers. A finishing_ left over from the last one
  // would make every poll return at once, and an old cancelled_ would abort the new transfer.
  finishing_ = false;
  cancelled_ = false;
  TimerCheck->start();
  ShowGauge(0);
}

void TFormOnline::FormActivate() {
  for (QLabel* mark : DoneMarks) mark->hide();
  ShowGauge(0);
}

// Reached however the form closes, so no poll goes on behind a hidden window.
void TFormOnline::FormHide() {
  TimerCheck->stop();
  HideGauge();
}

void TFormOnline::TimerCheckTimer() {
  // A poll that falls into the closing pause must not schedule a second close or turn the accepted
  // end into a rejection.
  if (finishing_) return;
  // 取消 stands even where the link cleared the outcome since: the job sees it too.
  if (cancelled_ && PLC->LinkResult == 0) PLC->LinkResult = kLinkAbandoned;
  // Tested before Job, so a link that has ended wins over a last job seen in the same poll.
  if (PLC->LinkResult != 0) {
    done(QDialog::Rejected);
    return;
  }
  const int stage = StageOfJob(PLC->Job);
  // Job 7 is stage 4: rows 1 to 3 get the tick, row 4 the arrow, and later rows nothing. Stage 0
  // clears all marks.
  for (int k = 1; k <= kStages; ++k) {
    CurrentMarks[k - 1]->setVisible(k == stage);
    DoneMarks[k - 1]->setVisible(stage > k);
  }
  if (PLC->Job == kFinishJob) {
    ShowGauge(100);
    // The full gauge stays a moment; then the form closes.
    finishing_ = true;
    // Passing this as the context drops the call if the form is destroyed during the pause.
    QTimer::singleShot(kFinishPause, this, [this] {
      HideGauge();
      done(QDialog::Accepted);
    });
    return;
  }
  // The count goes in unscaled; QProgressBar ignores a value outside its range.
  if (QProgressBar* g = MainGauge()) g->setValue(PLC->StepCount);
}

void TFormOnline::BitBtnCancelClick() {
  // The transfer reported its end: the link goes on, and a 取消 now stops nothing.
  if (finishing_) return;
  // The form doesn't close here. The next poll, about 100 ms away at most, finds the nonzero
  // outcome and rejects.
  PLC->LinkResult = kLinkAbandoned;
  cancelled_ = true;
}

TFormOnline* OnlineForm() {
  if (!FormOnline) {
    FormOnline = new TFormOnline(LinkFormsOwner());
    // An owner that deletes the form also resets the global this way, so the next call makes a new
    // form instead of returning a dangling pointer.
    QObject::connect(FormOnline, &QObject::destroyed, [] { FormOnline = nullptr; });
  }
  return FormOnline;
}
