/*
 * Collects an old password, a new one and its confirmation, and turns them into fixed-size byte
 * fields. FormActivate runs at every showing and derives limits, hints and which controls are
 * usable from the fields the caller set, so those must be set first. BitBtnOKClick fills the
 * results only when the new password and its confirmation agree. Whether the old password is right
 * is not judged here.
 */
#include "editor/dialogs/TFormPwd.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/dialogs/FieldKeys.h"
#include "editor/dialogs/PasswordEdits.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBox.h"

TFormPwd* FormPwd = nullptr;

namespace {

constexpr int kHint6 = 4063;     // "[ A .. Z & 0 .. 9 ] 6个字符"
constexpr int kHint8 = 4064;     // "[ A .. Z & 0 .. 9 ] 8个字符"
constexpr int kNewHint6 = 4061;  // ... "除能:不输入任何字符.'"
constexpr int kNewHint8 = 4062;
constexpr int kConfirmDiffers = 4410;

QString Text(int id) { return QString::fromStdString(LoadStrUtf8(id)); }

}  // namespace

TFormPwd::TFormPwd(QWidget* owner) : QDialog(owner) {
  setObjectName("FormPwd");
  setWindowTitle(QString::fromUtf8("密码变更"));
  Label1 = new QLabel(QString::fromUtf8("旧密码:"), this);
  EditOldPwd = new QLineEdit(this);
  Label2 = new QLabel(QString::fromUtf8("新密码:"), this);
  EditNewPwd = new QLineEdit(this);
  Label3 = new QLabel(QString::fromUtf8("确认密码:"), this);
  EditVerify = new QLineEdit(this);
  CheckBoxSub = new QCheckBox(QString::fromUtf8("只保护副程式"), this);
  BitBtnOK =
      new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QString::fromUtf8("确定"), this);
  BitBtnOK->setDefault(true);
  BitBtnCancel =
      new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QString::fromUtf8("取消"), this);
  MakePasswordEdit(EditOldPwd, false);
  MakePasswordEdit(EditNewPwd, true);
  MakePasswordEdit(EditVerify, true);
  Label1->setBuddy(EditOldPwd);
  Label2->setBuddy(EditNewPwd);
  Label3->setBuddy(EditVerify);

  auto* fields = new QGridLayout;
  fields->setColumnMinimumWidth(1, 160);
  fields->addWidget(Label1, 0, 0);
  fields->addWidget(EditOldPwd, 0, 1);
  fields->addWidget(Label2, 1, 0);
  fields->addWidget(EditNewPwd, 1, 1);
  fields->addWidget(Label3, 2, 0);
  fields->addWidget(EditVerify, 2, 1);
  fields->addWidget(CheckBoxSub, 3, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {BitBtnOK, BitBtnCancel}) {
    b->setMinimumWidth(80);
    buttons->addWidget(b);
  }
  buttons->addStretch();
  auto* all = new QVBoxLayout(this);
  all->setSizeConstraint(QLayout::SetFixedSize);
  all->setContentsMargins(16, 16, 16, 12);
  all->setSpacing(12);
  all->addLayout(fields);
  all->addLayout(buttons);

  connect(BitBtnOK, &QPushButton::clicked, this, [this] { BitBtnOKClick(); });
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  MoveFocusWithArrows(this);
}

void TFormPwd::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void TFormPwd::FormActivate() {
  // Keeps the edits within what a password field can hold: a negative length becomes 0, and one
  // above kPasswordFieldSize is cut to it.
  const int length = std::clamp(PasswordLength, 0, kPasswordFieldSize);
  for (QLineEdit* e : {EditOldPwd, EditNewPwd, EditVerify}) {
    e->clear();
    e->setMaxLength(length);
  }
  const bool six = PasswordLength < 7;
  // The hints for the new password differ from the old one's: they add that leaving it empty turns
  // the protection off.
  EditOldPwd->setToolTip(Text(six ? kHint6 : kHint8));
  EditNewPwd->setToolTip(Text(six ? kNewHint6 : kNewHint8));
  EditVerify->setToolTip(EditNewPwd->toolTip());

  // The sub password counts only when the sub option is offered. With HasSubPassword set but
  // SubOption off, and no HasPassword, the old edit stays disabled.
  const bool old = HasPassword || (SubOption && HasSubPassword);
  EditOldPwd->setEnabled(old);
  QPalette pal = EditOldPwd->palette();
  // setColor without a colour group sets the role for all groups, so the disabled edit really
  // takes the button colour and looks unavailable; the normal base colour returns once an old
  // password is needed.
  pal.setColor(QPalette::Base, palette().color(old ? QPalette::Base : QPalette::Button));
  EditOldPwd->setPalette(pal);
  CheckBoxSub->setVisible(SubOption);
  // Cleared even when the box isn't offered, so SubOnly can't carry over a tick from an earlier
  // showing.
  CheckBoxSub->setChecked(false);
  (old ? EditOldPwd : EditNewPwd)->setFocus();
}

void TFormPwd::BitBtnOKClick() {
  if (EditNewPwd->text() != EditVerify->text()) {
    MsgBoxCaption(kConfirmDiffers, ToGbk(windowTitle()), MB_OK | MB_ICONSTOP);
    EditNewPwd->setFocus();
    // The dialog stays open and the result fields keep their former values.
    return;
  }
  SubOnly = CheckBoxSub->isChecked();
  // With length 6, "AB" becomes A, B and four blanks. A disabled old edit was emptied by
  // FormActivate, so it gives six fill bytes, the same as an unset password.
  OldPassword = PasswordFieldOf(ToGbk(EditOldPwd->text()), PasswordLength, FillByte);
  NewPassword = PasswordFieldOf(ToGbk(EditNewPwd->text()), PasswordLength, FillByte);
  accept();
}
