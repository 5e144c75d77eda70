#include "frame/TransferForms.h"

#include "frame/TQuillon.h"
#include "frame/core/ChangedAreas.h"

bool MainTransferForms::AskProgramPassword(int captionId, int maxLength, AnsiString& text) {
  return AskPassword(captionId, maxLength, text);
}

void MainTransferForms::SetProjectModified() {
  if (Quillon) Quillon->SetModified(true, '2');
}
