/*
 * Offers two exclusive radio buttons and an OK/Cancel panel; the caller reads the chosen button
 * after the dialog closes.
 */
#include "link/TFormRunEditMode.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editor/dialogs/DialogPanels.h"
#include "tvwin/BtnPanel.h"

TFormRunEditMode* FormRunEditMode = nullptr;

TFormRunEditMode::TFormRunEditMode(QWidget* owner) : QDialog(owner) {
  setObjectName("FormRunEditMode");
  setWindowTitle(QString::fromUtf8("编辑模式设定"));
  auto* group = new QGroupBox(QString::fromUtf8("选择编辑模式"), this);
  RadioButtonRunEdit = new QRadioButton(QString::fromUtf8("运转中编辑"), group);
  RadioButtonRunEdit->setObjectName("RadioButtonRunEdit");
  RadioButtonStopEdit = new QRadioButton(QString::fromUtf8("停机编辑"), group);
  RadioButtonStopEdit->setObjectName("RadioButtonStopEdit");
  // Set only at construction, so a dialog shown again keeps the last choice unless the caller
  // resets it. Both buttons have the group box as parent, which makes Qt uncheck one when the
  // other is checked.
  RadioButtonStopEdit->setChecked(true);
  auto* rows = new QVBoxLayout(group);
  rows->addWidget(RadioButtonRunEdit);
  rows->addWidget(RadioButtonStopEdit);
  TvBtnPanel = NewOkCancelPanel(this);
  auto* all = new QVBoxLayout(this);
  all->setSizeConstraint(QLayout::SetFixedSize);
  all->addWidget(group);
  all->addWidget(TvBtnPanel);
}
