/*
 * Lets the user enter a start address and a length, and shows the end address worked out from
 * them. Each text change in the two editable fields runs Validate, which hands both texts to
 * flash_header::CheckItem and keeps the verdicts in startValid_ and lengthValid_. OK validates
 * again and closes the dialog only when both verdicts hold.
 */
#include "link/TFormFlashItem.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "link/DialogButtons.h"
#include "link/core/FlashHeader.h"
#include "platform/QtGbk.h"
#include "tvutil/MsgBox.h"

namespace {

constexpr int kValueRefused = 4055;  // "输入数值错误或超出范围,请重新输入!"
const QColor kValid(0, 128, 0), kInvalid(255, 0, 0);

QLineEdit* NewEdit(QWidget* owner, const char* name, int maxLength) {
  auto* edit = new QLineEdit(owner);
  edit->setObjectName(name);
  edit->setMaxLength(maxLength);
  return edit;
}

void Paint(QLineEdit* edit, const QColor& colour) {
  QPalette p = edit->palette();
  p.setColor(QPalette::Text, colour);
  edit->setPalette(p);
}

}  // namespace

TFormFlashItem::TFormFlashItem(QWidget* owner) : QDialog(owner) {
  setObjectName("FormFlashItem");
  setWindowTitle(QString::fromUtf8("缓存器位置定义"));
  EditAddress = NewEdit(this, "EditAddress", 8);
  EditLen = NewEdit(this, "EditLen", 6);
  EditEndAdd = NewEdit(this, "EditEndAdd", 8);
  EditEndAdd->setReadOnly(true);
  for (QLineEdit* edit : {EditAddress, EditLen}) {
    // setText raises textChanged but not textEdited, so the upper-casing does not call itself. It
    // also moves the cursor to the end, so the position is put back for typing in mid-text.
    connect(edit, &QLineEdit::textEdited, this, [edit](const QString& text) {
      const int at = edit->cursorPosition();
      edit->setText(text.toUpper());
      edit->setCursorPosition(at);
    });
    // textChanged also fires for text set by code, so fields filled that way are checked too.
    connect(edit, &QLineEdit::textChanged, this, [this] { Validate(); });
    edit->installEventFilter(this);
  }
  QHBoxLayout* buttons = NewOkCancelRow(this, BitBtnOK, BitBtnCancel);
  connect(BitBtnOK, &QPushButton::clicked, this, [this] { TvBtnPanelOkClick(); });
  auto* form = new QFormLayout;
  form->addRow(QString::fromUtf8("起始地址:"), EditAddress);
  form->addRow(QString::fromUtf8("资料长度:"), EditLen);
  form->addRow(QString::fromUtf8("终止地址:"), EditEndAdd);
  auto* all = new QVBoxLayout(this);
  all->setSizeConstraint(QLayout::SetFixedSize);
  all->addLayout(form);
  all->addLayout(buttons);
}

void TFormFlashItem::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  EditAddress->setFocus();
}

bool TFormFlashItem::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Up and Down move the focus like Shift+Tab and Tab; returning true keeps the key from the
    // edit.
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      focusNextPrevChild(key == Qt::Key_Down);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TFormFlashItem::Validate() {
  const flash_header::ItemCheck check = flash_header::CheckItem(EditAddress->text().trimmed().toStdString(),
                                                                EditLen->text().trimmed().toStdString());
  startValid_ = check.startValid;
  // A length counts only with a valid start, since the end depends on both.
  lengthValid_ = check.startValid && check.lengthValid;
  Paint(EditAddress, startValid_ ? kValid : kInvalid);
  // With an invalid start the length keeps its last colour, as it cannot be judged alone.
  if (startValid_) Paint(EditLen, lengthValid_ ? kValid : kInvalid);
  EditEndAdd->setText(lengthValid_ ? QString::fromStdString(check.end) : QString());
}

void TFormFlashItem::TvBtnPanelOkClick() {
  Validate();
  // Start comes first: a bad start also clears lengthValid_, yet only the start is reported.
  for (auto [edit, valid] : {std::pair{EditAddress, startValid_}, std::pair{EditLen, lengthValid_}}) {
    if (!edit->text().isEmpty() && valid) continue;
    MsgBoxCaption(kValueRefused, ToGbk(windowTitle()), MB_OK | MB_ICONINFORMATION);
    edit->setFocus();
    return;
  }
  accept();
}
