/*
 * Builds the dialog in code and turns its texts into a break condition with ClassifyBreakRef and
 * CheckBreakValue. A text change only recolours the edits; BitBtnOKClick runs the same checks
 * again and is the one place here that writes Condition. Visibility and colours are derived from
 * the controls, so FormActivate can recompute them at any time, and the constructor, showEvent and
 * SetState end with it. State and SetState carry the controls, not Condition.
 */
#include "monitor/TFormSetBrkValue.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "editor/dialogs/UpperCaseEdit.h"
#include "platform/QtGbk.h"

TFormSetBrkValue* FormSetBrkValue = nullptr;

namespace {

const QColor kValid(0, 0x80, 0), kInvalid(0xFF, 0, 0);

// Changes a copy of the edit's own palette, so that the other colour roles stay as they are.
void Colour(QLineEdit* edit, bool valid) {
  QPalette p = edit->palette();
  p.setColor(QPalette::Text, valid ? kValid : kInvalid);
  edit->setPalette(p);
}

}  // namespace

// The signals are connected after the controls have their first values, so no handler runs on a
// half-built dialog; the closing FormActivate then brings visibility and colours into line.
TFormSetBrkValue::TFormSetBrkValue(QWidget* owner) : QDialog(owner) {
  setObjectName("FormSetBrkValue");
  setWindowTitle(QString::fromUtf8("条件中断"));
  CheckBoxSet = new QCheckBox(QString::fromUtf8("设定"), this);
  CheckBoxSet->setObjectName("CheckBoxSet");
  GroupBoxSet = new QGroupBox(this);
  GroupBoxSet->setObjectName("GroupBoxSet");
  EditSetBrkRefNo = new QLineEdit(GroupBoxSet);
  EditSetBrkRefNo->setObjectName("EditSetBrkRefNo");
  EditSetBrkRefNo->setToolTip("X,Y,M,S,R,D,F,DR,DD,DF,WX/Y/M/S(8,16,...),DWX/Y/M/S(16,32,...)");
  LabelValue = new QLabel(QString::fromUtf8("设定值:"), GroupBoxSet);
  EditSetBrkValue = new QLineEdit(GroupBoxSet);
  EditSetBrkValue->setObjectName("EditSetBrkValue");
  EditSetBrkValue->setToolTip("0:OFF,1:ON; WORD:0~FFFFH; DWORD:0~FFFFFFFFH");
  MakeUpperCaseEdit(EditSetBrkRefNo);
  MakeUpperCaseEdit(EditSetBrkValue);
  GroupBoxCmp = new QGroupBox(QString::fromUtf8("条件"), GroupBoxSet);
  RadioButtonCmpEQU = new QRadioButton(QString::fromUtf8("变化等于"), GroupBoxCmp);
  RadioButtonCmpNEQ = new QRadioButton(QString::fromUtf8("变化不等于"), GroupBoxCmp);
  RadioButtonCmpCHG = new QRadioButton(QString::fromUtf8("有变化"), GroupBoxCmp);
  RadioButtonCmpEQU->setObjectName("RadioButtonCmpEQU");
  RadioButtonCmpNEQ->setObjectName("RadioButtonCmpNEQ");
  RadioButtonCmpCHG->setObjectName("RadioButtonCmpCHG");
  RadioButtonCmpEQU->setChecked(true);
  BitBtnOK =
      new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QString::fromUtf8("确定"), this);
  BitBtnOK->setObjectName("BitBtnOK");
  BitBtnOK->setDefault(true);
  BitBtnCancel =
      new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QString::fromUtf8("取消"), this);
  BitBtnCancel->setObjectName("BitBtnCancel");

  auto* choices = new QVBoxLayout(GroupBoxCmp);
  for (QRadioButton* b : {RadioButtonCmpEQU, RadioButtonCmpNEQ, RadioButtonCmpCHG}) choices->addWidget(b);
  auto* fields = new QGridLayout(GroupBoxSet);
  fields->addWidget(EditSetBrkRefNo, 0, 0, 1, 2);
  fields->addWidget(GroupBoxCmp, 1, 0, 1, 2);
  fields->addWidget(LabelValue, 2, 0);
  fields->addWidget(EditSetBrkValue, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtnOK);
  buttons->addWidget(BitBtnCancel);
  auto* all = new QVBoxLayout(this);
  // Ties the dialog to its size hint, so that it shrinks and grows as GroupBoxSet or the value row
  // is hidden or shown.
  all->setSizeConstraint(QLayout::SetFixedSize);
  all->addWidget(CheckBoxSet);
  all->addWidget(GroupBoxSet);
  all->addLayout(buttons);

  connect(CheckBoxSet, &QCheckBox::clicked, this, [this] { CheckBoxSetClick(); });
  // A new choice emits toggled for the button going off and for the one coming on. The handler
  // runs for both, which is harmless because it only derives visibility from the buttons.
  for (QRadioButton* b : {RadioButtonCmpEQU, RadioButtonCmpNEQ, RadioButtonCmpCHG})
    connect(b, &QRadioButton::toggled, this, [this] { RadioButtonClick(); });
  // The value is judged again too, because its range depends on the element: 2 fits D0 but not X0.
  connect(EditSetBrkRefNo, &QLineEdit::textChanged, this, [this] {
    EditSetBrkRefNoKeyUp();
    EditSetBrkValueKeyUp();
  });
  connect(EditSetBrkValue, &QLineEdit::textChanged, this, [this] { EditSetBrkValueKeyUp(); });
  connect(BitBtnOK, &QPushButton::clicked, this, [this] { BitBtnOKClick(); });
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  FormActivate();
}

