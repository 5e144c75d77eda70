#pragma once
// The link's forms where no main window stands behind the link (a detached
// model, a benchmark, a test host): its commands change nothing, and no
// trace, debug option, block operation or model restriction is on.
#include "model/LinkHost.h"

class QuietLinkForms : public ModelLinkForms {
 public:
  void ActionOffLine() override {}
  void SetLinkState(uint8_t) override {}
  void UpdateStatusImages() override {}
  void Beep() override {}
  bool TraceLinkTicked() const override { return false; }
  void AddTraceLine(const AnsiString&) override {}
  bool DebugMode() const override { return false; }
  bool BlockOperationRunning() const override { return false; }
  void SetRunPopup(bool) override {}
  bool SpecificModelRange(uint16_t&, uint16_t&) const override { return false; }
  bool IsUnknownOemModule(const AnsiString&) const override { return false; }
};
