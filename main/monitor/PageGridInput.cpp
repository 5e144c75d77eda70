#include "monitor/PageGridInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "editor/dialogs/TFormInputName.h"
#include "editor/dialogs/UpperCaseEdit.h"
#include "frame/CommandForms.h"
#include "frame/ModalHook.h"

namespace {

constexpr int kMaxEntry = 255;

}  // namespace

char PageGridKey(const QKeyEvent& key) {
  if (key.key() == Qt::Key_Delete && key.modifiers() == Qt::NoModifier) return '.';
  const QString text = key.text();
  if (text.size() != 1 || text[0].unicode() >= 0x80 || (text[0].unicode() < 0x20 && text[0] != QChar('\r')))
    return 0;
  return text[0].toUpper().toLatin1();
}

int RunPageInput(const QString& caption, const QString& prompt, char key, const QString& text) {
  TFormInputName& form = FormOf(FormInputName);
  form.setWindowTitle(caption);
  form.LabelName->setText(prompt);
  QLineEdit* edit = form.EditName;
  edit->setMaxLength(kMaxEntry);
  MakeUpperCaseEdit(edit);
  edit->setText(key ? QString() : text);
  if (key) {
    // Typed once the dialog shows, so that it follows the selection of its start.
    QTimer::singleShot(0, edit, [edit, key] {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(key)));
      QApplication::sendEvent(edit, &press);
    });
  }
  return ExecModal(form);
}
