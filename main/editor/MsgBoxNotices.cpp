#include "editor/MsgBoxNotices.h"

#include "tvutil/MsgBox.h"

int TMsgBoxNotices::ShowMsgBox(int textId, int captionId, int flags) {
  return MsgBox(textId, captionId, flags);
}
