/*
 * Offers everything or chosen parts and leaves the answer in its radio buttons and check boxes.
 * The visibility of the parts group is derived from the radio buttons in one place,
 * RadioButtonClick, which runs after a click and at each showing.
 */
#include "link/TFormFlashWrite.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editor/dialogs/DialogPanels.h"
#include "tvwin/BtnPanel.h"

TFormFlashWrite* FormFlashWrite = nullptr;

namespace {

template <class Button>
Button* Named(QWidget* owner, const char* name, const char* caption) {
  auto* b = new Button(QString::fromUtf8(caption), owner);
  b->setObjectName(name);
  return b;
}

}  // namespace

TFormFlashWrite::TFormFlashWrite(QWidget* owner) : QDialog(owner) {
  setObjectName("FormFlashWrite");
  setWindowTitle(QString::fromUtf8("程序储存至Flash"));
  RadioButtonAll = Named<QRadioButton>(this, "RadioButtonAll", "全部储存");
  RadioButtonPart = Named<QRadioButton>(this, "RadioButtonPart", "部份储存");
  RadioButtonAll->setChecked(true);
  GroupBoxPart = new QGroupBox(QString::fromUtf8("请确定储存区域"), this);
  GroupBoxPart->setObjectName("GroupBoxPart");
  CheckBoxConfig = Named<QCheckBox>(GroupBoxPart, "CheckBoxConfig", "组态设定");
  CheckBoxLadder = Named<QCheckBox>(GroupBoxPart, "CheckBoxLadder", "程序");
  CheckBoxROR = Named<QCheckBox>(GroupBoxPart, "CheckBoxROR", "只读缓存器");
  CheckBoxDoc = Named<QCheckBox>(GroupBoxPart, "CheckBoxDoc", "组件批注");
  auto* parts = new QVBoxLayout(GroupBoxPart);
  for (QCheckBox* b : {CheckBoxConfig, CheckBoxLadder, CheckBoxROR, CheckBoxDoc}) parts->addWidget(b);
  TvBtnPanel = NewOkCancelPanel(this);
  auto* all = new QVBoxLayout(this);
  // Ties the window's size to its layout's hint, so it grows and shrinks as the parts group
  // appears and disappears.
  all->setSizeConstraint(QLayout::SetFixedSize);
  all->addWidget(RadioButtonAll);
  all->addWidget(RadioButtonPart);
  all->addWidget(GroupBoxPart);
  all->addWidget(TvBtnPanel);
  // clicked comes from the user, not from setChecked; code that changes the choice while the
  // dialog is open has to call RadioButtonClick itself.
  for (QRadioButton* r : {RadioButtonAll, RadioButtonPart})
    connect(r, &QRadioButton::clicked, this, [this] { RadioButtonClick(); });
}

void TFormFlashWrite::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

// The constructor doesn't hide the group, so this first call does it.
void TFormFlashWrite::FormActivate() { RadioButtonClick(); }

void TFormFlashWrite::RadioButtonClick() { GroupBoxPart->setVisible(RadioButtonPart->isChecked()); }
