/*
 * Builds the one button row the small dialogs share: captions, height and the choice of Cancel are
 * settled here, and callers only lay it out.
 */
#include "editor/dialogs/DialogPanels.h"

#include "platform/QtGbk.h"
#include "tvwin/BtnPanel.h"

TTvBtnPanel* NewOkCancelPanel(QWidget* form, bool withCancel) {
  auto* panel = new TTvBtnPanel(form);
  panel->setObjectName("TvBtnPanel");
  panel->SetHelpBtn(false);
  panel->SetCancelBtn(withCancel);
  panel->SetSizeGrip(false);
  panel->SetOkCaption(ToGbk(QString::fromUtf8("确定")));
  panel->SetCancelCaption(ToGbk(QString::fromUtf8("取消")));
  panel->setFixedHeight(41);
  return panel;
}
