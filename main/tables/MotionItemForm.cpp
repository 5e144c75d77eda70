/*
 * Builds the rows that the motion command dialogs share and recolours each operand as it is typed.
 * A text change runs a CheckMotionOperand test against the OS version given at construction, and
 * Paint shows the verdict as the field's text colour. The selected end condition steers the rest:
 * it picks the test for the wait operand, decides whether that operand and the jump row show, and
 * chooses the hint. A derived dialog supplies the speed field's kind and fills the condition list
 * with SetComboBoxTimeItem before SelectWait can find an entry in it.
 */
#include "tables/MotionItemForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "editor/dialogs/DialogPanels.h"
#include "platform/QtGbk.h"
#include "tables/TableFormParts.h"
#include "tvutil/MsgBox.h"
#include "tvwin/BtnPanel.h"
#include "tvwin/SysColors.h"
#include "widgets/NamedControls.h"

namespace {

using named_controls::NewLabel;

// A TColor holds blue, green and red from the high byte down, so 0x0000FF is pure red, not blue.
constexpr TColor kValid = 0x008000;
constexpr TColor kInvalid = 0x0000FF;

}  // namespace

TFormMotionItem::TFormMotionItem(const char* name, const char* caption, uint16_t osVersion, QWidget* owner)
    : QDialog(owner), os_(osVersion) {
  setObjectName(name);
  setWindowTitle(QString::fromUtf8(caption));
  LabelSpd = NewLabel(this, "LabelSpd", "速度:");
  EditSPD = NewOperandEdit("EditSPD");
  LabelAct = NewLabel(this, "LabelAct", "运转:");
  LabelWait = NewLabel(this, "LabelWait", "等待:");
  ComboBoxTime = new QComboBox(this);
  ComboBoxTime->setObjectName("ComboBoxTime");
  EditWait = NewOperandEdit("EditWait");
  LabelGoto = NewLabel(this, "LabelGoto", "跳至:");
  ComboBoxGoto = new QComboBox(this);
  ComboBoxGoto->setObjectName("ComboBoxGoto");
  ComboBoxGoto->setEditable(true);
  // A typed operand stays in the edit line and is not added to the list, which keeps to NEXT and
  // END.
  ComboBoxGoto->setInsertPolicy(QComboBox::NoInsert);
  ComboBoxGoto->setMinimumWidth(110);
  ComboBoxGoto->addItems({"NEXT", "END"});
  // Qt selects the first item added to an empty combo box; -1 undoes that, so NEXT is not preset.
  ComboBoxGoto->setCurrentIndex(-1);
  KeepUpperCase(ComboBoxGoto->lineEdit());
  TvBtnPanel = NewOkCancelPanel(this);

  Grid = new QGridLayout;
  Grid->addWidget(LabelSpd, 0, 0);
  Grid->addWidget(EditSPD, 0, 1);
  // Only the label is placed here; the cell beside it stays free for the controls a derived dialog
  // adds through Grid.
  Grid->addWidget(LabelAct, 1, 0);
  auto* wait = new QHBoxLayout;
  wait->addWidget(ComboBoxTime);
  wait->addWidget(EditWait, 1);
  Grid->addWidget(LabelWait, 2, 0);
  Grid->addLayout(wait, 2, 1);
  Grid->addWidget(LabelGoto, 3, 0);
  Grid->addWidget(ComboBoxGoto, 3, 1, Qt::AlignLeft);
  Grid->setColumnStretch(1, 1);
  auto* all = new QVBoxLayout(this);
  all->addLayout(Grid);
  all->addStretch(1);
  all->addWidget(TvBtnPanel);

  // Connected after the lists are filled, so no handler runs during construction. EditSPDChange
  // calls SpeedField, which is still pure virtual at that point.
  connect(EditSPD, &QLineEdit::textChanged, this, [this] { EditSPDChange(); });
  connect(EditWait, &QLineEdit::textChanged, this, [this] { EditWaitChange(); });
  // The activated signal comes only from the user's own choice. Code that calls SelectWait must
  // call ComboBoxTimeChange itself to bring visibility, colour and hints up to date.
  connect(ComboBoxTime, &QComboBox::activated, this, [this] { ComboBoxTimeChange(); });
  connect(ComboBoxGoto, &QComboBox::currentTextChanged, this, [this] { ComboBoxGotoChange(); });
}

QLineEdit* TFormMotionItem::NewOperandEdit(const char* name) {
  auto* edit = new QLineEdit(this);
  edit->setObjectName(name);
  QFont bold = edit->font();
  bold.setBold(true);
  edit->setFont(bold);
  KeepUpperCase(edit);
  return edit;
}

