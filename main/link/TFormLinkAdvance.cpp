/*
 * Edits two limits held in the shared PLC object, which must exist before the dialog is shown.
 * Each showing copies the current values into the fields, each change of text recolours its field,
 * and OK tests both numbers before it writes either.
 */
#include "link/TFormLinkAdvance.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "link/LinkFormsHost.h"
#include "link/RangeEdit.h"
#include "model/TTvPLC.h"
#include "widgets/NamedControls.h"

TFormLinkAdvance* FormLinkAdvance = nullptr;

namespace {

// The constructor's tool tips repeat these limits as text, so both places have to change together.
constexpr EditRange kTimeOut = {1, 30};  // seconds
constexpr EditRange kRetry = {1, 7};     // tries

}  // namespace

TFormLinkAdvance::TFormLinkAdvance(QWidget* owner) : QDialog(owner) {
  using named_controls::NewButton;
  using named_controls::NewLabel;
  setObjectName("FormLinkAdvance");
  setWindowTitle(QString::fromUtf8("进阶设定"));
  EditTimeOut = new QLineEdit(this);
  EditTimeOut->setObjectName("EditTimeOut");
  EditTimeOut->setToolTip("1~30");
  EditRetry = new QLineEdit(this);
  EditRetry->setObjectName("EditRetry");
  EditRetry->setToolTip("1~7");
  BitBtnOK = NewButton(this, "BitBtnOK", "确定");
  BitBtnCancel = NewButton(this, "BitBtnCancel", "取消");
  BitBtnOK->setDefault(true);

  auto* fields = new QGridLayout;
  fields->addWidget(NewLabel(this, "Label1", "通讯Time_Out:"), 0, 0);
  fields->addWidget(EditTimeOut, 0, 1);
  fields->addWidget(NewLabel(this, "Label2", "秒"), 0, 2);
  fields->addWidget(NewLabel(this, "Label3", "断线重试:"), 1, 0);
  fields->addWidget(EditRetry, 1, 1);
  fields->addWidget(NewLabel(this, "Label4", "次"), 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtnOK);
  buttons->addWidget(BitBtnCancel);
  auto* all = new QVBoxLayout(this);
  all->setSizeConstraint(QLayout::SetFixedSize);
  all->addLayout(fields);
  all->addLayout(buttons);

  connect(EditTimeOut, &QLineEdit::textChanged, this, [this] { EditTimeOutChange(); });
  connect(EditRetry, &QLineEdit::textChanged, this, [this] { EditRetryChange(); });
  connect(BitBtnOK, &QPushButton::clicked, this, [this] { BitBtnOKClick(); });
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormLinkAdvance::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void TFormLinkAdvance::FormActivate() {
  EditTimeOut->setText(QString::number(PLC->TimeOut));
  EditRetry->setText(QString::number(PLC->Retry));
  // setText emits textChanged only when the text differs. A reopening with the same values would
  // raise no signal, so both fields are coloured explicitly.
  EditTimeOutChange();
  EditRetryChange();
}

void TFormLinkAdvance::EditTimeOutChange() { ColourByRange(EditTimeOut, kTimeOut); }

void TFormLinkAdvance::EditRetryChange() { ColourByRange(EditRetry, kRetry); }

void TFormLinkAdvance::BitBtnOKClick() {
  const int timeOut = EditValue(EditTimeOut);
  const int retry = EditValue(EditRetry);
  bool ok = true;
  if (!kTimeOut.Holds(timeOut)) {
    EditTimeOut->setFocus();
    ok = false;
  }
  // Tested even when the time-out has failed, so the last bad field keeps the focus: with 0
  // seconds and 9 tries the cursor ends in EditRetry.
  if (!kRetry.Holds(retry)) {
    EditRetry->setFocus();
    ok = false;
  }
  if (!ok) return;
  PLC->TimeOut = timeOut;
  PLC->Retry = retry;
  // Seconds become milliseconds, so 5 is passed as 5000 and the largest value as 30000. Without a
  // host the values are still stored and the dialog still closes.
  if (LinkFormsHost* host = LinkForms()) host->SetClockInterval(timeOut * 1000);
  accept();
}
