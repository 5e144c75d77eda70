/*
 * Edits the header of one table: kind, name, start address, capacity, load options and comment.
 * SetTable comes before showing; it stores the pointer without owning it and fills the fields from
 * the table. While the user works, RadioButtonClick and EditRefChange keep the dependent fields in
 * step. OK gathers the fields into one TableHeaderFields, has ValidateTableHeader check them and,
 * only when that reports no message, applies them to the table.
 */
#include "tables/TFormTableEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editor/dialogs/DialogPanels.h"
#include "editor/dialogs/UpperCaseEdit.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tables/TableEditChecks.h"
#include "tables/core/TTableInf.h"
#include "tvutil/MsgBox.h"
#include "tvutil/Reg.h"
#include "tvwin/BtnPanel.h"
#include "tvwin/SysColors.h"

namespace {

constexpr int kCaption = 7050;           // "表格编辑"
constexpr unsigned short kSizeOnly = 2;  // the form keeps its size, not its place

bool Connected() { return PLC->Host().link->Connected(); }

// A box the user can't change shows the button face, one he can the window colour.
void ShowChangeable(QWidget* w, bool changeable) {
  w->setEnabled(changeable);
  QPalette palette = w->palette();
  palette.setColor(QPalette::Base, ColorToQColor(changeable ? clWindow : clBtnFace));
  w->setPalette(palette);
}

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// Lets ValidateTableHeader put its questions to the user as message boxes; anything but OK counts
// as a refusal.
class BoxQuestions final : public TableHeaderQuestions {
 public:
  bool Confirm(int messageId) override {
    return MsgBox(messageId, kCaption, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
  }
};

}  // namespace

TFormTableEdit::TFormTableEdit(QWidget* owner) : QDialog(owner) {
  setObjectName("FormTableEdit");
  setWindowTitle(QString::fromStdString(LoadStrUtf8(kCaption)));

  GroupBoxProp = new QGroupBox(Utf8("表格属性"), this);
  ComboBoxType = new QComboBox(GroupBoxProp);
  ComboBoxType->setObjectName("ComboBoxType");
  EditName = new QLineEdit(GroupBoxProp);
  EditName->setObjectName("EditName");
  EditRef = new QLineEdit(GroupBoxProp);
  EditRef->setObjectName("EditRef");
  MakeUpperCaseEdit(EditRef);
  LabelLen = new QLabel(Utf8("表格编辑长度:"), GroupBoxProp);
  EditLen = new QLineEdit(GroupBoxProp);
  EditLen->setObjectName("EditLen");
  EditLen->setEnabled(false);
  RadioButtonD = new QRadioButton(Utf8("动态配置"), GroupBoxProp);
  RadioButtonD->setObjectName("RadioButtonD");
  RadioButtonS = new QRadioButton(Utf8("固定配置长度"), GroupBoxProp);
  RadioButtonS->setObjectName("RadioButtonS");
  EditFix = new QLineEdit(GroupBoxProp);
  EditFix->setObjectName("EditFix");
  EditFix->setMaximumWidth(80);
  LabelUnit = new QLabel(Utf8("(单位:WORD)"), GroupBoxProp);
  CheckBoxLoadPLC = new QCheckBox(Utf8("资料由PLC加载"), GroupBoxProp);
  CheckBoxLoadPLC->setObjectName("CheckBoxLoadPLC");
  CheckBoxLoadROR = new QCheckBox(Utf8("资料由ROR加载"), GroupBoxProp);
  CheckBoxLoadROR->setObjectName("CheckBoxLoadROR");

  auto* fix = new QHBoxLayout;
  fix->addWidget(RadioButtonS);
  fix->addWidget(EditFix);
  fix->addWidget(LabelUnit);
  fix->addStretch();
  auto* grid = new QGridLayout(GroupBoxProp);
  int row = 0;
  for (auto [caption, field] : {std::pair{"表格类别:", static_cast<QWidget*>(ComboBoxType)},
                                std::pair{"表格名称:", static_cast<QWidget*>(EditName)},
                                std::pair{"表格起始地址:", static_cast<QWidget*>(EditRef)}}) {
    auto* label = new QLabel(Utf8(caption), GroupBoxProp);
    label->setBuddy(field);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row++, 1);
  }
  grid->addWidget(LabelLen, row, 0);
  grid->addWidget(EditLen, row++, 1);
  grid->addWidget(new QLabel(Utf8("表格容量设定:"), GroupBoxProp), row, 0);
  grid->addWidget(RadioButtonD, row++, 1);
  grid->addLayout(fix, row++, 1);
  grid->addWidget(CheckBoxLoadPLC, row++, 1);
  grid->addWidget(CheckBoxLoadROR, row++, 1);

