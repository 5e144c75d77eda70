#pragma once
// What program transfers and image conversions ask of the main window: the
// program-password dialog (TFormPassword), the progress window (TFormOnline)
// and the project's modified mark.
#include "model/TransferHost.h"

// The main form marked modified is the global one (Quillon).
class MainTransferForms final : public ModelTransferForms {
 public:
  bool AskProgramPassword(int captionId, int maxLength, AnsiString& text) override;
  // TFormOnline, modal, so nothing else reaches the link meanwhile: 1 when
  // the transfer reached its end, 0 when it failed or was cancelled.
  int RunTransferWindow() override;
  void SetProjectModified(uint8_t area) override;
};
