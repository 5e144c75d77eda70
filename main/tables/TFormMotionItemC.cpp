/*
 * Runs the dialog for one servo command. SetItem decodes the bound command into the widgets,
 * Choice gathers them back into a ServoChoice, and OK validates that choice before encoding it
 * into the same command. The drive list governs the rest: a change of drive refills the address
 * and wait lists and hides what the drive has no use for, so the drive is applied before the
 * fields that depend on it.
 */
#include "tables/TFormMotionItemC.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "platform/QtGbk.h"
#include "tvwin/BtnPanel.h"

namespace {

QComboBox* NewList(QWidget* parent, const char* name, const QStringList& items = {}) {
  auto* list = new QComboBox(parent);
  list->setObjectName(name);
  list->addItems(items);
  return list;
}

// Follows the item order of ComboBoxP; an index of -1, a cleared list, gives Sign::None.
Sign SignAt(int index) {
  return index == 0 ? Sign::Plus : index == 1 ? Sign::Minus : index == 2 ? Sign::Empty : Sign::None;
}

}  // namespace

TFormMotionItemC::TFormMotionItemC(uint16_t osVersion, QWidget* owner)
    : TFormMotionItem("FormMotionItemC", "伺服命令项目", osVersion, owner) {
  ComboBoxDrv = NewList(this, "ComboBoxDrv");
  ComboBoxAdr = NewList(this, "ComboBoxAdr");
  ComboBoxP = NewList(this, "ComboBoxP", {"+", "-", ""});
  EditV = NewOperandEdit("EditV");
  ComboBoxUt = NewList(this, "ComboBoxUt", {"Ut", "Ps"});
  auto* drive = new QHBoxLayout;
  for (QWidget* w : {static_cast<QWidget*>(ComboBoxDrv), static_cast<QWidget*>(ComboBoxAdr),
                     static_cast<QWidget*>(ComboBoxP)})
    drive->addWidget(w);
  drive->addWidget(EditV, 1);
  drive->addWidget(ComboBoxUt);
  Grid->addLayout(drive, 1, 1);
  SetComboBoxDrvItem();

  // activated fires for user choices only, so code that calls setCurrentIndex must run these
  // handlers itself. textChanged also fires on setText.
  connect(ComboBoxDrv, &QComboBox::activated, this, [this] { ComboBoxDrvChange(); });
  connect(ComboBoxAdr, &QComboBox::activated, this, [this] { ComboBoxAdrChange(); });
  connect(ComboBoxP, &QComboBox::activated, this, [this] { ComboBoxPChange(); });
  connect(EditV, &QLineEdit::textChanged, this, [this] { EditVChange(); });
  TvBtnPanel->OnOkClick = [this](QObject*) { TvBtnPanelOkClick(); };
}

void TFormMotionItemC::SetComboBoxDrvItem() {
  ComboBoxDrv->clear();
  for (const char* item : ServoDriveItems(os_)) ComboBoxDrv->addItem(item);
}

void TFormMotionItemC::SetComboBoxAdrItem() {
  ComboBoxAdr->clear();
  for (const char* item : ServoAdrItems(Drive())) ComboBoxAdr->addItem(item);
  // Adding to an empty combo box selects the first item; this undoes it, so a new drive starts
  // with no address chosen.
  ComboBoxAdr->setCurrentIndex(-1);
}

// Any index but 1 and 2, -1 included, counts as Drv.
ServoDrive TFormMotionItemC::Drive() const {
  const int i = ComboBoxDrv->currentIndex();
  return i == 1 ? ServoDrive::Drvc : i == 2 ? ServoDrive::Drvz : ServoDrive::Drv;
}

void TFormMotionItemC::SetItem(ServoCommandInf* command) {
  command_ = command;
  if (!command_) return;
  const ServoChoice c = DecodeServoCommand(*command_);
  EditSPD->setText(FromGbk(c.speed));
  ComboBoxDrv->setCurrentIndex(int(c.drive));
  // Must run before the address is set, because it rebuilds that list and clears its selection.
  ComboBoxDrvChange();
  ComboBoxAdr->setCurrentIndex(c.adr);
  if (c.drive != ServoDrive::Drvz) {
    ComboBoxP->setCurrentIndex(c.sign == Sign::Plus ? 0 : c.sign == Sign::Minus ? 1 : 2);
    ComboBoxP->setEnabled(c.adr != 1);
    EditV->setText(FromGbk(c.distance));
    ComboBoxUt->setCurrentIndex(c.pulses ? 1 : 0);
  }
  if (c.drive != ServoDrive::Drvc) {
    SelectWait(c.wait);
    EditWait->setText(FromGbk(c.waitText));
    ComboBoxTimeChange();
  }
  SetJumpText(c.jump);
  // setText emits nothing when the text stays the same, so the check is run once more for the sign
  // just set.
  EditVChange();
}

