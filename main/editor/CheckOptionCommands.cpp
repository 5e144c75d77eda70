/*
 * Runs two modal dialogs kept in global pointers, each made when its pointer is null. The caller's
 * options change only on OK.
 */
#include "editor/CheckOptionCommands.h"

#include <QLabel>

#include "editor/dialogs/TFormCheck.h"
#include "editor/dialogs/TFormOption.h"
#include "widgets/ModalHook.h"

bool EditCheckOptions(QWidget* owner, int& options, int& errorLimit, int& warningLimit) {
  if (FormOption == nullptr) FormOption = new TFormOption(owner);
  // A dialog used before may still hold values from a cancelled showing, so all three are set
  // again each time.
  FormOption->CheckOptions = uint32_t(options);
  FormOption->ErrorLimit = errorLimit;
  FormOption->WarningLimit = warningLimit;
  if (ExecModal(*FormOption) != QDialog::Accepted) return false;
  options = int(FormOption->CheckOptions);
  errorLimit = FormOption->ErrorLimit;
  warningLimit = FormOption->WarningLimit;
  return true;
}

void ShowCheckCounts(int errors, int warnings) {
  if (FormCheck == nullptr) FormCheck = new TFormCheck();
  FormCheck->PanelError->setText(QString::number(errors));
  FormCheck->PanelWarring->setText(QString::number(warnings));
  ExecModal(*FormCheck);
}
