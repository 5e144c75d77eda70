#pragma once
// What program transfers and image conversions ask of the main window: the
// program-password dialog (TFormPassword), the progress window (none yet: the
// link waits for the transfer itself) and the project's modified mark.
#include "model/TransferHost.h"

// The main form marked modified is the global one (Quillon).
class MainTransferForms final : public ModelTransferForms {
 public:
  bool AskProgramPassword(int captionId, int maxLength, AnsiString& text) override;
  int RunTransferWindow() override { return -1; }
  void SetProjectModified() override;
};

// Asks for one password in an empty entry without the confirmation row; the
// entry on OK, false on Cancel.
bool AskPassword(int captionId, int length, AnsiString& entry);
