/*
 * Passes each request straight on to the password dialog, the modal transfer window or the main
 * form, and keeps no state of its own.
 */
#include "frame/TransferForms.h"

#include "editor/dialogs/TFormPassword.h"
#include "frame/TQuillon.h"
#include "link/TFormOnline.h"
#include "model/ChangedAreas.h"
#include "widgets/ModalHook.h"

bool MainTransferForms::AskProgramPassword(int captionId, int maxLength, AnsiString& text) {
  return AskPassword(captionId, maxLength, text);
}

int MainTransferForms::RunTransferWindow() { return ExecModal(*OnlineForm()) == QDialog::Accepted ? 1 : 0; }

// Without a main form the mark is dropped.
void MainTransferForms::SetProjectModified(uint8_t area) {
  if (Quillon) Quillon->SetModified(true, area);
}
