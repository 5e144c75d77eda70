/*
 * Shows the progress of a running transfer by polling the shared PLC object. Showing the window
 * resets its marks, hints and refusal fields and starts TimerCheck; each tick then turns PLC->Job
 * into marks, hints and gauge, or closes the window when the job ends or PLC->LinkResult is set.
 * The cancel button only sets LinkResult and leaves the closing to the next tick. Hiding stops the
 * timer and takes the gauge down.
 */
#include "link/TFormPLCSysBack.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <chrono>
#include <thread>

#include "link/core/SysBackSteps.h"
#include "model/LinkRefusal.h"
#include "model/SysBackupAreas.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "widgets/NamedControls.h"

TFormPLCSysBack* FormPLCSysBack = nullptr;

using named_controls::NewLabel;

namespace {

constexpr int kCheckInterval = 100;
constexpr uint8_t kFinishedStep = 10;
constexpr int32_t kCancelledByUser = 3;

QLabel* NewMark(QWidget* owner, const QString& name, QStyle::StandardPixmap picture) {
  auto* mark = new QLabel(owner);
  mark->setObjectName(name);
  mark->setPixmap(owner->style()->standardIcon(picture).pixmap(16, 16));
  mark->setFixedSize(18, 18);
  mark->hide();
  return mark;
}

}  // namespace

TFormPLCSysBack::TFormPLCSysBack(QWidget* owner) : QDialog(owner) {
  setObjectName("FormPLCSysBack");
  setWindowTitle(QString::fromUtf8("数据传输"));
  LabelbBackPLCSys = NewLabel(this, "LabelbBackPLCSys", "PLC系统资料");
  LabelBackLad = NewLabel(this, "LabelBackLad", "程序");
  LabelBackDiscr = NewLabel(this, "LabelBackDiscr", "一般接点");
  LabelBackSDiscr = NewLabel(this, "LabelBackSDiscr", "特殊接点");
  LabelBackReg = NewLabel(this, "LabelBackReg", "一般缓存器");
  LabelBackSReg = NewLabel(this, "LabelBackSReg", "特殊缓存器");
  LabelBackTCReg = NewLabel(this, "LabelBackTCReg", "T/C缓存器");
  LabelBackFReg = NewLabel(this, "LabelBackFReg", "档案缓存器");
  LabelBackLHint = NewLabel(this, "LabelBackLHint", "");
  LabelBackDHint = NewLabel(this, "LabelBackDHint", "");
  LabelBackSDHint = NewLabel(this, "LabelBackSDHint", "");
  LabelBackRHint = NewLabel(this, "LabelBackRHint", "");
  LabelBackSRHint = NewLabel(this, "LabelBackSRHint", "");
  LabelBackTCRHint = NewLabel(this, "LabelBackTCRHint", "");
  LabelBackFRHint = NewLabel(this, "LabelBackFRHint", "");
  BitBtnCancel = named_controls::NewButton(this, "BitBtnCancel", "取消");
  TimerCheck = new QTimer(this);
  TimerCheck->setObjectName("TimerCheck");
  TimerCheck->setInterval(kCheckInterval);

  auto* grid = new QGridLayout(this);
  // Areas count from 1 and rows from 0: area 3 gets the marks Image3 and Image13, sits in row 2
  // and takes the hint of SysBackArea(1).
  for (int area = 1; area <= sys_back_steps::kAreas; ++area) {
    DoneMarks[area - 1] = NewMark(this, QString("Image%1").arg(area), QStyle::SP_DialogApplyButton);
    StepMarks[area - 1] = NewMark(this, QString("Image%1").arg(10 + area), QStyle::SP_ArrowRight);
    grid->addWidget(StepMarks[area - 1], area - 1, 0);
    grid->addWidget(DoneMarks[area - 1], area - 1, 1);
    grid->addWidget(StepAreaLabel(area), area - 1, 2);
    // Area 1, the system data, has no SysBackArea value and so no hint label; area 2 is
    // SysBackArea(0).
    if (area >= 2) {
      QLabel* hint = HintLabel(SysBackArea(area - 2));
      hint->setMinimumWidth(110);
      grid->addWidget(hint, area - 1, 3);
    }
  }
  grid->addWidget(BitBtnCancel, sys_back_steps::kAreas, 0, 1, 4, Qt::AlignHCenter);
  connect(BitBtnCancel, &QPushButton::clicked, this, [this] { BitBtnCancelClick(); });
  connect(TimerCheck, &QTimer::timeout, this, [this] { TimerCheckTimer(); });
}

// Adds back the offset of 2 that the constructor subtracts, so SysBackArea(0) gives the label of
// step area 2.
QLabel* TFormPLCSysBack::AreaLabel(SysBackArea area) const { return StepAreaLabel(int(area) + 2); }

QLabel* TFormPLCSysBack::HintLabel(SysBackArea area) const {
  // The order must follow the values of SysBackArea, which index this array without a range check.
  QLabel* const hints[] = {LabelBackLHint,  LabelBackDHint,   LabelBackSDHint, LabelBackRHint,
                           LabelBackSRHint, LabelBackTCRHint, LabelBackFRHint};
  return hints[size_t(area)];
}

