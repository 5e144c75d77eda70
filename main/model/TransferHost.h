#pragma once
// What program transfers and image conversions ask of the main window: the
// program-password dialog, the progress window that watches a running
// transfer, and the project's modified mark.
#include <cstdint>

#include "platform/AnsiString.h"

class ModelTransferForms {
 public:
  virtual ~ModelTransferForms() = default;
  // The password dialog with the string table's caption and a maximum length,
  // shown modally; false when it was cancelled.
  virtual bool AskProgramPassword(int captionId, int maxLength, AnsiString& text) = 0;
  // The progress window over the running transfer until it ends: 1 finished,
  // 0 cancelled; -1 when there is no such window (the link then waits itself).
  virtual int RunTransferWindow() = 0;
  // The project changed (a conversion laid it out again, a download took the
  // controller's OS version): marked modified, with the area that changed
  // (a TModifyKind of ChangedAreas.h).
  virtual void SetProjectModified(uint8_t area) = 0;
};
