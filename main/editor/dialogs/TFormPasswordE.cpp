/*
 * Lays out a single masked password edit above an OK, Cancel and Help panel; it neither clears nor
 * checks the entry, which is left to the code that shows it.
 */
#include "editor/dialogs/TFormPasswordE.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "editor/dialogs/DialogPanels.h"
#include "editor/dialogs/PasswordEdits.h"
#include "platform/QtGbk.h"
#include "tvwin/BtnPanel.h"

TFormPasswordE* FormPasswordE = nullptr;

TFormPasswordE::TFormPasswordE(QWidget* owner) : QDialog(owner) {
  setObjectName("FormPasswordE");
  setWindowTitle(QString::fromUtf8("区块密码"));
  Label1 = new QLabel(QString::fromUtf8("密码输入:"), this);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName("Edit1");
  Edit1->setMinimumWidth(160);
  // Masks without the upper-casing of the other password forms, because the typed case counts in
  // the comparison.
  MakeMaskedEdit(Edit1);
  Label1->setBuddy(Edit1);
  TvBtnPanel = NewOkCancelPanel(this);
  TvBtnPanel->SetHelpBtn(true);
  TvBtnPanel->SetHelpCaption(ToGbk(QString::fromUtf8("说明")));

  auto* field = new QHBoxLayout;
  field->addWidget(Label1);
  field->addWidget(Edit1);
  auto* all = new QVBoxLayout(this);
  all->setSizeConstraint(QLayout::SetFixedSize);
  all->setContentsMargins(16, 16, 16, 0);
  all->addLayout(field);
  all->addWidget(TvBtnPanel);
}