QLabel* TFormPLCSysBack::StepAreaLabel(int area) const {
  // The order is that of the steps; area must be 1 to 8, as it is reduced by one and used as the
  // index unchecked.
  QLabel* const labels[] = {LabelbBackPLCSys, LabelBackLad,  LabelBackDiscr, LabelBackSDiscr,
                            LabelBackReg,     LabelBackSReg, LabelBackTCReg, LabelBackFReg};
  return labels[size_t(area - 1)];
}

void TFormPLCSysBack::showEvent(QShowEvent* event) {
  // Clears what an earlier transfer left, so UntoldRefusal cannot report an old refusal for this
  // one.
  refusalAtCancel_ = untoldRefusal_ = 0;
  for (int i = 0; i < sys_back_steps::kAreas; ++i) {
    DoneMarks[i]->hide();
    StepMarks[i]->hide();
  }
  for (int area = 0; area <= int(SysBackArea::FileRegisters); ++area) HintLabel(SysBackArea(area))->clear();
  PLC->Host().linkForms->SetGauge(true, 0);
  TimerCheck->start();
  QDialog::showEvent(event);
}

void TFormPLCSysBack::hideEvent(QHideEvent* event) {
  // Stopping here covers each way the window can close, since done() hides it too. untoldRefusal_
  // is kept, so it can still be asked for after closing.
  TimerCheck->stop();
  PLC->Host().linkForms->SetGauge(false, 0);
  QDialog::hideEvent(event);
}

void TFormPLCSysBack::BitBtnCancelClick() {
  // A refusal that came before the click was the controller's, not the
  // user's stop: it is told even when the window closes before showing it.
  // One that comes after answers a block the user had stopped.
  if (PLC->LinkResult == 0) refusalAtCancel_ = StandingRefusal();
  // The window stays open until the next tick sees this value and rejects. A second click before
  // then finds LinkResult set and leaves refusalAtCancel_ as the first click recorded it.
  PLC->LinkResult = kCancelledByUser;
}

int TFormPLCSysBack::StandingRefusal() const {
  const uint8_t digit = PLC->SysChainRefusal();
  if (digit == 0) return 0;
  // The lowest bit of the job value tells the direction: an odd step such as 5 is worded as a
  // write, an even one such as 4 as a read.
  const auto request = (PLC->Job & 1) != 0 ? link_refusal::Request::Write : link_refusal::Request::Read;
  return link_refusal::TextId(digit, request);
}

bool TFormPLCSysBack::HintShows(int textId) const {
  // Compares the text on display instead of keeping a flag, so a refusal whose hint has been
  // overwritten counts as not shown and is put back by the next tick.
  return HintLabel(sys_backup::AreaOfState(PLC->Job))->text() == FromGbk(LoadStr(textId));
}

void TFormPLCSysBack::TimerCheckTimer() {
  // Tested before the job value, so an ended link closes the window without touching the marks
  // again. A refusal noted at the cancel click is passed on only if its hint is not already on
  // display.
  if (PLC->LinkResult != 0) {
    untoldRefusal_ = refusalAtCancel_ != 0 && !HintShows(refusalAtCancel_) ? refusalAtCancel_ : 0;
    done(QDialog::Rejected);
    return;
  }
  // One copy of the job value serves the marks, the ladder hint and the end test, so they agree
  // within a tick.
  const uint8_t step = PLC->Job;
  const int index = sys_back_steps::StepIndex(step);
  if (const int hint = sys_back_steps::LadderHintId(step)) LabelBackLHint->setText(FromGbk(LoadStr(hint)));
  for (int area = 1; area <= sys_back_steps::kAreas; ++area) {
    // The enabled state of the label goes into the choice of mark, because a disabled label stands
    // for an area the transfer leaves out.
    const auto mark = sys_back_steps::MarkOf(area, index, StepAreaLabel(area)->isEnabled());
    StepMarks[area - 1]->setVisible(mark == sys_back_steps::Mark::Current);
    DoneMarks[area - 1]->setVisible(mark == sys_back_steps::Mark::Done);
  }
  ModelLinkForms& forms = *PLC->Host().linkForms;
  if (step == kFinishedStep) {
    // The full gauge is held for 50 ms, blocking the window's thread for that time, before it is
    // taken down and the dialog accepts.
    forms.SetGauge(true, 100);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    forms.SetGauge(false, 100);
    done(QDialog::Accepted);
    return;
  }
  forms.SetGauge(true, PLC->StepCount);
  forms.UpdateStatusImages();
  // A block the controller refused holds the transfer until 取消: the refusal
  // is told in its area's hint, in the words its box would use.
  if (const int refusal = StandingRefusal(); refusal != 0 && !HintShows(refusal))
    HintLabel(sys_backup::AreaOfState(step))->setText(FromGbk(LoadStr(refusal)));
}
