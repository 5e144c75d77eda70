#pragma once
// The message window as the main window's commands use it: docked at the
// bottom panel when shown, its lines opening their network in the editors.
#include <QListWidget>
#include <cstring>

#include "editor/TFormDockMessage.h"
#include "editor/TTvSectionList.h"
#include "frame/TQuillon.h"
#include "widgets/CommandForms.h"
#include "widgets/dock/TDockPanel.h"

inline TFormDockMessage& MessagePane(TQuillon& form) {
  TFormDockMessage& pane = FormOf(FormDockMessage);
  pane.DockTarget = form.PanelBottom;
  pane.OnGotoNet = [&form](TTvSection* unit, int index, int column, int row) {
    return form.SectionList().GotoNet(unit, index, column, row);
  };
  return pane;
}

// Adds n findings of an engine report (codes, positions whose low 16 bits
// name the place, texts of textLength bytes each) as lines; answers the line
// count before them.
inline int AddEngineFindings(TFormDockMessage& pane, const int32_t* codes, const int32_t* positions,
                             const char* texts, int textLength, int n) {
  const int before = pane.ListBox->count();
  for (int i = 0; i < n; ++i) {
    const char* text = texts + size_t(i) * size_t(textLength);
    pane.AddMessage(uint32_t(codes[i]), uint32_t(positions[i]) & 0xFFFF, 0,
                    AnsiString(text, strnlen(text, size_t(textLength))));
  }
  return before;
}

// Shows the window docked and selects the first line added after before.
inline void ShowNewFindings(TFormDockMessage& pane, int before) {
  pane.ShowDocked();
  if (pane.ListBox->count() > before) pane.ListBox->setCurrentRow(before);
}

// The findings added, the window shown docked, the first new line selected.
inline void ListEngineFindings(TFormDockMessage& pane, const int32_t* codes, const int32_t* positions,
                               const char* texts, int textLength, int n) {
  ShowNewFindings(pane, AddEngineFindings(pane, codes, positions, texts, textLength, n));
}
