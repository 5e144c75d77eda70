#pragma once
// The message window as the main window's commands use it: docked at the
// bottom panel when shown, its lines opening their network in the editors.
#include "editor/TFormDockMessage.h"
#include "editor/TTvSectionList.h"
#include "frame/CommandForms.h"
#include "frame/TQuillon.h"
#include "frame/dock/TDockPanel.h"

inline TFormDockMessage& MessagePane(TQuillon& form) {
  TFormDockMessage& pane = FormOf(FormDockMessage);
  pane.DockTarget = form.PanelBottom;
  pane.OnGotoNet = [&form](TTvSection* unit, int index, int column, int row) {
    return form.SectionList().GotoNet(unit, index, column, row);
  };
  return pane;
}
