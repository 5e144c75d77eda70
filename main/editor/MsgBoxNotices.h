#pragma once
// The section editor's message boxes as the program shows them (MsgBox).
#include "editor/core/EditorHost.h"

class TMsgBoxNotices final : public EditorNotices {
 public:
  int ShowMsgBox(int textId, int captionId, int flags) override;
  // An OK box with the text and caption given, answered by the message-box
  // test hook when one is installed.
  int ShowTextBox(const AnsiString& text, const AnsiString& caption, int flags) override;
  void Beep() override;
};
