#include "link/TFormFlashWait.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include "link/core/FlashHeader.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBox.h"

using namespace flash_header;

namespace {
constexpr int kClearingCaption = 4351, kBurningCaption = 4352;
constexpr int kPollMs = 1000;
}  // namespace

TFormFlashWait::TFormFlashWait(QWidget* owner) : QDialog(owner) {
  setObjectName("FormFlashWait");
  TimerClock = new QTimer(this);
  TimerClock->setObjectName("TimerClock");
  TimerClock->setInterval(kPollMs);
  TimerClock->setSingleShot(true);
  connect(TimerClock, &QTimer::timeout, this, [this] { TimerClockTimer(); });
  // Our own animation: a bar that keeps moving while the controller works.
  Animate = new QProgressBar(this);
  Animate->setObjectName("Animate");
  Animate->setTextVisible(false);
  LabelWork = new QLabel(this);
  auto* all = new QVBoxLayout(this);
  all->addWidget(LabelWork);
  all->addWidget(Animate);
  resize(320, 90);
}

void TFormFlashWait::Start(bool clearing, bool newer) {
  Clearing = clearing;
  Newer = newer;
  const QString caption = FromGbk(LoadStr(clearing ? kClearingCaption : kBurningCaption));
  setWindowTitle(caption);
  LabelWork->setText(caption);
}

void TFormFlashWait::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  finished_ = false;
  Animate->setRange(0, 0);
  TimerClock->start();
}

void TFormFlashWait::hideEvent(QHideEvent* event) {
  TimerClock->stop();
  Animate->setRange(0, 1);
  QDialog::hideEvent(event);
}

void TFormFlashWait::TimerClockTimer() {
  if (finished_) return;
  TimerClock->stop();
  uint16_t word = 0;
  // A poll refused, given up or never sent leaves no status to wait for
  // (an unread word would read as "working" for ever): told once, the box
  // closes without a result.
  if (!PLC->TellUnansweredRead([&] { return PLC->ReadRegisters(kCommandRegister, &word, true, false, 1); })) {
    finished_ = true;
    Animate->setRange(0, 1);
    reject();
    return;
  }
  const Status status = StatusOf(word);
  if (status == Status::Working) {
    if (isVisible()) TimerClock->start();
    return;
  }
  finished_ = true;
  Animate->setRange(0, 1);
  const bool done = status == Status::ClearDone || status == Status::BurnDone;
  // The memory pack now holds what was downloaded; the Flash-save mark of
  // the controllers that keep one is another matter and stays.
  if (status == Status::BurnDone) PLC->PackBurnPending = false;
  if (done)
    InformationBox(MessageOf(status, Newer), CaptionOf(status, Newer));
  else
    MsgBox(MessageOf(status, Newer), CaptionOf(status, Newer), MB_OK | MB_ICONSTOP);
  accept();
}
