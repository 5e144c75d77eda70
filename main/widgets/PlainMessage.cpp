/*
 * Both functions build one message box, which an installed answer handles or which runs until
 * dismissed.
 */
#include "widgets/PlainMessage.h"

#include <QApplication>
#include <QMessageBox>

#include "platform/QtGbk.h"
#include "tvutil/MsgBoxHook.h"

namespace {

void ShowMessage(QMessageBox::Icon icon, const AnsiString& text) {
  // Widgets need a QApplication; without one, or with only a QCoreApplication, the text is dropped
  // silently.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  QMessageBox box(icon, QApplication::applicationDisplayName(), FromGbk(text), QMessageBox::Ok,
                  QApplication::activeWindow());
  box.setWindowModality(Qt::ApplicationModal);
  // The hook is only reachable by swapping it out; it goes straight back.
  TMsgBoxAnswer answer = SetMsgBoxAnswer(nullptr);
  SetMsgBoxAnswer(answer);
  // No result is read, as OK is the only button.
  if (answer)
    answer(box);
  else
    box.exec();
}

}  // namespace

void ShowPlainMessage(const AnsiString& text) { ShowMessage(QMessageBox::NoIcon, text); }

void ShowWarningMessage(const AnsiString& text) { ShowMessage(QMessageBox::Warning, text); }
