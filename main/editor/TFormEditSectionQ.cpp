/*
 * Builds a dialog around one unwrapped memo and an OK/Cancel panel, and puts the keyboard focus on
 * the memo each time the window is shown or activated.
 */
#include "editor/TFormEditSectionQ.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "editor/dialogs/DialogPanels.h"
#include "tvwin/BtnPanel.h"

TFormEditSectionQ* FormEditSectionQ = nullptr;

TFormEditSectionQ::TFormEditSectionQ(QWidget* owner) : QDialog(owner) {
  setObjectName("FormEditSectionQ");
  setWindowTitle(QString::fromUtf8("程式单元注解"));
  setSizeGripEnabled(false);
  Memo = new QPlainTextEdit(this);
  Memo->setObjectName("Memo");
  Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  TvBtnPanel = NewOkCancelPanel(this);
  TvBtnPanel->SetSizeGrip(true);
  auto* all = new QVBoxLayout(this);
  all->setContentsMargins(0, 0, 0, 0);
  all->setSpacing(0);
  all->addWidget(Memo, 1);
  all->addWidget(TvBtnPanel);
  resize(400, 240);
}

void TFormEditSectionQ::FormActivate() { Memo->setFocus(); }

// The base class handles the event first, so its own focus handling is done before FormActivate
// moves the focus to the memo. The result returned is the base class's, so this override doesn't
// change how the event counts as handled.
bool TFormEditSectionQ::event(QEvent* event) {
  const bool handled = QDialog::event(event);
  if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) FormActivate();
  return handled;
}