// Changes the text role alone on a copy of the field's own palette, so its other colours stay as
// they are.
void TFormMotionItem::Paint(QWidget* field, bool valid) {
  QPalette palette = field->palette();
  palette.setColor(QPalette::Text, ColorToQColor(valid ? kValid : kInvalid));
  field->setPalette(palette);
}

AnsiString TFormMotionItem::Text(const QLineEdit* edit) const { return ToGbk(edit->text()); }
AnsiString TFormMotionItem::JumpText() const { return ToGbk(ComboBoxGoto->currentText()); }
void TFormMotionItem::SetJumpText(const AnsiString& text) { ComboBoxGoto->setEditText(FromGbk(text)); }

// The combo box index is also the index into waitItems_, which SetComboBoxTimeItem keeps in the
// same order. An index of -1 or one past the vector gives None.
WaitChoice TFormMotionItem::CurrentWait() const {
  const int i = ComboBoxTime->currentIndex();
  return i >= 0 && i < int(waitItems_.size()) ? waitItems_[size_t(i)] : WaitChoice::None;
}

void TFormMotionItem::SetComboBoxTimeItem(const std::vector<WaitChoice>& items) {
  waitItems_ = items;
  const QSignalBlocker quiet(ComboBoxTime);
  ComboBoxTime->clear();
  for (WaitChoice w : items) ComboBoxTime->addItem(WaitChoiceText(w));
  ComboBoxTime->setCurrentIndex(-1);
}

// A condition missing from the list leaves index at -1, which clears the selection, and
// CurrentWait then gives None. If a condition stood in the list twice, the later entry would be
// selected.
void TFormMotionItem::SelectWait(WaitChoice wait) {
  int index = -1;
  for (size_t i = 0; i < waitItems_.size(); ++i)
    if (waitItems_[i] == wait) index = int(i);
  ComboBoxTime->setCurrentIndex(index);
}

// None counts as shown, so the operand and jump row are there before anything is selected; only
// Mend takes them away.
bool TFormMotionItem::WaitShown() const { return CurrentWait() != WaitChoice::Mend; }

void TFormMotionItem::ComboBoxTimeChange() {
  const bool shown = WaitShown();
  // isHidden reports the combo box's own hidden flag, not whether it is on the screen, so this
  // also works before the dialog is shown. Where the list itself is hidden, its operand is hidden
  // too.
  EditWait->setVisible(shown && !ComboBoxTime->isHidden());
  LabelGoto->setVisible(shown);
  ComboBoxGoto->setVisible(shown);
  EditWaitChange();
  ReflashFrom();
}

bool TFormMotionItem::WaitOperandValid() const {
  switch (CurrentWait()) {
    case WaitChoice::WaitTime:
    case WaitChoice::ActTime:
      return CheckMotionOperand(MotionField::Time, Text(EditWait), os_);
    case WaitChoice::Wait:
    case WaitChoice::Ext:
      return CheckMotionOperand(MotionField::Element, Text(EditWait), os_);
    // None and Mend end here. With nothing selected the operand is therefore painted red whatever
    // it holds.
    default:
      return false;
  }
}

void TFormMotionItem::EditSPDChange() {
  Paint(EditSPD, CheckMotionOperand(SpeedField(), Text(EditSPD), os_));
}
void TFormMotionItem::EditWaitChange() { Paint(EditWait, WaitOperandValid()); }
void TFormMotionItem::ComboBoxGotoChange() {
  Paint(ComboBoxGoto->lineEdit(), CheckMotionOperand(MotionField::Jump, JumpText(), os_));
}

void TFormMotionItem::ReflashFrom() {
  EditSPD->setToolTip(FromGbk(MotionFieldHint(SpeedField(), os_)));
  const WaitChoice w = CurrentWait();
  // Element is also the fallback for Mend and None; the test below replaces their hint with an
  // empty one.
  const MotionField field =
      w == WaitChoice::WaitTime || w == WaitChoice::ActTime ? MotionField::Time : MotionField::Element;
  EditWait->setToolTip(w == WaitChoice::Mend || w == WaitChoice::None ? QString()
                                                                      : FromGbk(MotionFieldHint(field, os_)));
}

void TFormMotionItem::Refuse(int caption, QWidget* field) {
  WarningBox(kMotionInputError, caption);
  field->setFocus();
  // Zero is QDialog::Rejected, so a refused OK does not stand as an acceptance.
  setResult(0);
}

// The hints are set here and not in the constructor because ReflashFrom needs the derived
// SpeedField.
void TFormMotionItem::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ReflashFrom();
  EditSPD->setFocus();
}
