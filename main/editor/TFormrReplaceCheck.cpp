/*
 * Shows the lines a replacement cannot handle and returns the user's decision as a bool.
 * ConfirmReplaceCheck is the entry point: it creates the dialog on first need, keeps it in the
 * global and calls Confirm, which fills the list and runs the dialog modally. The explanation box
 * is sized from its own text, since it has no scroll bars.
 */
#include "editor/TFormrReplaceCheck.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/dialogs/CenterOnScreen.h"
#include "platform/QtGbk.h"
#include "widgets/ModalHook.h"

TFormrReplaceCheck* FormrReplaceCheck = nullptr;

namespace {

// clang-format off
constexpr const char* kExplanation[] = {
  "请注意:",
  "搜寻结果发现有下列部分合于搜寻条件但无法执行替换动作",
  "对于可正确替换的部分如仍欲进行转换请按替换键.如果要放弃",
  "转换,请按取消键.",
};
// clang-format on

}  // namespace

TFormrReplaceCheck::TFormrReplaceCheck(QWidget* owner) : QDialog(owner) {
  setObjectName("FormrReplaceCheck");
  setWindowTitle(QString::fromUtf8("替换检查"));
  setMinimumSize(360, 280);
  setSizeGripEnabled(true);
  Memo = new QPlainTextEdit(this);
  Memo->setObjectName("Memo");
  Memo->setReadOnly(true);
  // The four lines whole, without scrolling.
  Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  const QFontMetrics fm(Memo->font());
  int widest = 0;
  // Fills the box and measures in one pass; the widest line sets the minimum width, because
  // wrapping is off.
  for (const char* line : kExplanation) {
    Memo->appendPlainText(QString::fromUtf8(line));
    widest = std::max(widest, fm.horizontalAdvance(QString::fromUtf8(line)));
  }
  // Brings the view back to the first line after the appends.
  Memo->moveCursor(QTextCursor::Start);
  // Frame and document margin count on both sides, plus 8 pixels to spare: a frame of 1 and a
  // margin of 4 give 2 * 5 + 8 = 18. Four lines of 16 pixels with a descent of 4 then make a
  // height of 64 + 18 + 4 = 86.
  const int margins = 2 * (Memo->frameWidth() + int(Memo->document()->documentMargin())) + 8;
  Memo->setMinimumWidth(widest + margins);
  Memo->setFixedHeight(fm.lineSpacing() * int(std::size(kExplanation)) + margins + fm.descent());
  ListBoxCheck = new QListWidget(this);
  ListBoxCheck->setObjectName("ListBoxCheck");
  ButtonReplace = new QPushButton(QString::fromUtf8("替换"), this);
  ButtonReplace->setObjectName("ButtonReplace");
  ButtonReplace->setDefault(true);
  ButtonCancel = new QPushButton(QString::fromUtf8("取消"), this);
  ButtonCancel->setObjectName("ButtonCancel");

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ButtonReplace);
  buttons->addWidget(ButtonCancel);
  buttons->addStretch();
  auto* all = new QVBoxLayout(this);
  all->addWidget(Memo);
  all->addWidget(ListBoxCheck, 1);
  all->addLayout(buttons);
  // At least 360 by 320, and more where the font makes the explanation wider or taller.
  resize(minimumSizeHint().expandedTo(QSize(360, 320)));

  connect(ButtonReplace, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormrReplaceCheck::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CenterOnScreen(this);
}

bool TFormrReplaceCheck::Confirm(const std::vector<AnsiString>& lines) {
  // The same dialog serves every question, so the lines of the previous one have to go first.
  ListBoxCheck->clear();
  for (const AnsiString& line : lines) ListBoxCheck->addItem(FromGbk(line));
  // Only the replace button accepts; Escape or closing the window counts as cancelling.
  return ExecModal(*this) == QDialog::Accepted;
}

bool ConfirmReplaceCheck(const std::vector<AnsiString>& lines) {
  if (FormrReplaceCheck == nullptr) FormrReplaceCheck = new TFormrReplaceCheck();
  return FormrReplaceCheck->Confirm(lines);
}
