/*
 * Builds a three-button question box once and lets Ask refill it for each question. Every button
 * closes the dialog with its own message-box id, so the modal result is already the answer, and
 * Ask turns other results into Cancel.
 */
#include "editor/dialogs/TFormMessageBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/dialogs/CenterOnScreen.h"
#include "platform/QtGbk.h"
#include "tvutil/MsgBox.h"
#include "widgets/ModalHook.h"

TFormMessageBox* FormMessageBox = nullptr;

TFormMessageBox::TFormMessageBox(QWidget* owner) : QDialog(owner) {
  setObjectName("FormMessageBox");
  LabelText = new QLabel(this);
  LabelText->setObjectName("LabelText");
  LabelText->setAlignment(Qt::AlignCenter);
  LabelText->setTextInteractionFlags(Qt::TextSelectableByMouse);
  LabelText->setMinimumWidth(260);
  // The id goes straight to done, which hides the dialog and makes the id its result, so no slot
  // per button is needed.
  auto button = [this](const char* name, int result) {
    auto* b = new QPushButton(this);
    b->setObjectName(name);
    connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
    return b;
  };
  ButtonYes = button("ButtonYes", IDYES);
  ButtonNo = button("ButtonNo", IDNO);
  ButtonCancel = button("ButtonCancel", IDCANCEL);
  ButtonYes->setDefault(true);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {ButtonYes, ButtonNo, ButtonCancel}) buttons->addWidget(b);
  buttons->addStretch();
  auto* all = new QVBoxLayout(this);
  all->setSizeConstraint(QLayout::SetFixedSize);
  all->setContentsMargins(16, 16, 16, 12);
  all->setSpacing(16);
  all->addWidget(LabelText);
  all->addLayout(buttons);
}

int TFormMessageBox::Ask(const AnsiString& caption, const AnsiString& text, const AnsiString& yes,
                         const AnsiString& no, const AnsiString& cancel) {
  setWindowTitle(FromGbk(caption));
  LabelText->setText(FromGbk(text));
  ButtonYes->setText(FromGbk(yes));
  ButtonNo->setText(FromGbk(no));
  ButtonCancel->setText(FromGbk(cancel));
  // The new texts can change the form's size, so it is settled before centring, which would
  // otherwise work from the previous question's size.
  adjustSize();
  CenterOnScreen(this);
  const int result = ExecModal(*this);
  // Escape or the window's close box ends a QDialog with 0, which is neither id and so comes back
  // as IDCANCEL.
  return result == IDYES || result == IDNO ? result : IDCANCEL;
}
