/*
 * Puts the section editor's notices on screen, passing numbered texts and the beep on and building
 * boxes for free text itself.
 */
#include "editor/MsgBoxNotices.h"

#include <QApplication>
#include <QMessageBox>

#include "platform/QtGbk.h"
#include "tvutil/MsgBox.h"
#include "tvutil/MsgBoxHook.h"
#include "widgets/SystemBeep.h"

int TMsgBoxNotices::ShowMsgBox(int textId, int captionId, int flags) {
  return MsgBox(textId, captionId, flags);
}

int TMsgBoxNotices::ShowTextBox(const AnsiString& text, const AnsiString& caption, int) {
  // Widgets need a QApplication; without one the text is dropped and the call answers as if OK had
  // been pressed.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return IDOK;
  QMessageBox box(QMessageBox::NoIcon, FromGbk(caption), FromGbk(text), QMessageBox::Ok,
                  QApplication::activeWindow());
  box.setWindowModality(Qt::ApplicationModal);
  // The hook is only reachable by swapping it out; it goes straight back.
  TMsgBoxAnswer answer = SetMsgBoxAnswer(nullptr);
  SetMsgBoxAnswer(answer);
  if (answer)
    answer(box);
  else
    box.exec();
  return IDOK;
}

void TMsgBoxNotices::Beep() { SystemBeep(); }
