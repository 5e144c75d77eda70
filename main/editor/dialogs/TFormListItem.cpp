/*
 * Shows a list with OK and Cancel below it. The buttons only end the modal run; the choice stays
 * in ListBox as its selection and is read afterwards through ItemIndex, so OK with nothing
 * selected still accepts.
 */
#include "editor/dialogs/TFormListItem.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "editor/dialogs/CenterOnScreen.h"
#include "editor/dialogs/ListIndex.h"

TFormListItem* FormListItem = nullptr;

TFormListItem::TFormListItem(QWidget* owner) : QDialog(owner) {
  setObjectName("FormListItem");
  resize(260, 300);
  ListBox = new QListWidget(this);
  BitBtnOK =
      new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QString::fromUtf8("确定"), this);
  // Enter pressed in the list reaches the dialog and clicks this button.
  BitBtnOK->setDefault(true);
  BitBtnCancel =
      new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QString::fromUtf8("取消"), this);
  auto* buttons = new QHBoxLayout;
  // The stretch takes the spare width and pushes both buttons to the right.
  buttons->addStretch();
  for (QPushButton* b : {BitBtnOK, BitBtnCancel}) {
    b->setMinimumWidth(80);
    buttons->addWidget(b);
  }
  auto* all = new QVBoxLayout(this);
  all->addWidget(ListBox);
  all->addLayout(buttons);
  connect(BitBtnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

int TFormListItem::ItemIndex() const { return SelectedItemIndex(*ListBox); }

void TFormListItem::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CenterOnScreen(this);
}
