/*
 * Builds the dialog that asks whether to take the I/O numbering from the PLC or from the project.
 * The constructor makes the controls and then lays them out; the choice is left in the radio
 * buttons for the caller to read.
 */
#include "hardware/TFormIOSel.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editor/dialogs/DialogPanels.h"
#include "tvwin/BtnPanel.h"

// Null at first, and the constructor doesn't set it.
TFormIOSel* FormIOSel = nullptr;

TFormIOSel::TFormIOSel(QWidget* owner) : QDialog(owner) {
  setObjectName("FormIOSel");
  setWindowTitle(QString::fromUtf8("PLC I/O与项目I/O编号配置(温度或AD)不一致"));
  GroupBox1 = new QGroupBox(QString::fromUtf8("请选择"), this);
  GroupBox1->setObjectName("GroupBox1");
  GroupBox1->setMinimumWidth(340);  // room for the caption
  // Sharing GroupBox1 as parent makes the two radio buttons exclusive.
  RadioButtonFromPLCIO = new QRadioButton(QString::fromUtf8("从PLC加载"), GroupBox1);
  RadioButtonFromPLCIO->setObjectName("RadioButtonFromPLCIO");
  RadioButtonProjIO = new QRadioButton(QString::fromUtf8("项目IO编号配置"), GroupBox1);
  RadioButtonProjIO->setObjectName("RadioButtonProjIO");
  RadioButtonFromPLCIO->setChecked(true);
  TvBtnPanel1 = NewOkCancelPanel(this);
  TvBtnPanel1->setObjectName("TvBtnPanel1");

  auto* choices = new QVBoxLayout(GroupBox1);
  choices->addWidget(RadioButtonFromPLCIO);
  choices->addWidget(RadioButtonProjIO);
  auto* all = new QVBoxLayout(this);
  // Holds the dialog at its size hint, so it can't be resized.
  all->setSizeConstraint(QLayout::SetFixedSize);
  all->setContentsMargins(12, 12, 12, 0);
  all->addWidget(GroupBox1);
  all->addWidget(TvBtnPanel1);
}
