/*
 * Shows the stored dial number beside an editable new one, with a sample dial string below. It
 * neither reads nor writes the controller: the caller fills both edits before showing the dialog
 * and takes the text of EditNewTel after it is accepted.
 */
#include "link/TFormRecallNum.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "link/DialogButtons.h"
#include "widgets/NamedControls.h"

namespace {

// In the sample the two leading commas make the 4 second wait, and the single comma before #12*
// makes 2 seconds.
constexpr const char* kExampleLines[] = {
    "范例:",
    "    ,,021234567,#12*",
    "说明:",
    "    延迟4秒后拨号021234567,后再延迟2秒拨#12* .",
    "(一个 ',' 字元约延迟2秒)",
};

QLineEdit* NewEdit(QWidget* owner, const char* name) {
  auto* e = new QLineEdit(owner);
  e->setObjectName(name);
  return e;
}

}  // namespace

TFormRecallNum::TFormRecallNum(QWidget* owner) : QDialog(owner) {
  using named_controls::NewLabel;
  setObjectName("FormRecallNum");
  setWindowTitle(QString::fromUtf8("设定拨号号码"));
  EditOldTel = NewEdit(this, "EditOldTel");
  EditOldTel->setReadOnly(true);
  EditNewTel = NewEdit(this, "EditNewTel");
  // Typed in upper case, as the controller keeps it.
  connect(EditNewTel, &QLineEdit::textEdited, this, [this](const QString& text) {
    const QString upper = text.toUpper();
    // Text already in upper case is left alone, which also keeps the edit's undo history.
    if (upper == text) return;
    // setText moves the cursor to the end. Typing x between A and B gives AxB with the cursor at
    // 2, and without the restore it would jump to 3. setText does not emit textEdited, so this
    // handler does not call itself.
    const int at = EditNewTel->cursorPosition();
    EditNewTel->setText(upper);
    EditNewTel->setCursorPosition(at);
  });
  QStringList example;
  for (const char* line : kExampleLines) example << QString::fromUtf8(line);
  LabelExample = NewLabel(this, "LabelExample", "");
  LabelExample->setText(example.join('\n'));
  LabelExample->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* rows = new QGridLayout;
  rows->addWidget(NewLabel(this, "Label1", "PLC设定号码:"), 0, 0);
  rows->addWidget(EditOldTel, 0, 1);
  rows->addWidget(NewLabel(this, "Label2", "设定号码:"), 1, 0);
  rows->addWidget(EditNewTel, 1, 1);
  auto* all = new QVBoxLayout(this);
  all->setSizeConstraint(QLayout::SetFixedSize);
  all->addLayout(rows);
  all->addWidget(LabelExample);
  all->addLayout(NewOkCancelRow(this, BitBtnOK, BitBtnCancel));
  connect(BitBtnOK, &QPushButton::clicked, this, &QDialog::accept);
}

void TFormRecallNum::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void TFormRecallNum::FormActivate() {
  // With everything selected, the first key typed replaces the old entry.
  EditNewTel->selectAll();
  EditNewTel->setFocus();
}
