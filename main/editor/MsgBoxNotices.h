#pragma once
// The section editor's message boxes as the program shows them (MsgBox).
#include "editor/core/EditorHost.h"

class TMsgBoxNotices final : public EditorNotices {
 public:
  int ShowMsgBox(int textId, int captionId, int flags) override;
};
