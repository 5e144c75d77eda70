/*
 * Asks for one line of text. Each show centres the form and then selects the text, so a reused
 * form only needs new texts before it is shown again.
 */
#include "editor/dialogs/TFormInputName.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "editor/dialogs/CenterOnScreen.h"
#include "editor/dialogs/DialogPanels.h"
#include "tvwin/BtnPanel.h"

TFormInputName* FormInputName = nullptr;

TFormInputName::TFormInputName(QWidget* owner) : QDialog(owner) {
  setObjectName("FormInputName");
  LabelName = new QLabel(this);
  EditName = new QLineEdit(this);
  EditName->setMinimumWidth(240);
  LabelName->setBuddy(EditName);
  TvBtnPanel = NewOkCancelPanel(this);

  auto* all = new QVBoxLayout(this);
  all->setSizeConstraint(QLayout::SetFixedSize);
  all->setContentsMargins(16, 12, 16, 0);
  all->addWidget(LabelName);
  all->addWidget(EditName);
  all->addWidget(TvBtnPanel);
}

void TFormInputName::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Done at show time because the label text, set after construction, affects the size that is
  // centred.
  CenterOnScreen(this);
  FormActivate();
}

void TFormInputName::FormActivate() {
  EditName->selectAll();
  EditName->setFocus();
}