  GroupBoxDesc = new QGroupBox(Utf8("说明"), this);
  MemoDesc = new QPlainTextEdit(GroupBoxDesc);
  MemoDesc->setObjectName("MemoDesc");
  (new QVBoxLayout(GroupBoxDesc))->addWidget(MemoDesc);

  TvBtnPanel = NewOkCancelPanel(this);
  TvBtnPanel->OnOkClick = [this](QObject*) { TvBtnPanelOkClick(); };

  auto* all = new QVBoxLayout(this);
  all->setContentsMargins(12, 12, 12, 0);
  all->addWidget(GroupBoxProp);
  all->addWidget(GroupBoxDesc, 1);
  all->addWidget(TvBtnPanel);
  resize(380, 460);

  // The kind shares the radio buttons' handler because one kind forces a fixed size.
  connect(ComboBoxType, &QComboBox::currentIndexChanged, this, [this] { RadioButtonClick(); });
  connect(RadioButtonD, &QRadioButton::clicked, this, [this] { RadioButtonClick(); });
  connect(RadioButtonS, &QRadioButton::clicked, this, [this] { RadioButtonClick(); });
  connect(EditRef, &QLineEdit::textChanged, this, [this] { EditRefChange(); });
  FormCreate();
}

TFormTableEdit::~TFormTableEdit() { FormDestroy(); }

void TFormTableEdit::FormCreate() { Reg.LoadForm(this, kSizeOnly); }

void TFormTableEdit::FormDestroy() { Reg.SaveForm(this, kSizeOnly); }

void TFormTableEdit::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void TFormTableEdit::FormActivate() {
  // The kind box is disabled when SetTable found a single kind to offer, and the focus then goes
  // to the name.
  if (ComboBoxType->isEnabled()) {
    ComboBoxType->setFocus();
    return;
  }
  EditName->selectAll();
  EditName->setFocus();
}

void TFormTableEdit::SetTable(TTableInf* table) {
  // A null table is accepted: the fields stay as they are and OK then applies nothing.
  table_ = table;
  if (!table) return;
  {
    // Clearing and filling would emit currentIndexChanged and run RadioButtonClick while the other
    // fields still show the previous table; it is called once at the end instead.
    const QSignalBlocker quiet(ComboBoxType);
    ComboBoxType->clear();
    for (uint32_t code : OfferedTableKinds(table->Type, PLC->ProjectMem->OSVersion))
      ComboBoxType->addItem(FromGbk(TableKindText(code)), QVariant::fromValue(code));
    ComboBoxType->setCurrentIndex(ComboBoxType->count() > 0 ? 0 : -1);
  }
  // A single offered kind leaves nothing to choose, so the box is locked.
  ShowChangeable(ComboBoxType, ComboBoxType->count() != 1);

  EditName->setText(FromGbk(table->Name));
  EditRef->setText(FromGbk(table->Ref));
  EditRefChange();  // also when the text stayed the same

  const bool existing = table->HeaderMode() == 1;
  EditLen->setVisible(existing);
  LabelLen->setVisible(existing);
  LabelUnit->setVisible(existing);
  if (existing) EditLen->setText(QString::number(table->DataLen));
  if (existing && table->FixedSize != 0) {
    RadioButtonS->setChecked(true);
    EditFix->setText(QString::number(table->FixedSize));
  } else {
    RadioButtonD->setChecked(true);
  }

  CheckBoxLoadROR->setEnabled(false);
  CheckBoxLoadROR->setChecked(false);
  const bool connected = Connected();
  CheckBoxLoadPLC->setEnabled(connected);
  // The table's flag counts only with a connection; offline the box is clear and disabled.
  CheckBoxLoadPLC->setChecked(connected && (table->Flags & tfFromPLC));

  MemoDesc->setPlainText(FromGbk(table->Comment));
  // setChecked does not emit clicked, so the handler is called by hand. It must come after the
  // radio buttons are set, and it has the last word on whether LabelUnit shows.
  RadioButtonClick();
}

