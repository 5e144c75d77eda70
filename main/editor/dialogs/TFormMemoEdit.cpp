/*
 * Builds a frameless text editor from nested frames: one edge frame fills the form and holds the
 * memo's panel above the button panel. OK and Cancel only set the dialog's result; the text stays
 * in Memo either way, so a caller that reuses the form has to set it afresh.
 */
#include "editor/dialogs/TFormMemoEdit.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TFormMemoEdit* FormMemoEdit = nullptr;

TFormMemoEdit::TFormMemoEdit(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName("FormMemoEdit");
  resize(360, 200);
  // Without a window frame the form draws its own edge.
  auto* edge = new QFrame(this);
  edge->setFrameStyle(QFrame::Box | QFrame::Plain);
  Panel = new QFrame(edge);
  Memo = new QPlainTextEdit(Panel);
  // Long lines stay whole and scroll sideways, so a line on screen is a line of the text.
  Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  PanelBtn = new QFrame(edge);
  BitBtnOk =
      new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QString::fromUtf8("确定"), PanelBtn);
  BitBtnCancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                                 QString::fromUtf8("取消"), PanelBtn);
  // Enter belongs to the memo: no default button.
  BitBtnOk->setAutoDefault(false);
  // Push buttons in a QDialog are auto-default unless told otherwise, so both need this call.
  BitBtnCancel->setAutoDefault(false);

  auto* memo = new QVBoxLayout(Panel);
  memo->setContentsMargins(0, 0, 0, 0);
  memo->addWidget(Memo);
  auto* buttons = new QHBoxLayout(PanelBtn);
  buttons->setContentsMargins(4, 4, 4, 4);
  buttons->addStretch();
  for (QPushButton* b : {BitBtnOk, BitBtnCancel}) {
    b->setMinimumWidth(80);
    buttons->addWidget(b);
  }
  auto* inside = new QVBoxLayout(edge);
  inside->setContentsMargins(1, 1, 1, 1);
  inside->setSpacing(0);
  // Only the memo's panel has a stretch factor, so it takes the extra height.
  inside->addWidget(Panel, 1);
  inside->addWidget(PanelBtn);
  auto* all = new QVBoxLayout(this);
  all->setContentsMargins(0, 0, 0, 0);
  all->addWidget(edge);

  connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormMemoEdit::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // On a reused form the focus may still be on the button that closed it last time.
  Memo->setFocus();
}
