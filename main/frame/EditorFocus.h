#pragma once
// The ladder editor that edit commands go to: the one the window list counts
// as focused, else the active one while the keyboard focus is inside it.
#include <QApplication>

#include "editor/TFormLadderEdit.h"
#include "editor/TTvSectionList.h"

inline TFormLadderEdit* FocusedEditor(const TTvSectionList& list) {
  if (TFormLadderEdit* window = list.GetFocusedEdit()) return window;
  TFormLadderEdit* active = list.GetActiveEdit();
  QWidget* focus = QApplication::focusWidget();
  return active != nullptr && focus != nullptr && active->isAncestorOf(focus) ? active : nullptr;
}