void TFormTableEdit::RadioButtonClick() {
  const bool fixed = RadioButtonS->isChecked();
  EditFix->setVisible(fixed);
  LabelUnit->setVisible(fixed);
  if (ComboBoxType->currentIndex() < 0) return;
  const uint32_t kind = ComboBoxType->currentData().toUInt();
  // Only the low 16 bits identify the kind here; differences in the upper half are ignored. This
  // kind has a constant size, so the field is shown and locked at kServoParameterWords even when
  // the dynamic option is chosen.
  if ((kind & 0xFFFF) == (ttMotionP & 0xFFFF)) {
    EditFix->setVisible(true);
    EditFix->setText(QString::number(kServoParameterWords));
    ShowChangeable(EditFix, false);
    LabelUnit->setVisible(true);
    return;
  }
  if (!fixed) return;
  // Puts back the table's own size, so anything typed before is lost when the option is clicked
  // again or the kind changes. ShowChangeable then undoes the lock the branch above may have left.
  EditFix->setText(QString::number(table_ ? table_->FixedSize : 0));
  ShowChangeable(EditFix, true);
  // SetTable can run this before the dialog is shown, when taking the focus would be premature.
  if (isVisible() && EditFix->isVisible()) {
    EditFix->selectAll();
    EditFix->setFocus();
  }
}

void TFormTableEdit::EditRefChange() {
  // Off unless the check below allows it. The tick itself is not cleared, which is why Fields
  // counts the box only while it is enabled.
  CheckBoxLoadROR->setEnabled(false);
  const TableRefCheck check =
      CheckTableHeaderRef(ToGbk(EditRef->text()), Connected(), PLC->ProjectMem->GetRORSize());
  if (check.rorLoadable) CheckBoxLoadROR->setEnabled(true);
  ColourTableEdit(EditRef, check.valid);
}

TableHeaderFields TFormTableEdit::Fields() const {
  TableHeaderFields f;
  // Kind 0 stands for no selection.
  f.kind = ComboBoxType->currentIndex() < 0 ? 0 : ComboBoxType->currentData().toUInt();
  f.name = ToGbk(EditName->text());
  f.ref = ToGbk(EditRef->text());
  f.fixed = RadioButtonS->isChecked();
  f.fixedText = ToGbk(EditFix->text());
  f.lengthText = ToGbk(EditLen->text());
  f.loadPLC = CheckBoxLoadPLC->isChecked();
  f.loadROR = CheckBoxLoadROR->isEnabled() && CheckBoxLoadROR->isChecked();
  f.comment = ToGbk(MemoDesc->toPlainText());
  return f;
}

void TFormTableEdit::FocusField(TableHeaderField field) {
  QWidget* target = nullptr;
  switch (field) {
    case TableHeaderField::Type:
      target = ComboBoxType;
      break;
    case TableHeaderField::Name:
      target = EditName;
      break;
    case TableHeaderField::Ref:
      target = EditRef;
      break;
    case TableHeaderField::Fix:
      target = EditFix;
      break;
    case TableHeaderField::None:
      return;
  }
  target->setFocus();
  // The kind box is no line edit, so the cast gives null and it only takes the focus.
  if (auto* edit = qobject_cast<QLineEdit*>(target)) edit->selectAll();
}

void TFormTableEdit::TvBtnPanelOkClick() {
  // Cleared first so that an OK whose check fails cannot leave Accepted from before; only a
  // completed apply sets it.
  setResult(0);
  if (!table_) return;
  const TableHeaderFields fields = Fields();
  BoxQuestions questions;
  const TableHeaderCheck check = ValidateTableHeader(*table_, fields, questions);
  if (check.message != 0) {
    // When the check has already asked the user something, a warning would be a second box about
    // the same matter.
    if (!check.asked) WarningBox(check.message, kCaption);
    FocusField(check.focus);
    return;
  }
  // Uses the same snapshot that was checked, so fields are not read again between the check and
  // the store.
  ApplyTableHeader(*table_, fields);
  setResult(QDialog::Accepted);
}