void TFormMotionItemC::ComboBoxDrvChange() {
  const ServoDrive drive = Drive();
  // Only Drv keeps a Mend wait; the other drives fall back to the first entry before their own
  // wait list is loaded.
  if (drive != ServoDrive::Drv && CurrentWait() == WaitChoice::Mend) {
    ComboBoxTime->setCurrentIndex(0);
    ComboBoxTimeChange();
  }
  const bool wait = drive != ServoDrive::Drvc;
  LabelWait->setVisible(wait);
  ComboBoxTime->setVisible(wait);
  EditWait->setVisible(wait && CurrentWait() != WaitChoice::Mend);
  const bool distance = drive != ServoDrive::Drvz;
  for (QWidget* w :
       {static_cast<QWidget*>(ComboBoxP), static_cast<QWidget*>(EditV), static_cast<QWidget*>(ComboBoxUt)})
    w->setVisible(distance);
  SetComboBoxAdrItem();
  SetComboBoxTimeItem(ServoWaitItems(drive));
  LabelGoto->setVisible(true);
  ComboBoxGoto->setVisible(true);
}

// Address row 1 of Drv and Drvc takes no sign: the list is disabled and cleared. Leaving that row
// picks + only if nothing is selected, so an earlier choice survives.
void TFormMotionItemC::ComboBoxAdrChange() {
  if (Drive() != ServoDrive::Drvz && ComboBoxAdr->currentIndex() == 1) {
    ComboBoxP->setEnabled(false);
    ComboBoxP->setCurrentIndex(-1);
  } else {
    ComboBoxP->setEnabled(true);
    if (ComboBoxP->currentIndex() < 0) ComboBoxP->setCurrentIndex(0);
  }
}

// The sign decides how EditV is checked, so its colour and hint are renewed although its text did
// not change.
void TFormMotionItemC::ComboBoxPChange() {
  ComboBoxAdrChange();
  EditVChange();
  ReflashFrom();
}

MotionField TFormMotionItemC::DistanceField() const {
  const Sign sign = SignAt(ComboBoxP->currentIndex());
  return sign == Sign::Plus || sign == Sign::Minus ? MotionField::Distance : MotionField::SignedDistance;
}

void TFormMotionItemC::EditVChange() { Paint(EditV, CheckMotionOperand(DistanceField(), Text(EditV), os_)); }

void TFormMotionItemC::ReflashFrom() {
  TFormMotionItem::ReflashFrom();
  EditV->setToolTip(FromGbk(MotionFieldHint(DistanceField(), os_)));
}

ServoChoice TFormMotionItemC::Choice() const {
  ServoChoice c;
  c.speed = Text(EditSPD);
  c.drive = Drive();
  c.adr = ComboBoxAdr->currentIndex();
  c.sign = SignAt(ComboBoxP->currentIndex());
  c.distance = Text(EditV);
  c.pulses = ComboBoxUt->currentIndex() == 1;
  c.wait = CurrentWait();
  c.waitText = Text(EditWait);
  c.jump = JumpText();
  return c;
}

void TFormMotionItemC::TvBtnPanelOkClick() {
  const ServoChoice c = Choice();
  const int caption = ValidateServoChoice(c, os_);
  if (caption != 0) {
    // A caption other than speed, jump or wait belongs to the drive row. Drvz hides EditV, so
    // there the address list is named instead.
    QWidget* field = caption == kSpeedCaption  ? static_cast<QWidget*>(EditSPD)
                     : caption == kJumpCaption ? static_cast<QWidget*>(ComboBoxGoto)
                     : caption == kWaitCaption
                         ? (c.wait == WaitChoice::None ? static_cast<QWidget*>(ComboBoxTime)
                                                       : static_cast<QWidget*>(EditWait))
                     : c.drive == ServoDrive::Drvz ? static_cast<QWidget*>(ComboBoxAdr)
                                                   : static_cast<QWidget*>(EditV);
    Refuse(caption, field);
    return;
  }
  // Reached only with a valid choice, so a refused OK leaves the command as it was.
  if (command_) EncodeServoCommand(c, *command_);
}
