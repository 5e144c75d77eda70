/*
 * Builds the small window that asks whether a search goes on. It holds no search logic: its two
 * buttons only end the dialog as accepted or rejected, and the caller acts on that result.
 */
#include "editor/TFormFindDiag.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "editor/dialogs/UpperCaseEdit.h"

TFormFindDiag* FormFindDiag = nullptr;

TFormFindDiag::TFormFindDiag(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName("FormFindDiag");
  setWindowTitle(QString::fromUtf8("寻找下一个"));
  Label1 = new QLabel(QString::fromUtf8("寻找编号:"), this);
  EditName = new QLineEdit(this);
  EditName->setObjectName("EditName");
  MakeUpperCaseEdit(EditName);
  // Being disabled as well as read-only, the edit can't take the keyboard focus, which is left to
  // the two buttons.
  EditName->setReadOnly(true);
  EditName->setEnabled(false);
  EditName->setMinimumWidth(150);
  Label1->setBuddy(EditName);
  ButtonNext = new QPushButton(QString::fromUtf8("下一个"), this);
  ButtonNext->setObjectName("ButtonNext");
  ButtonNext->setDefault(true);
  ButtonCancel = new QPushButton(QString::fromUtf8("取消"), this);
  ButtonCancel->setObjectName("ButtonCancel");

  auto* all = new QGridLayout(this);
  // The window takes the size its layout asks for and can't be resized by the user.
  all->setSizeConstraint(QLayout::SetFixedSize);
  all->addWidget(Label1, 0, 0);
  all->addWidget(EditName, 0, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ButtonNext);
  buttons->addWidget(ButtonCancel);
  all->addLayout(buttons, 1, 0, 1, 2);

  connect(ButtonNext, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}
