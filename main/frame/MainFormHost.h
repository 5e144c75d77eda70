#pragma once
// What the program model asks of the main window: its status bar panels,
// its notices and its busy cursor.
#include "model/ModelHost.h"

class TQuillon;

class MainFormHost : public ModelNotices, public ModelBusyCursor, public ModelStatusBar {
 public:
  explicit MainFormHost(TQuillon& form) : form_(form) {}

  void ShowMessage(const AnsiString& text) override;
  void ShowDebugMessage(const AnsiString& text) override;
  int ShowBox(const AnsiString& text, int captionId, int flags) override;
  void SetBusy(bool busy) override;
  void SetPanelText(int panel, const AnsiString& text) override;

  // The model's host with these parts.
  ModelHost Host();

 private:
  TQuillon& form_;
  int busy_ = 0;
};
