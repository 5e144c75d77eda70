#include "widgets/ModalHook.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <algorithm>
#include <vector>

#include "platform/QtGbk.h"
#include "widgets/FileDialogCompletion.h"

namespace {

TModalAnswer& Answer() {
  static TModalAnswer answer;
  return answer;
}

// The dialogs an answer stands in for now, innermost last.
std::vector<const QDialog*>& Answering() {
  static std::vector<const QDialog*> dialogs;
  return dialogs;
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
    // Shown as it would be, so that its activation runs before the answer;
    // taken for modal (RunsModal) while it shows and hides, so that what
    // follows a modal run, the focus given back, follows it too.
    Answering().push_back(&dialog);
    dialog.show();
    const int result = Answer()(dialog);
    dialog.setResult(result);
    dialog.hide();
    Answering().pop_back();
    return result;
  }
  return dialog.exec();
}

bool RunsModal(const QDialog& dialog) {
  return dialog.isModal() || std::find(Answering().begin(), Answering().end(), &dialog) != Answering().end();
}

bool ModalDialogRuns() { return QApplication::activeModalWidget() != nullptr || !Answering().empty(); }

AnsiString ChooseFile(QFileDialog& dialog) {
  if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return ToGbk(dialog.selectedFiles().front());
}
