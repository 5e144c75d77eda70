/*
 * Runs the dialog for one multi-axis step: SetItem decodes the bound step into the widgets, Choice
 * reads them back, and OK validates the result before encoding it into that step. The drive list
 * decides whether the address can be chosen and which waits are offered. The axis edits are
 * reached by index through Axis and share one check and one hint.
 */
#include "tables/TFormMotionItemM.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>

#include "platform/QtGbk.h"
#include "tvwin/BtnPanel.h"

TFormMotionItemM::TFormMotionItemM(uint16_t osVersion, QWidget* owner)
    : TFormMotionItem("FormMotionItemM", "多轴命令项目", osVersion, owner) {
  ComboBoxDrv = new QComboBox(this);
  ComboBoxDrv->setObjectName("ComboBoxDrv");
  ComboBoxDrv->addItems({"LIN", "LINE"});
  ComboBoxAdr = new QComboBox(this);
  ComboBoxAdr->setObjectName("ComboBoxAdr");
  ComboBoxAdr->addItems({"ADR", "ABS"});
  EditV0 = NewOperandEdit("EditV0");
  EditV1 = NewOperandEdit("EditV1");
  EditV2 = NewOperandEdit("EditV2");
  EditV3 = NewOperandEdit("EditV3");
  ComboBoxUt = new QComboBox(this);
  ComboBoxUt->setObjectName("ComboBoxUt");
  ComboBoxUt->addItems({"Ut", "Ps"});
  auto* drive = new QHBoxLayout;
  drive->addWidget(ComboBoxDrv);
  drive->addWidget(ComboBoxAdr);
  for (int i = 0; i < kMotionAxes; ++i) {
    QLineEdit* axis = Axis(i);
    axis->setMaximumWidth(90);
    drive->addWidget(axis);
    connect(axis, &QLineEdit::textChanged, this, [this, axis] { EditVChange(axis); });
  }
  drive->addWidget(ComboBoxUt);
  Grid->addLayout(drive, 1, 1);
  // Row 0 is selected in a freshly filled drive list, so its waits are loaded to match.
  SetComboBoxTimeItem(MultiAxisWaitItems(0));

  connect(ComboBoxDrv, &QComboBox::activated, this, [this] { ComboBoxDrvChange(); });
  TvBtnPanel->OnOkClick = [this](QObject*) { TvBtnPanelOkClick(); };
}

// The index is not checked; it must be 0 to 3.
QLineEdit* TFormMotionItemM::Axis(int i) const {
  QLineEdit* const axes[] = {EditV0, EditV1, EditV2, EditV3};
  return axes[i];
}

void TFormMotionItemM::SetItem(MultiAxisCommandInf* step) {
  step_ = step;
  if (!step_) return;
  const MultiAxisChoice c = DecodeMultiAxisStep(*step_);
  EditSPD->setText(FromGbk(c.speed));
  ComboBoxDrv->setCurrentIndex(c.drive);
  ComboBoxAdr->setCurrentIndex(c.abs ? 1 : 0);
  ComboBoxUt->setCurrentIndex(c.pulses ? 1 : 0);
  // Called by hand because setCurrentIndex does not emit activated. It follows the address, which
  // LINE forces back to ADR, and precedes the wait, whose list it replaces.
  ComboBoxDrvChange();
  for (int i = 0; i < kMotionAxes; ++i) Axis(i)->setText(FromGbk(c.axes[size_t(i)]));
  SelectWait(c.wait);
  EditWait->setText(FromGbk(c.waitText));
  ComboBoxTimeChange();
  SetJumpText(c.jump);
}

void TFormMotionItemM::ComboBoxDrvChange() {
  const int drive = ComboBoxDrv->currentIndex();
  ComboBoxAdr->setEnabled(drive != 1);
  // LINE works with ADR only. A step on LIN with ABS that is switched to LINE and back therefore
  // ends on ADR.
  if (drive == 1) ComboBoxAdr->setCurrentIndex(0);
  // A Mend wait is dropped whenever this runs, even if the user picks the same drive again, since
  // activated fires then too.
  if (CurrentWait() == WaitChoice::Mend) {
    ComboBoxTime->setCurrentIndex(0);
    ComboBoxTimeChange();
  }
  SetComboBoxTimeItem(MultiAxisWaitItems(drive));
  ComboBoxTimeChange();
}

void TFormMotionItemM::EditVChange(QLineEdit* axis) {
  Paint(axis, CheckMotionOperand(MotionField::Axis, Text(axis), os_));
  ReflashFrom();
}

void TFormMotionItemM::ReflashFrom() {
  TFormMotionItem::ReflashFrom();
  for (int i = 0; i < kMotionAxes; ++i) Axis(i)->setToolTip(FromGbk(MotionFieldHint(MotionField::Axis, os_)));
}

MultiAxisChoice TFormMotionItemM::Choice() const {
  MultiAxisChoice c;
  c.speed = Text(EditSPD);
  c.drive = ComboBoxDrv->currentIndex();
  c.abs = ComboBoxAdr->currentIndex() == 1;
  for (int i = 0; i < kMotionAxes; ++i) c.axes[size_t(i)] = Text(Axis(i));
  c.pulses = ComboBoxUt->currentIndex() == 1;
  c.wait = CurrentWait();
  c.waitText = Text(EditWait);
  c.jump = JumpText();
  return c;
}

void TFormMotionItemM::TvBtnPanelOkClick() {
  const MultiAxisChoice c = Choice();
  // Starts at 0 so that Axis(axis) below has a valid index even if the validator leaves it alone.
  int axis = 0;
  const int caption = ValidateMultiAxisChoice(c, os_, &axis);
  if (caption != 0) {
    // Whatever is not speed, drive or jump is treated as a wait error: the list is named when no
    // wait is chosen, otherwise its text field.
    QWidget* field = caption == kSpeedCaption     ? static_cast<QWidget*>(EditSPD)
                     : caption == kDriveCaption   ? static_cast<QWidget*>(Axis(axis))
                     : caption == kJumpCaption    ? static_cast<QWidget*>(ComboBoxGoto)
                     : c.wait == WaitChoice::None ? static_cast<QWidget*>(ComboBoxTime)
                                                  : static_cast<QWidget*>(EditWait);
    Refuse(caption, field);
    return;
  }
  if (step_) EncodeMultiAxisStep(c, *step_);
}
