/*
 * Edits one register entry through a pointer the caller lends. SetItem copies the entry into the
 * controls, and an OK with a valid value copies them back, so a cancelled dialog leaves the entry
 * as it was. A change of the value text or of the width parses the value again and colours it; OK
 * tests that colour, then parses once more to get the number and its format.
 */
#include "tables/TFormURegItem.h"

#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "editor/dialogs/DialogPanels.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tables/TableEditChecks.h"
#include "tvutil/MsgBox.h"
#include "tvwin/BtnPanel.h"

namespace {

constexpr int kWordText = 7070, kDWordText = 7071;
constexpr int kBadValue = 7089, kItemCaption = 7160;

QString Str(int id) { return QString::fromStdString(LoadStrUtf8(id)); }

}  // namespace

TFormURegItem::TFormURegItem(QWidget* owner) : QDialog(owner) {
  setObjectName("FormURegItem");
  setWindowTitle(QString::fromUtf8("缓存器资料"));
  EditRef = new QLineEdit(this);
  EditRef->setObjectName("EditRef");
  EditRef->setReadOnly(true);
  ComboBoxType = new QComboBox(this);
  ComboBoxType->setObjectName("ComboBoxType");
  ComboBoxType->addItems({Str(kWordText), Str(kDWordText)});
  EditValue = new QLineEdit(this);
  EditValue->setObjectName("EditValue");
  MemoDescription = new QPlainTextEdit(this);
  MemoDescription->setObjectName("MemoDescription");
  auto* fields = new QFormLayout;
  fields->addRow(QString::fromUtf8("编号:"), EditRef);
  fields->addRow(QString::fromUtf8("资料宽度:"), ComboBoxType);
  fields->addRow(QString::fromUtf8("资料:"), EditValue);
  fields->addRow(QString::fromUtf8("资料说明:"), MemoDescription);
  TvBtnPanel = NewOkCancelPanel(this);
  TvBtnPanel->OnOkClick = [this](QObject*) { TvBtnPanelOkClick(); };
  auto* all = new QVBoxLayout(this);
  all->addLayout(fields);
  all->addWidget(TvBtnPanel);
  // Every control of the dialog, the buttons included, sees the width keys first.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  connect(EditValue, &QLineEdit::textChanged, this, [this] { EditValueChange(); });
  // What fits depends on the width: the colour follows it.
  connect(ComboBoxType, &QComboBox::currentIndexChanged, this, [this] { EditValueChange(); });
  resize(360, 240);
}

// The entry must outlive the dialog's use of it, since OK writes through the pointer. With null
// the controls keep what they show and OK stores nothing.
void TFormURegItem::SetItem(TvURegItem* item) {
  item_ = item;
  if (!item_) return;
  EditRef->setText(FromGbk(item_->RefText));
  ComboBoxType->setCurrentIndex(item_->Kind == kURegWord ? 0 : 1);
  EditValue->setText(FromGbk(URegValueText(*item_)));
  MemoDescription->setPlainText(FromGbk(item_->Description));
  // The change signals fire only when a control's content really changes. This call colours the
  // value even if it matches what was already shown; without a green colour OK would refuse it.
  EditValueChange();
}

// Row 1 is the double word; another index, -1 for no choice included, counts as a word.
uint8_t TFormURegItem::ChosenKind() const {
  return ComboBoxType->currentIndex() == 1 ? kURegDWord : kURegWord;
}

void TFormURegItem::EditValueChange() {
  uint32_t value = 0;
  uint8_t format = 0;
  // Only the yes or no is used here; the parsed value and format are dropped.
  ColourTableEdit(EditValue, ParseURegValue(ToGbk(EditValue->text()), ChosenKind(), value, format));
}

void TFormURegItem::TvBtnPanelOkClick() {
  uint32_t value = 0;
  uint8_t format = 0;
  if (!TableEditValid(EditValue) || !ParseURegValue(ToGbk(EditValue->text()), ChosenKind(), value, format)) {
    WarningBox(kBadValue, kItemCaption);
    EditValue->setFocus();
    // 0 is QDialog::Rejected, the result TTransferDialog::StayOpen also sets to keep a dialog
    // open. The entry has not been touched at this point.
    setResult(0);
    return;
  }
  if (!item_) return;
  item_->Kind = ChosenKind();
  item_->Value = value;
  item_->Format = format;
  item_->Description = ToGbk(MemoDescription->toPlainText());
}

void TFormURegItem::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  EditValue->setFocus();
}

bool TFormURegItem::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    // The keypad flag is masked out, and the rest must be Ctrl alone, so Ctrl+Shift+W passes
    // through.
    const bool ctrl = (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    if (ctrl && (key->key() == Qt::Key_W || key->key() == Qt::Key_D)) {
      // Qt sends ShortcutOverride before KeyPress. Accepting the first keeps a shortcut from
      // taking the key; the width changes on the second.
      if (event->type() == QEvent::KeyPress) ComboBoxType->setCurrentIndex(key->key() == Qt::Key_W ? 0 : 1);
      event->accept();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