void TFormSetBrkValue::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void TFormSetBrkValue::FormActivate() {
  GroupBoxSet->setVisible(CheckBoxSet->isChecked());
  RadioButtonClick();
  EditSetBrkRefNoKeyUp();
  EditSetBrkValueKeyUp();
}

void TFormSetBrkValue::CheckBoxSetClick() { GroupBoxSet->setVisible(CheckBoxSet->isChecked()); }

void TFormSetBrkValue::RadioButtonClick() {
  const bool value = !RadioButtonCmpCHG->isChecked();
  EditSetBrkValue->setVisible(value);
  LabelValue->setVisible(value);
}

void TFormSetBrkValue::EditSetBrkRefNoKeyUp() {
  Colour(EditSetBrkRefNo, ClassifyBreakRef(ToGbk(EditSetBrkRefNo->text())).has_value());
}

// While the element is unusable, ref is nullopt and a constant still shows green. The number
// itself is dropped here.
void TFormSetBrkValue::EditSetBrkValueKeyUp() {
  uint32_t value = 0;
  Colour(EditSetBrkValue, CheckBreakValue(ToGbk(EditSetBrkValue->text()),
                                          ClassifyBreakRef(ToGbk(EditSetBrkRefNo->text())), value));
}

void TFormSetBrkValue::BitBtnOKClick() {
  // Without the check mark only Kind changes; the other fields keep what an earlier OK left, so
  // Kind must be looked at first.
  if (!CheckBoxSet->isChecked()) {
    Condition.Kind = bkNone;
    accept();
    return;
  }
  const std::optional<TBreakRef> ref = ClassifyBreakRef(ToGbk(EditSetBrkRefNo->text()));
  if (!ref) {
    EditSetBrkRefNo->setFocus();
    return;
  }
  // A local takes the number because CheckBreakValue writes it even when it then rejects it as too
  // large; Condition stays untouched until both checks pass. For any change the value edit is not
  // read and the previous value is kept. X3 with value 1 gives area baBits, address 0, mask 8,
  // value 1.
  uint32_t value = Condition.Value;
  const bool change = RadioButtonCmpCHG->isChecked();
  if (!change && !CheckBreakValue(ToGbk(EditSetBrkValue->text()), ref, value)) {
    EditSetBrkValue->setFocus();
    return;
  }
  Condition.Kind = change ? bkChange : RadioButtonCmpNEQ->isChecked() ? bkNotEqual : bkEqual;
  Condition.Area = ref->Area;
  Condition.Address = ref->Address;
  Condition.Mask = ref->Mask;
  Condition.Value = value;
  accept();
}

TBreakDialogState TFormSetBrkValue::State() const {
  const uint8_t kind = RadioButtonCmpCHG->isChecked()   ? bkChange
                       : RadioButtonCmpNEQ->isChecked() ? bkNotEqual
                                                        : bkEqual;
  return {CheckBoxSet->isChecked(), ToGbk(EditSetBrkRefNo->text()), ToGbk(EditSetBrkValue->text()), kind};
}

// setChecked does not emit clicked, so without the closing FormActivate the group's visibility
// would stay behind. A Kind that is neither change nor not equal, bkNone included, selects equal.
void TFormSetBrkValue::SetState(const TBreakDialogState& state) {
  CheckBoxSet->setChecked(state.Set);
  EditSetBrkRefNo->setText(FromGbk(state.Ref));
  EditSetBrkValue->setText(FromGbk(state.Value));
  (state.Kind == bkChange     ? RadioButtonCmpCHG
   : state.Kind == bkNotEqual ? RadioButtonCmpNEQ
                              : RadioButtonCmpEQU)
      ->setChecked(true);
  FormActivate();
}
