#pragma once
// The button panels of the small dialogs: "确定" and, when asked, "取消",
// without Help (these dialogs have no help topic) and without a size grip
// (their size is fixed).
class QWidget;
class TTvBtnPanel;

TTvBtnPanel* NewOkCancelPanel(QWidget* form, bool withCancel = true);
