/*
 * Asks for a password in one or two masked edits that are emptied, limited in length and given a
 * matching hint at every showing. OK compares the two edits only while the confirmation row is in
 * use. AskPassword wraps this for a single entry: it sets up the shared form, runs it and hands
 * back the text.
 */
#include "editor/dialogs/TFormPassword.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "editor/dialogs/DialogPanels.h"
#include "editor/dialogs/FieldKeys.h"
#include "editor/dialogs/PasswordEdits.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBox.h"
#include "tvwin/BtnPanel.h"
#include "widgets/CommandForms.h"

TFormPassword* FormPassword = nullptr;

namespace {

constexpr int kHint6 = 4063;  // "[ A .. Z & 0 .. 9 ] 6个字符"
constexpr int kHint8 = 4064;  // "[ A .. Z & 0 .. 9 ] 8个字符"
constexpr int kConfirmDiffers = 4410;

}  // namespace

TFormPassword::TFormPassword(QWidget* owner) : QDialog(owner) {
  setObjectName("FormPassword");
  setWindowTitle(QString::fromUtf8("密码"));
  Label1 = new QLabel(QString::fromUtf8("密码输入:"), this);
  Edit1 = new QLineEdit(this);
  Label2 = new QLabel(QString::fromUtf8("确认密码:"), this);
  Edit2 = new QLineEdit(this);
  CheckBox1 = new QCheckBox(this);
  CheckBox1->hide();
  TvBtnPanel = NewOkCancelPanel(this);
  for (QLineEdit* e : {Edit1, Edit2}) {
    MakePasswordEdit(e, true);
    e->setMinimumWidth(160);
  }
  Label1->setBuddy(Edit1);
  Label2->setBuddy(Edit2);

  auto* fields = new QGridLayout;
  fields->addWidget(Label1, 0, 0);
  fields->addWidget(Edit1, 0, 1);
  fields->addWidget(Label2, 1, 0);
  fields->addWidget(Edit2, 1, 1);
  auto* all = new QVBoxLayout(this);
  all->setSizeConstraint(QLayout::SetFixedSize);
  all->setContentsMargins(16, 16, 16, 0);
  all->addLayout(fields);
  all->addWidget(TvBtnPanel);

  TvBtnPanel->OnOkClick = [this](QObject*) { TvBtnPanelOkClick(); };
  MoveFocusWithArrows(this);
}

void TFormPassword::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void TFormPassword::FormActivate() {
  // Lengths below 7 get the six-character hint, so 6 does and 8 doesn't; 0, which means no limit,
  // also falls on the six-character side.
  const QString hint = QString::fromStdString(LoadStrUtf8(PasswordLength < 7 ? kHint6 : kHint8));
  for (QLineEdit* e : {Edit1, Edit2}) {
    e->clear();
    // 32767 is QLineEdit's own default maximum, put back here in case an earlier showing set a
    // shorter one.
    e->setMaxLength(PasswordLength > 0 ? PasswordLength : 32767);
    e->setToolTip(hint);
  }
  Edit1->setFocus();
}

void TFormPassword::TvBtnPanelOkClick() {
  // isHidden tells whether the row itself was hidden. With the row hidden, Edit2 stays empty and
  // would differ from any typed password, so the comparison must be skipped.
  if (!Edit2->isHidden() && Edit1->text() != Edit2->text()) {
    MsgBoxCaption(kConfirmDiffers, ToGbk(windowTitle()), MB_OK | MB_ICONSTOP);
    Edit1->setFocus();
    setResult(0);  // stays open
  }
}

bool AskPassword(int captionId, int length, AnsiString& entry) {
  TFormPassword& f = FormOf(FormPassword);
  f.setWindowTitle(QString::fromStdString(LoadStrUtf8(captionId)));
  // The row stays hidden on the form after this call; a user of FormPassword who wants the
  // confirmation must show it again.
  f.Label2->hide();
  f.Edit2->hide();
  f.PasswordLength = length;
  // On Cancel entry keeps the value it came with.
  if (f.exec() != QDialog::Accepted) return false;
  entry = ToGbk(f.Edit1->text());
  return true;
}
