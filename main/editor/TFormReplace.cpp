/*
 * Builds the replace dialog and judges its three text fields while the user types. Each text
 * change runs CheckFields, which hands the GBK texts to CheckReplaceFields and colours the fields
 * by its verdict. OK asks CheckReplaceOk instead, which also takes the whole-project choice and
 * the password level, and a refusal brings a warning and moves the focus. No replacing is done
 * here: the texts and the length are read through FindText, ReplaceText and Length, and the range
 * and comment choices from the public buttons.
 */
#include "editor/TFormReplace.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editor/core/dialogs/FindFields.h"
#include "editor/core/dialogs/NumberText.h"
#include "editor/dialogs/CenterOnScreen.h"
#include "editor/dialogs/DialogPanels.h"
#include "editor/dialogs/FieldKeys.h"
#include "editor/dialogs/UpperCaseEdit.h"
#include "platform/QtGbk.h"
#include "tvutil/MsgBox.h"
#include "tvwin/BtnPanel.h"

TFormReplace* FormReplace = nullptr;

namespace {

constexpr int kTextReplaceCaption = 1042;  // "替换"
const QColor kGreen(0x00, 0x80, 0x00);
const QColor kRed(0xFF, 0x00, 0x00);

// Changes the text role in a copy of the edit's own palette, so its other colours stay as they
// are.
void Colour(QLineEdit* edit, bool green) {
  QPalette p = edit->palette();
  p.setColor(QPalette::Text, green ? kGreen : kRed);
  edit->setPalette(p);
}

// With the whole text selected, the next key typed overwrites it.
void Focus(QLineEdit* edit) {
  edit->selectAll();
  edit->setFocus();
}

}  // namespace

TFormReplace::TFormReplace(QWidget* owner, TTvPLC& plc) : QDialog(owner), plc_(plc) {
  setObjectName("FormReplace");
  setWindowTitle(QString::fromUtf8("替换"));
  // Makes an edit together with its label; the edit is returned, the label goes out through the
  // reference argument.
  auto edit = [this](const char* name, const char* caption, QLabel*& label) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    label = new QLabel(QString::fromUtf8(caption), this);
    label->setBuddy(e);
    return e;
  };
  EditFind = edit("EditFind", "寻找编号:", LabelFind);
  EditReplace = edit("EditReplace", "替换编号:", LabelReplace);
  EditLen = edit("EditLen", "长度:", LabelLen);
  MakeUpperCaseEdit(EditFind);
  MakeUpperCaseEdit(EditReplace);
  EditLen->setMaximumWidth(80);

  GroupBoxRange = new QGroupBox(QString::fromUtf8("替换范围"), this);
  GroupBoxRange->setObjectName("GroupBoxRange");
  auto* range = new QVBoxLayout(GroupBoxRange);
  auto radio = [this, range](const char* name, const char* caption) {
    auto* r = new QRadioButton(QString::fromUtf8(caption), GroupBoxRange);
    r->setObjectName(name);
    range->addWidget(r);
    return r;
  };
  RadioButtonSelect = radio("RadioButtonSelect", "选取部分");
  RadioButtonUnit = radio("RadioButtonUnit", "目前程式单元");
  RadioButtonAll = radio("RadioButtonAll", "专案全部");
  // This and the checked comment box are set only at construction, so a dialog shown again keeps
  // the user's last choices; FormActivate resets the length alone.
  RadioButtonAll->setChecked(true);

  GroupBoxOption = new QGroupBox(QString::fromUtf8("选项"), this);
  GroupBoxOption->setObjectName("GroupBoxOption");
  CheckBoxComment = new QCheckBox(QString::fromUtf8("一并替换批注及说明"), GroupBoxOption);
  CheckBoxComment->setObjectName("CheckBoxComment");
  CheckBoxComment->setChecked(true);
  auto* option = new QVBoxLayout(GroupBoxOption);
  option->addWidget(CheckBoxComment);
  option->addStretch();

  TvBtnPanel = NewOkCancelPanel(this);

  auto* fields = new QGridLayout;
  fields->addWidget(LabelFind, 0, 0);
  fields->addWidget(EditFind, 0, 1);
  fields->addWidget(LabelReplace, 1, 0);
  fields->addWidget(EditReplace, 1, 1);
  fields->addWidget(LabelLen, 2, 0);
  fields->addWidget(EditLen, 2, 1, Qt::AlignLeft);
  auto* groups = new QHBoxLayout;
  groups->addWidget(GroupBoxRange);
  groups->addWidget(GroupBoxOption);
  auto* all = new QVBoxLayout(this);
  all->setSizeConstraint(QLayout::SetFixedSize);
  all->setContentsMargins(12, 12, 12, 0);
  all->addLayout(fields);
  all->addLayout(groups);
  all->addWidget(TvBtnPanel);

  MoveFocusWithArrows(this, {EditFind, EditReplace});
  for (QLineEdit* e : {EditFind, EditReplace, EditLen})
    connect(e, &QLineEdit::textChanged, this, [this] { CheckFields(); });
  TvBtnPanel->OnOkClick = [this](QObject*) { TvBtnPanelOkClick(); };
}

int TFormReplace::GetRefClass(unsigned char type) { return ReplaceClassOf(type); }

AnsiString TFormReplace::FindText() const { return ToGbk(EditFind->text()); }
AnsiString TFormReplace::ReplaceText() const { return ToGbk(EditReplace->text()); }
// The fallback hides bad input: "abc" reads as 1 here. That is why the checks take the raw text of
// EditLen and not this number.
int TFormReplace::Length() const { return IntOfText(ToGbk(EditLen->text()), 1); }

// All three fields are judged in one call and recoloured together, so typing in one may change the
// colour of another.
bool TFormReplace::CheckFields() {
  const TReplaceFields f = CheckReplaceFields(FindText(), ReplaceText(), ToGbk(EditLen->text()));
  Colour(EditLen, f.Length);
  Colour(EditFind, f.Find);
  Colour(EditReplace, f.Replace);
  return f.Ok();
}

void TFormReplace::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void TFormReplace::FormActivate() {
  EditLen->setText("1");
  // setText emits textChanged only when the text differs. With the length already at "1" no signal
  // comes, and this call is what brings the colours up to date.
  CheckFields();
  CenterOnScreen(this);
  Focus(EditFind);
}

void TFormReplace::TvBtnPanelOkClick() {
  const TReplaceRefusal refusal = CheckReplaceOk(FindText(), ReplaceText(), ToGbk(EditLen->text()),
                                                 RadioButtonAll->isChecked(), plc_.GetPasswordLevel());
  CheckFields();
  // Text 0 means nothing was refused, and the dialog result is left alone.
  if (refusal.Text == 0) return;
  setResult(QDialog::Rejected);  // keeps the dialog open
  WarningBox(refusal.Text, kTextReplaceCaption);
  // The focus moves only after WarningBox has returned, to the field the refusal names; None
  // leaves it where it was.
  switch (refusal.Focus) {
    case TReplaceRefusal::Find:
      Focus(EditFind);
      break;
    case TReplaceRefusal::Replace:
      Focus(EditReplace);
      break;
    case TReplaceRefusal::Length:
      Focus(EditLen);
      break;
    case TReplaceRefusal::None:
      break;
  }
}
