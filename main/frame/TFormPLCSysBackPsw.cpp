/*
 * Offers two exclusive choices, no protection or protection by password, above an OK and Cancel
 * panel. The constructor does all the work; nothing here stores the choice or acts on it.
 */
#include "frame/TFormPLCSysBackPsw.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editor/dialogs/DialogPanels.h"
#include "tvwin/BtnPanel.h"

TFormPLCSysBackPsw* FormPLCSysBackPsw = nullptr;

TFormPLCSysBackPsw::TFormPLCSysBackPsw(QWidget* owner) : QDialog(owner) {
  setObjectName("FormPLCSysBackPsw");
  setWindowTitle(QString::fromUtf8("系统备份保护设定"));
  RadioGroup1 = new QGroupBox(QString::fromUtf8("保护模式"), this);
  RadioGroup1->setObjectName("RadioGroup1");
  // Both buttons have RadioGroup1 as parent, which makes them exclude each other: checking one
  // clears the other.
  RadioButton1 = new QRadioButton(QString::fromUtf8("不保护"), RadioGroup1);
  RadioButton1->setObjectName("RadioButton1");
  RadioButton1->setChecked(true);
  RadioButton2 = new QRadioButton(QString::fromUtf8("密码保护"), RadioGroup1);
  RadioButton2->setObjectName("RadioButton2");
  auto* modes = new QVBoxLayout(RadioGroup1);
  modes->addWidget(RadioButton1);
  modes->addWidget(RadioButton2);
  TvBtnPanel1 = NewOkCancelPanel(this);
  TvBtnPanel1->setObjectName("TvBtnPanel1");
  auto* all = new QVBoxLayout(this);
  all->addWidget(RadioGroup1);
  all->addWidget(TvBtnPanel1);
}
