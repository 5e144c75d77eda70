#include "widgets/ModalHook.h"

#include <QDialog>
#include <QFileDialog>

#include "platform/QtGbk.h"
#include "widgets/FileDialogCompletion.h"

namespace {

TModalAnswer& Answer() {
  static TModalAnswer answer;
  return answer;
}

}  // namespace

TModalAnswer SetModalAnswer(TModalAnswer answer) {
  TModalAnswer old = std::move(Answer());
  Answer() = std::move(answer);
  return old;
}

int ExecModal(QDialog& dialog) {
  if (auto* files = qobject_cast<QFileDialog*>(&dialog)) KeepCompletionWithField(*files);
  if (Answer()) {
    // Shown as it would be, so that its activation runs before the answer.
    dialog.show();
    const int result = Answer()(dialog);
    dialog.setResult(result);
    dialog.hide();
    return result;
  }
  return dialog.exec();
}

AnsiString ChooseFile(QFileDialog& dialog) {
  if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return ToGbk(dialog.selectedFiles().front());
}
